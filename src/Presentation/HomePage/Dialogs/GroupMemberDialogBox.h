#pragma once

// The dialog over a member of the player's own group: the member's avatar,
// name, level and score, and by the two roles the actions the player may take
// (the statistics profile, promote, demote, kick, close). Promotion, demotion
// and removal are carried out by the dialog, which then raises its events with
// the result.
//
//   auto* box = DialogBoxManager::Get<GroupMemberDialogBox>(GroupMemberDialogBox::templateName);
//   container.Inject(*box);
//   box->Open("", id, name, avatar, level, score, avatar, role);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Domain/Enums/GroupEnums.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Dialogs {
class DialogBoxManager;
}
namespace Palquin::Platform::UI {
class Button;
class InputField;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IGroupService;
class IUsersService;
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

class ProfileDialogBox;

class GroupMemberDialogBox : public Core::Dialogs::DialogBox {
public:
    using GroupRole = Domain::Enums::GroupRole;
    static constexpr const char* templateName = "GroupMemberDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_PROFILE = 1;
    static constexpr int BTN_PROMOTE = 2;
    static constexpr int BTN_DEMOTE = 4;
    static constexpr int BTN_KICK = 8;
    static constexpr int BTN_CANCEL = 16;
    static constexpr int BTN_ALL_BUTTONS = 31;

    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Button> profileButton, promoteButton, demoteButton, kickButton, cancelButton;
    Platform::Engine::Weak<Platform::UI::Text> promoteButtonText, demoteButtonText;

    Platform::Engine::Event<> onPromoteDone, onDemoteDone, onKickDone, onUserNotFoundInGroup, onPermissionNotAllowed;

    std::int64_t targetUserId = 0;
    std::optional<std::string> targetUserDisplayName, targetUserAvatar;
    std::int32_t targetUserLevel = 0, targetUserScore = 0;
    GroupRole targetUserRole = GroupRole::Member;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Applications::IApplicationService& applicationService,
                        Services::IGroupService& groupService, Services::IUsersService& usersService,
                        Platform::DI::DiContainer& container);

    GroupMemberDialogBox* Open(const std::string& title, std::int64_t userId, const std::optional<std::string>& displayName,
                               const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
                               const std::optional<std::string>& avatar, GroupRole groupRole);
    using DialogBox::Open;
    void UpdateButtons();
    int buttonFlags() const { return buttonFlags_; }
    void buttonFlags(int value);
    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;
    void Promote();
    void Demote();
    void Kick();

    // The buttons and texts for a pair of roles: flags, promote text, demote text.
    struct Offer {
        int flags = BTN_PROFILE | BTN_CANCEL;
        std::string promoteText;
        std::string demoteText;
    };
    static Offer OfferFor(std::optional<GroupRole> playerRole, GroupRole memberRole);

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void ChangeRole(GroupRole role, Platform::Engine::Event<>* done);
    void PromptConfirmation(std::function<void()> onDone);
    void ShowUserProfile();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IGroupService* _groupService = nullptr;
    Services::IUsersService* usersService_ = nullptr;
    Platform::DI::PartInjector<ProfileDialogBox> parts_;  // the member's profile
    int buttonFlags_ = BTN_NONE;
    int selectedButton_ = BTN_NONE;
};

// The short note that goes with a request to join a group that takes requests.
class RequestJoiningDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "RequestJoiningDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_SEND = 1;
    static constexpr int BTN_CANCEL = 2;
    static constexpr int BTN_ALL_BUTTONS = 3;

    Platform::Engine::Weak<Platform::UI::InputField> reuqestMessageInputField;
    Platform::Engine::Weak<Platform::UI::Button> sendButton, cancelButton;
    Platform::Engine::Event<> onSendButtonClick;

    RequestJoiningDialogBox* Open() override;
    RequestJoiningDialogBox* SetButtons(int flags);
    int selectedButton() const { return selectedButton_; }
    // The typed note without characters outside the basic plane; none when empty.
    std::optional<std::string> requestMessage() const;
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    int buttonFlags_ = BTN_NONE;
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
