#pragma once

// How a bottom-bar button shows selection: animator booleans, or tweens of its
// icon's place and the opacities of its icons, caption and highlight.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "Core/Views/ViewMotion.h"
#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Animation/Tween.h"

namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::Engine {
class RectTransform;
}

namespace Palquin::Core::Views::BottomNavigations::Buttons {

class BottomNavigationButton;

class BottomNavigationButtonMotion : public ViewMotion<BottomNavigationButton> {
public:
    std::function<void()> onEnd;

    std::optional<Color32> debugColor() const override { return Color32{255, 235, 4, 255}; }
    virtual void PlaySelectMotion(bool selected, bool skipTransition) = 0;

protected:
    void End() {
        if (onEnd) onEnd();
    }
};

// The scene's animator has the booleans "SkipTransition" and "Selected" and raises
// OnAnimationEvent_EndSelect at the end of its select and deselect clips.
class AnimateBottomNavigationButtonMotion : public BottomNavigationButtonMotion {
public:
    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void PlaySelectMotion(bool selected, bool skipTransition) override;
    void OnAnimationEvent_EndSelect();

protected:
    void Awake() override;

private:
    Platform::Animation::Animator* _animator = nullptr;
};

class TweenBottomPageNavigationButtonMotion : public BottomNavigationButtonMotion {
public:
    float duration = 0.25f;
    // Eases the icon's slide; set in the scene (a straight line until then).
    std::shared_ptr<const Platform::Animation::AnimationCurve> iconAnchorCurve =
        std::make_shared<Platform::Animation::AnimationCurve>(Platform::Animation::AnimationCurve::Linear());

    void PlaySelectMotion(bool selected, bool skipTransition) override;

private:
    void SelectImmediately();
    void Select();
    void DeselectImmediately();
    void Deselect();
    Platform::Engine::RectTransform* IconRect();

    Platform::Engine::RectTransform* _targetIconLayoutRect = nullptr;
    Platform::Animation::Tween running_;
};

}  // namespace Palquin::Core::Views::BottomNavigations::Buttons
