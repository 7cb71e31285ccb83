#pragma once

// The end dialog of a record game: the record reached and, when the server
// allows it, a paid continue with its price. It only reports the player's
// choice with the step the game ended on; the play page closes it.
//
//   auto* box = DialogBoxManager::Get<RecordGameDialogbox>(RecordGameDialogbox::templateName)->Open(step);
//   box->onContinue = [this](const auto& step) { Continue(step); };
//   box->canContinue = true; box->continueCoin = 20; box->stepCount = 4; box->SetValues();
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Services/Models/RecordGame/RecordGameServiceModels.h"

namespace Palquin::Presentation::HomePage {

class RecordGameDialogbox : public Core::Dialogs::DialogBox {
public:
    using Step = Services::Models::RecordGame::GetStepServiceOutput;
    static constexpr const char* templateName = "RecordGameDialogBox";
    static constexpr const char* canContinueText = "می‌خوای رقابت رو ادامه بدی ؟";
    static constexpr const char* cannotContinueText = "فرصت ادامه رقابت نداری";
    static constexpr const char* recordFormat = "رکورد شما : {0}";

    Step model;
    std::optional<std::int32_t> continueCoin;
    std::int32_t stepCount = 0;
    bool canContinue = false;
    std::function<void(const Step&)> onCancell;
    std::function<void(const Step&)> onContinue;
    Platform::UI::Button* continueButton = nullptr;
    Platform::UI::Button* cancellButton = nullptr;
    Platform::UI::Text* coinText = nullptr;
    Platform::UI::Text* stepCountText = nullptr;

    // The plain open of every dialog stays callable beside this one.
    using Core::Dialogs::DialogBox::Open;
    RecordGameDialogbox* Open(const Step& step);
    void SetValues();
    void Continue();
    void Cancell();

    // Adds the dialog's template to the manager's table.
    static void Register(Core::Dialogs::DialogBoxManager& manager);

private:
    Platform::Engine::Subscription continueClick_;
    Platform::Engine::Subscription cancellClick_;
};

}  // namespace Palquin::Presentation::HomePage
