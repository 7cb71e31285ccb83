#pragma once

// Shows and hides the bottom bar: by animator triggers "Show" and "Hide", or by
// tweening the bar's height offset and its fade group. Main thread only.

#include <functional>
#include <optional>

#include "Core/Views/ViewMotion.h"
#include "Platform/Animation/Ease.h"
#include "Platform/Animation/Tween.h"

namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::Engine {
class RectTransform;
}

namespace Palquin::Core::Views::BottomNavigations {

class BottomNavigation;

class BottomNavigationMotion : public ViewMotion<BottomNavigation> {
public:
    std::function<void()> onEnd;

    std::optional<Color32> debugColor() const override { return Color32{0, 0, 255, 255}; }
    // Towards the target's `isVisible`; `onEnd` when done.
    virtual void PlayVisibilityMotion() = 0;

protected:
    void End() {
        if (onEnd) onEnd();
    }
};

// The scene's animator raises OnAnimatorEvent_TransitionComplete at the end of its show and hide clips.
class AnimateBottomNavigationMotion : public BottomNavigationMotion {
public:
    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void PlayVisibilityMotion() override;
    void OnAnimatorEvent_TransitionComplete();

protected:
    void Awake() override;

private:
    Platform::Animation::Animator* _animator = nullptr;
};

class TweenBottomNavigationMotion : public BottomNavigationMotion {
public:
    float duration = 0.5f;
    Platform::Animation::Easing ease = Platform::Animation::Ease::InOutBack;

    void PlayVisibilityMotion() override;

private:
    Platform::Engine::RectTransform* _layoutRect = nullptr;
    Platform::Animation::Tween running_;
};

}  // namespace Palquin::Core::Views::BottomNavigations
