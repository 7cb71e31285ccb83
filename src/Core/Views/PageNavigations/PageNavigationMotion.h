#pragma once

// Animated change of page for a page navigation: an animator trigger, or a
// cross-fade with a small zoom. The navigation stays in transition until `onEnd`.
// Main thread only.

#include <functional>
#include <optional>

#include "Core/Views/ViewMotion.h"

namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::UI {
class CanvasGroup;
}

namespace Palquin::Core::Views::PageNavigations {

class PageNavigation;

class PageNavigationMotion : public ViewMotion<PageNavigation> {
public:
    std::function<void()> onEnd;

    std::optional<Color32> debugColor() const override { return Color32{255, 0, 255, 255}; }
    // From the target's previous page to its active page; `onEnd` when done.
    virtual void PlayNavigateMotion() = 0;

protected:
    void End() {
        if (onEnd) onEnd();
    }
};

// The scene's animator has the trigger "Navigate" and its clip ends with the
// event OnAnimationEvent_EndNavigation.
class AnimatePageNavigationMotion : public PageNavigationMotion {
public:
    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void PlayNavigateMotion() override;
    void OnAnimationEvent_EndNavigation();

protected:
    void Awake() override;

private:
    Platform::Animation::Animator* _animator = nullptr;
};

// Both pages need a fade group (CanvasGroup); a page without one is a scene fault,
// reported in the log, and the navigation then ends at once.
class TweenPageNavigationMotion : public PageNavigationMotion {
public:
    float duration = 0.2f;

    Platform::UI::CanvasGroup* newPageFadeGroup();
    Platform::UI::CanvasGroup* oldPageFadeGroup();

    void PlayNavigateMotion() override;
};

}  // namespace Palquin::Core::Views::PageNavigations
