#pragma once

// Two dimmed tutorial steps of the home game list with scripts of their own.
//
// GeneralGameMenuUITutorial lifts the change-display-name button, points at it
// with a text box beside it once the dim is up, closes the text box on a tap of
// the dim, and completes when the button is pressed.
//
// SecondRankedMatchTutorial has two phases: first the energies header button
// with its text box (a tap on the dim or on the box closes it), then the
// ranked-match button with the pointer, its own text box and its icon pulsing
// along `rankedMatchButtonIconAnimation`; a press of that button completes it.
//
//   auto* step = object->AddComponent<GeneralGameMenuUITutorial>();
//   step->changeDisplayNameButton = nameButton;   // then TutorialManager::Run(step)
//
// The fields are set in the scene before the step first becomes active. Main
// thread only.

#include "Core/Tutorials/StandardTutorial.h"
#include "Core/Tutorials/TutorialTextbox.h"
#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Presentation::HomePage::Header {
class HeaderButton;
}
namespace Palquin::Presentation::HomePage::Home::SelectGameType {
class RankedMatchButton;
}

namespace Palquin::Presentation::Tutorials {

class GeneralGameMenuUITutorial : public Core::Tutorials::StandardTutorial {
public:
    Platform::UI::Button* changeDisplayNameButton = nullptr;
    Platform::Engine::Weak<Core::Tutorials::TutorialTextbox> changeDisplayNameTextbox;
    Platform::Engine::Vector2 changeDisplayNameTextboxPivot{0.5f, 0.1f};
    Platform::Engine::Weak<Platform::Engine::GameObject> pointer;
    Platform::Engine::Vector2 pointerPivot{0.5f, 0.1f};

    // Completes the step while it runs; a press at any other time changes nothing.
    void OnTargetButtonClick(Platform::UI::Button*) {
        if (status() == Core::Tutorials::TutorialStatus::Running) Complete();
    }

protected:
    void Awake() override;
    void OnComplete() override;
    void OnRun() override;
    void OnDimOpen() override;

private:
    Platform::Engine::Routine PlaceAtEndOfFrame();
    Platform::Engine::Subscription buttonClick_, dimClick_;
};

class SecondRankedMatchTutorial : public Core::Tutorials::StandardTutorial {
public:
    HomePage::Header::HeaderButton* energiesHeaderButton = nullptr;
    Platform::Engine::Weak<Core::Tutorials::TutorialTextbox> energiesHeaderTextbox;
    Platform::Engine::Vector2 energiesHeaderTextboxPivot{0.5f, 0.1f};
    HomePage::Home::SelectGameType::RankedMatchButton* rankedMatchButton = nullptr;
    Platform::Engine::Weak<Platform::Engine::GameObject> rankedMatchButtonIcon;
    // Scale of the icon over the seconds since the second phase began.
    Platform::Animation::AnimationCurve rankedMatchButtonIconAnimation;
    Platform::Engine::Weak<Core::Tutorials::TutorialTextbox> rankedMatchTextbox;
    Platform::Engine::Vector2 rankedMatchTextboxPivot{0.5f, 0.1f};
    Platform::Engine::Weak<Platform::Engine::GameObject> pointer;
    Platform::Engine::Vector2 pointerPivot{0.5f, 0.1f};

    void GoToNextPhase();
    void OnRankedMatchButtonClick();
    bool isAnimatingIcon() const { return _animateButtonIcon.IsRunning(); }

protected:
    void Awake() override;
    void OnComplete() override;
    void OnRun() override;
    void OnDimOpen() override;

private:
    Platform::Engine::Routine PlaceRankedMatchAtEndOfFrame();
    Platform::Engine::Routine AnimateButtonIcon();
    void HideAll();
    Platform::Engine::Coroutine _animateButtonIcon;
    Platform::Engine::Subscription headerTextboxClose_, rankedClick_, dimClick_;
};

}  // namespace Palquin::Presentation::Tutorials
