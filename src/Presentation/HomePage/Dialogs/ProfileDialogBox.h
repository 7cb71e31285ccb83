#pragma once

// One player's statistics, read only, in a dialog: the statistics panel of the
// statistics tab and one close button. The caller fetches the statistics
// (`IUsersService.GetUserStats`) and hands them over; the dialog never calls the
// server itself.
//
//   auto* box = DialogBoxManager::Get<ProfileDialogBox>(ProfileDialogBox::templateName);
//   container.Inject(*box);
//   box->Open(stats);
//
// Made from its template by the dialog manager, destroyed after it closes.
// Main thread only.

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Object.h"
#include "Services/Models/Users/UserServiceModels.h"

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Presentation::HomePage::Statistics::Stats {
class StatsUI;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class ProfileDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "ProfileDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_CANCEL = 1;
    static constexpr int BTN_ALL_BUTTONS = 1;

    Platform::Engine::Weak<Statistics::Stats::StatsUI> statsUI;
    Platform::Engine::Weak<Platform::UI::Button> cancelButton;

    // Gives the embedded panel its services.
    void InjectServices(Platform::DI::DiContainer& container);

    // Always shows the close button, whatever the template carried.
    ProfileDialogBox* Open(const Services::Models::Users::UserStatsServiceOutput& userProfileData);
    using DialogBox::Open;

    int buttonFlags() const { return buttonFlags_; }
    void buttonFlags(int value);
    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    int buttonFlags_ = BTN_ALL_BUTTONS;
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
