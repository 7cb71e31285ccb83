#pragma once

// A button that, held down with the primary pointer, repeats: one rapid click
// on the press, then more at `speedCurve(seconds held)` per second, on a
// cumulative schedule, at most one a frame. Its ordinary tap still works.
//
//   plusClicked_ = plus->onRapidClick.AddListener([this] { IncreaseValue(); });
//
// Releasing, moving off, or the button leaving the screen ends the hold.
// Main thread only.

#include "Platform/Animation/AnimationCurve.h"
#include "Platform/UI/Button.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Core::Views {

class RapidButton : public Platform::UI::Button {
public:
    // Ease-in-out from 1 repeat a second at 0 s to 5 a second at 5 s.
    static Platform::Animation::AnimationCurve DefaultSpeedCurve();

    Platform::Engine::Event<> onRapidClick;
    Platform::Animation::AnimationCurve speedCurve = DefaultSpeedCurve();

    bool isHoldDown() const { return isHoldDown_; }

    void OnPointerDown(Platform::UI::PointerEventData& e) override;
    void OnPointerUp(Platform::UI::PointerEventData& e) override;
    void OnPointerExit(Platform::UI::PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RapidClick();
    void Release();

    float _elpasedTime = 0;
    float _nextClickTime = 0;
    float _pointerDownTime = 0;
    bool isHoldDown_ = false;
};

}  // namespace Palquin::Core::Views
