#pragma once

// How a tab button shows selection, animated: by an animator driven by two
// booleans, or by tweens of scale and opacity. The button waits for `onEnd`
// before it takes taps again. Main thread only.

#include "Core/Views/SelectMotion.h"
#include "Platform/Animation/Tween.h"

namespace Palquin::Core::Views::Tabs {

class TabButton;

class TabButtonMotion : public SelectMotion<TabButton> {};

class AnimateTabButtonMotion : public AnimatorSelectMotion<TabButtonMotion> {};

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
