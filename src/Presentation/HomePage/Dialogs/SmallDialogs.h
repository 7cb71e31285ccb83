#pragma once

// Two small dialogs of the home scene. `RunOutOfVideoDialogBox` says no rewarded
// video is available now and counts down, every frame, to the next one.
// `NewChallengeDialogBox` lets the player choose how many play a new challenge
// (2 to 20, 100 coins each) and raises `onNewChallenge` after it closes.
//
//   auto* box = CreateDialog<NewChallengeDialogBox>("NewChallengeDialogBox", container);
//   sub_ = box->onNewChallenge.Subscribe([box] { Start(box->numberOfPlayers(), box->price()); });
//   box->Open();
//
// No screen opens them yet; they are ready for the features that will. Main thread only.

#include <optional>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Utils/DateTime.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IVideoService;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class RunOutOfVideoDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "RunOutOfVideoDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_OK = 1;
    static constexpr int BTN_CANCEL = 4;
    static constexpr int BTN_ALL_BUTTONS = 5;

    Platform::Engine::Weak<Platform::UI::Button> okButton, cancelButton;
    Platform::Engine::GameObject* cooldownTimerContainer = nullptr;
    Platform::UI::Text* cooldownTimerText = nullptr;

    void InjectServices(Services::IVideoService& videoService);
    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void UpdateCooldownTimer();
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;
    void Update() override;

private:
    Services::IVideoService* videoService_ = nullptr;
    int selectedButton_ = BTN_NONE;
};

class NewChallengeDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "NewChallengeDialogBox";

    Platform::Engine::Weak<Platform::UI::Button> newChallengeButton, cancelButton, decreaseButton, increaseButton;
    Platform::Engine::Weak<Platform::UI::Text> numberOfPlayersText, priceText;
    Platform::Engine::Event<> onNewChallenge;

    int numberOfPlayers() const { return numberOfPlayers_; }
    void numberOfPlayers(int value);
    int price() const { return price_; }
    void IncreaseButton();
    void DecreaseButton();
    void NewChallenge();
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void price(int value);
    int numberOfPlayers_ = 0;
    int price_ = 0;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
