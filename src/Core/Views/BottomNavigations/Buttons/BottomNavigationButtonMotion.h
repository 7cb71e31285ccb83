#pragma once

// How a bottom-bar button shows selection: animator booleans, or tweens of its
// icon's place and the opacities of its icons, caption and highlight.
// Main thread only.

#include <memory>

#include "Core/Views/SelectMotion.h"
#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Animation/Tween.h"

namespace Palquin::Platform::Engine {
class RectTransform;
}

namespace Palquin::Core::Views::BottomNavigations::Buttons {

class BottomNavigationButton;

class BottomNavigationButtonMotion : public SelectMotion<BottomNavigationButton> {};

class AnimateBottomNavigationButtonMotion : public AnimatorSelectMotion<BottomNavigationButtonMotion> {};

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
