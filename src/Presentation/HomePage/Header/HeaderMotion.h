#pragma once

// Shows and hides the header: by tweening its height and its canvas group, or
// by the animator triggers "Show" and "Hide" whose clips end with the event
// OnAnimatorEvent_TransitionComplete. A new direction asked for while a motion
// plays starts at once. Main thread only.

#include <functional>
#include <optional>

#include "Core/Views/ViewMotion.h"
#include "Platform/Animation/Ease.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Math.h"

namespace Palquin::Platform::Animation {
class Animator;
}

namespace Palquin::Presentation::HomePage::Header {

class Header;

class HeaderMotion : public Core::Views::ViewMotion<Header> {
public:
    std::function<void()> onEnd;

    // Towards the header's `isVisible`; `onEnd` when done.
    virtual void PlayVisibilityMotion() = 0;

protected:
    void End() {
        if (onEnd) onEnd();
    }
};

class TweenHeaderMotion : public HeaderMotion {
public:
    float duration = 0.5f;
    Platform::Animation::Easing ease = Platform::Animation::Ease::InOutBack;
    // The header rectangle's size change when hidden and when shown.
    Platform::Engine::Vector2 hiddenSize{0, -80};
    Platform::Engine::Vector2 shownSize{0, 103};

    void PlayVisibilityMotion() override;

private:
    Platform::Animation::Tween running_;
};

class AnimateHeaderMotion : public HeaderMotion {
public:
    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void PlayVisibilityMotion() override;
    void OnAnimatorEvent_TransitionComplete();

protected:
    void Awake() override;

private:
    Platform::Animation::Animator* _animator = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Header
