#pragma once

// The invitation dialog of the inviters page: its main button shares the
// player's invitation link with the poster; its code field takes the invite
// code of whoever invited the player, and `RedeemInviterCode` (the field's own
// send) redeems it for the coins the server's settings name.
//
//   auto* box = CreateDialog<RedeemInviterCodeDialogBox>("RedeemInviterCodeDialogBox", container);
//   box->Open();
//
// An empty code, or one of emoji and spaces only, is refused before anything is
// sent; a code the server refuses or does not know shows why, and the dialog
// stays open. The back key always closes it. Main thread only.

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::Http {
class HttpClient;
}
namespace Palquin::Platform::Share {
class ShareSheet;
}
namespace Palquin::Platform::UI {
class Button;
class InputField;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Services::Infrastructure {
struct AppSettings;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class RedeemInviterCodeDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "RedeemInviterCodeDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_REDEEM = 1;
    static constexpr int BTN_CANCEL = 2;
    static constexpr int BTN_ALL_BUTTONS = 3;

    Platform::Engine::Weak<Platform::UI::Button> RedeemButton, cancelButton, submitCodeButton;
    Platform::Engine::Weak<Platform::UI::InputField> inviterCodeInputField;
    Platform::Engine::Weak<Platform::UI::Text> Description, Message;
    // Raised once a redeemed code's dialog has closed.
    Platform::Engine::Event<> onRedeemedInviterCode;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IStartupService& startupService, Applications::IApplicationService& applicationService,
                        Services::Infrastructure::AppSettings& appSettings, Platform::Http::HttpClient& http,
                        Platform::Share::ShareSheet& shareSheet);

    int selectedButton() const { return selectedButton_; }
    RedeemInviterCodeDialogBox* Open() override;
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;
    void InviteFriend();
    void RedeemInviterCode();

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::Infrastructure::AppSettings* _appSettings = nullptr;
    Platform::Http::HttpClient* http_ = nullptr;
    Platform::Share::ShareSheet* shareSheet_ = nullptr;
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
