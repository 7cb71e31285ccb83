#pragma once

// A dimmed step with an animated pointer and a text box placed over their
// targets, completed by a click on one of its target buttons. The pointer and
// the text box appear, and the targets start listening, once the dim is up.
//
//   step->targetButtons = {playButton};
//   step->pointerTarget = playButton->gameObject();
//   manager->Run("Play");   // ... the player taps Play: the step completes
//
// Main thread only.

#include <vector>

#include "Core/Tutorials/StandardTutorial.h"
#include "Core/Tutorials/TutorialTextbox.h"
#include "Platform/UI/Button.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Core::Tutorials {

class SimpleTutorial : public StandardTutorial {
public:
    std::vector<Platform::Engine::Weak<Platform::UI::Button>> targetButtons;
    Platform::Engine::Weak<Platform::Engine::GameObject> pointer;
    Platform::Engine::Vector2 pointerPivot{0.5f, 0.1f};
    Platform::Engine::Weak<Platform::Engine::GameObject> pointerTarget;
    Platform::Engine::Weak<TutorialTextbox> textbox;
    Platform::Engine::Vector2 textboxPivot{0.5f, 0.1f};
    Platform::Engine::Weak<Platform::Engine::GameObject> textboxTarget;

    virtual void HidePoitner();
    virtual void HideTextbox();
    virtual void ShowPoitner();
    virtual void ShowTextbox();

    // Listens to the new buttons too (the earlier ones keep listening).
    void ChangeTargetButtons(const std::vector<Platform::UI::Button*>& buttons);
    void ChangePointerTarget(Platform::Engine::GameObject* target);
    void ChangeTextboxTarget(Platform::Engine::GameObject* target);

protected:
    void OnRun() override;
    void OnComplete() override;
    void OnDimOpen() override;
    void OnDisable() override;

private:
    void Listen(Platform::UI::Button* button);
    void StopListening();

    struct Listening {
        Platform::Engine::Weak<Platform::UI::Button> button;
        Platform::Engine::Subscription clicked;
    };
    std::vector<Listening> listening_;
};

}  // namespace Palquin::Core::Tutorials
