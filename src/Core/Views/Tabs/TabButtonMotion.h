#pragma once

// How a tab button shows selection, animated: by an animator driven by two
// booleans, or by tweens of scale and opacity. The button waits for `onEnd`
// before it takes taps again. Main thread only.

#include <functional>
#include <optional>

#include "Core/Views/ViewMotion.h"
#include "Platform/Animation/Tween.h"

namespace Palquin::Platform::Animation {
class Animator;
}

namespace Palquin::Core::Views::Tabs {

class TabButton;

class TabButtonMotion : public ViewMotion<TabButton> {
public:
    std::function<void()> onEnd;

    std::optional<Color32> debugColor() const override { return Color32{255, 235, 4, 255}; }
    // Shows the selected (or deselected) state, animated unless skipped; `onEnd` follows, also at once.
    virtual void PlaySelectMotion(bool selected, bool skipTransition) = 0;

protected:
    void End() {
        if (onEnd) onEnd();
    }
};

// The scene's animator defines the booleans "SkipTransition" and "Selected" and
// raises OnAnimationEvent_EndSelect at the end of every select and deselect clip.
class AnimateTabButtonMotion : public TabButtonMotion {
public:
    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void PlaySelectMotion(bool selected, bool skipTransition) override;
    void OnAnimationEvent_EndSelect();

protected:
    void Awake() override;

private:
    Platform::Animation::Animator* _animator = nullptr;
};

class TweenTabButtonMotion : public TabButtonMotion {
public:
    float duration = 0.25f;

    void PlaySelectMotion(bool selected, bool skipTransition) override;

private:
    void SelectImmediately();
    void Select();
    void DeselectImmediately();
    void Deselect();
    // A new state replaces the transition still running, so an old fade never hides the new state.
    void StopRunning();

    Platform::Animation::Tween running_;
};

}  // namespace Palquin::Core::Views::Tabs
