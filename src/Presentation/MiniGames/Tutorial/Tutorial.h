#pragma once

// The booster tutorial on the question page: a sample question, then one
// screen for each booster (remove two choices, answer twice, extra time),
// stepped through by presses on the tutorial; the fourth press closes the
// question page.
//
//   questionUI->createTutorial = [tutorial] { tutorial->CreateTutorial(); };
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Presentation/MiniGames/QuestionUI.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::MiniGames::Tutorial {

class Tutorial : public Platform::Engine::Component {
public:
    Platform::Engine::GameObject* BackgroundImage = nullptr;
    Platform::UI::Template MultiChoiceObject;
    Platform::Engine::GameObject* HintObject = nullptr;
    Platform::Engine::GameObject* AllowAnseringObject = nullptr;
    Platform::Engine::GameObject* ExtraTimeObject = nullptr;
    MiniGames::QuestionUI* QuestionUI = nullptr;
    // Receives the presses.
    Platform::UI::Button* SelectButton = nullptr;

    void CreateTutorial();
    void Select();
    void Next();
    void UseToWrong();
    void AllowAnswering();
    void ExtraTime();
    void Open();
    void Close();

    int pageNumber() const { return _pageNumber; }
    Platform::Engine::GameObject* tutorialObject() const { return _tutorialObject; }

    // The tutorial's screens under `page` (the question page's root), hidden; wired to
    // `questionUI`'s tutorial hook.
    static Tutorial* Build(Platform::Engine::GameObject* page, MiniGames::QuestionUI& questionUI);

protected:
    void Awake() override;

private:
    Platform::Engine::GameObject* _tutorialObject = nullptr;
    int _pageNumber = 0;
    Platform::Engine::Subscription select_;
};

}  // namespace Palquin::Presentation::MiniGames::Tutorial
