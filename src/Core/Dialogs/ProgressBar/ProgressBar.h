#pragma once

// Shows a fraction as a partly filled bar, optionally labelled in percent. Two
// ways to fill exist: move the fill along its local x between two bounds, or
// shift one horizontal anchor of the fill.
//
//   bar->amount(0.456f);                 // fill at 45.6 %, label "46%"
//
// The fill is clamped to 0..1; the label shows the value as given (150%, -20%).
// `percentFormat` takes the app's "{0:f0}%" form (digits after "f"). A bar
// initialises itself on its first frame when `autoInitialize` is set, and in
// any case the first time its amount is read or written. Main thread only.

#include <string>

#include "Core/Dialogs/ProgressBar/Progress.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Dialogs::ProgressBar {

enum class FillMode { TransformPosition = 0, TransformRect = 1 };
enum class FillDirection { LeftToRight = 0, RightToLeft = 1 };

class ProgressBar : public Progress {
public:
    class IFiller {
    public:
        virtual ~IFiller() = default;
        virtual float GetAmount(Platform::Engine::GameObject& fill) const = 0;
        virtual void SetAmount(Platform::Engine::GameObject& fill, float value) const = 0;
    };

    class TransformPositionFiller : public IFiller {
    public:
        float maxLocalX = 0.4650116f;
        float minLocalX = -487.0f;
        float GetAmount(Platform::Engine::GameObject& fill) const override;
        void SetAmount(Platform::Engine::GameObject& fill, float value) const override;
    };

    class TransformRectFiller : public IFiller {
    public:
        FillDirection fillDirection = FillDirection::LeftToRight;
        float GetAmount(Platform::Engine::GameObject& fill) const override;
        void SetAmount(Platform::Engine::GameObject& fill, float value) const override;
    };

    bool autoInitialize = true;
    Platform::Engine::Weak<Platform::Engine::GameObject> fill;
    FillMode fillMode = FillMode::TransformPosition;
    std::string percentFormat = "{0:f0}%";
    Platform::Engine::Weak<Platform::UI::Text> percentText;
    TransformPositionFiller transformPositionFiller;
    TransformRectFiller transformRectFiller;

    void Initialize();
    bool initialized() const { return initialized_; }
    const IFiller* currentFiller() const { return currentFiller_; }

    float amount();
    void SetAmount(float value);

    // "{0:f0}%" applied to `value` as the app's formats read.
    static std::string FormatPercent(const std::string& format, float value);

protected:
    void Start() override;

private:
    const IFiller* currentFiller_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Palquin::Core::Dialogs::ProgressBar
