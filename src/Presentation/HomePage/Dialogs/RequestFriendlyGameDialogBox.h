#pragma once

// One incoming friendly-match request: the requester's avatar, name, level and
// score, with accept, reject, add as friend (offered only while they are not a
// friend) and close. Accepting or rejecting closes the dialog once the server
// agreed; adding a friend keeps it open without its add button.
//
//   auto* box = CreateDialog<RequestFriendlyGameDialogBox>("RequestFriendlyGameDialogBox", container);
//   box->Open(request.id, request.displayName, request.avatarPartIds, request.level, request.score);
//
// The back key closes it while its close button is offered. Server failures
// offer retry or quit, and the dialog stays open after them. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Services {
class IAccountService;
class IFriendHelperService;
class IGameHelperService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class RequestFriendlyGameDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "RequestFriendlyGameDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_ADD_FRIEND = 1;
    static constexpr int BTN_ACCEPT = 2;
    static constexpr int BTN_REJECT = 4;
    static constexpr int BTN_CANCEL = 8;
    static constexpr int BTN_ALL_BUTTONS = 15;

    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Button> addFriendButton, acceptButton, rejectButton, cancelButton;

    // Raised at a press, before its operation starts.
    Platform::Engine::Event<> onAddFriendButtonClick, onAcceptButtonClick, onRejectButtonClick;
    // Raised after the operation succeeded (accept and reject: once the dialog has closed).
    Platform::Engine::Event<> onAddFriendDone, onAcceptDone, onRejectDone;
    Platform::Engine::Event<> onCancel;

    std::int64_t userId = 0;
    std::optional<std::string> userDisplayName;
    std::optional<std::string> userAvatarPartIds;
    std::int32_t userLevel = 0;
    std::int32_t userScore = 0;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IGameHelperService& gameHelperService,
                        Services::IFriendHelperService& friendHelperService, Services::IStartupService& startupService,
                        Applications::IApplicationService& applicationService);

    RequestFriendlyGameDialogBox* Open(std::int64_t userId, const std::optional<std::string>& displayName,
                                       const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                       std::int32_t score);
    using DialogBox::Open;
    RequestFriendlyGameDialogBox* SetButtons(int buttonFlags);

    int buttonFlags() const { return buttonFlags_; }
    void buttonFlags(int value);
    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    // Accept or reject; the dialog closes on success, then `done` is raised.
    void Answer(bool accept);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::IFriendHelperService* friendHelperService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;

    int buttonFlags_ = BTN_NONE;
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
