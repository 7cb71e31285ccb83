#pragma once

// The cells of the group chat, one view per kind of group event: a sentence
// for membership, role, edit and group-match notices, a bubble with the
// sender's avatar and role for a text or a sticker, a card with accept and
// decline for a join request, and for a coin request a card showing how much
// was given so far, with a donate button. The views also carry the actions a member takes
// on an event (delete or report a message, answer a request, donate, open
// another member's user card).
//
//   view->Inject(parts);              // once, the first time the list uses the cell
//   view->onDismiss = [this] { Reload(true); };
//   view->Set(event);                 // redraws the whole cell; listeners are replaced
//
// Texts from players (names, messages) are shown with rich text off and
// without characters outside the basic plane. A refused action never changes
// the list by itself: the group service removes what the server says is gone,
// and the list reloads after onDismiss. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Groups/GroupDataServiceOutput.h"

namespace Palquin::Core::Json {
class IJsonService;
}
namespace Palquin::Core::Dialogs::ProgressBar {
class ProgressBar;
}
namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IGroupService;
class IMessagingService;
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
class UserDialogBox;
}

namespace Palquin::Presentation::HomePage::Groups::Group::Chat::EventViews {

using Services::Models::Groups::GroupDetailsMemberServiceOutput;
using Services::Models::Groups::GroupEventServiceOutput;

class GroupEventView;
class RequestJoinGroupEventView;
class RequestDonationGroupEventView;
class MessageGroupEventView;
// What the chat's list injects its cells with, made inside the list's InjectServices: a
// cell through the injection method of the first listed class it is, and the cells' avatars.
using GroupEventParts = Platform::DI::PartInjector<RequestJoinGroupEventView, RequestDonationGroupEventView,
                                                  MessageGroupEventView, GroupEventView, Avatars::UserInfoView>;

// The sentence shown for an event; none for a chat message (a bubble). `name`
// resolves a member's shown name from the id and the name the event carries.
using NameResolver = std::function<std::string(std::int64_t userId, const std::optional<std::string>& name)>;
std::optional<std::string> GroupEventCaption(const GroupEventServiceOutput& event, const NameResolver& name);

// What a coin request's card shows for the donations received so far.
struct DonationProgress {
    float progress = 0;          // 0 .. 1
    std::string amountText;      // "{received}/{capacity}"
    std::string donateButtonText;  // the coins one donation gives
};
DonationProgress DonationProgressOf(std::int32_t donationCapacity, std::int32_t donatingCoinAmount);

class GroupEventView : public Platform::UI::ScrollerCellView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Platform::UI::Text> captionText;
    Platform::Engine::Weak<Platform::UI::Text> dateText;
    // Set by the list for each use of the cell.
    std::function<void()> onDismiss;
    std::function<void()> onPermissionNotAllowed;

    void InjectServices(Platform::DI::DiContainer& container, Core::Json::IJsonService& jsonService,
                        Services::IAccountService& accountService, Services::IGroupService& groupService);
    // Injects the view (and its widgets) the first time only.
    virtual void Inject(const GroupEventParts& parts);

    const GroupEventServiceOutput& groupEvent() const { return groupEvent_; }
    std::int64_t id() const { return groupEvent_.id; }

    void RefreshCellView() override;
    virtual void Set(const GroupEventServiceOutput& event);
    // The card of the event's member, opened; null for the player's own event
    // and for the kinds whose cell opens nothing.
    virtual Dialogs::UserDialogBox* OpenUserDialogBox();
    void Dismiss();

    void SetCreatedDate(std::optional<Core::Utils::DateTime> createdDate);
    std::string ResolveDisplayName(std::int64_t userId, const std::optional<std::string>& displayName) const;
    bool IsCurrentUser(std::int64_t userId) const;
    GroupDetailsMemberServiceOutput* GetUser(std::int64_t id) const;

protected:
    void Start() override;
    // The base form: the card taken from the dialog manager, injected, not opened.
    Dialogs::UserDialogBox* TakeUserDialogBox();
    // The member whose card the cell opens; none when it opens nothing.
    virtual std::optional<std::int64_t> cardUserId() const;
    void SetCaption();
    template <class View>
    void InjectOnce(View& self, const GroupEventParts& parts);
    void InjectWidget(Avatars::UserInfoView* view, const GroupEventParts& parts);

    GroupEventServiceOutput groupEvent_;
    bool injected_ = false;
    Services::IAccountService* _accountService = nullptr;
    Services::IGroupService* _groupService = nullptr;

private:
    // Injects the user card a tap opens.
    Platform::DI::PartInjector<Dialogs::UserDialogBox> parts_;
    Platform::Engine::Subscription click_;
};

// The notices that are one sentence.
class JoinGroupEventView : public GroupEventView {};
class LeftGroupEventView : public GroupEventView {};
class ChangeRoleGroupEventView : public GroupEventView {};
class GameSearchStartedGroupEventView : public GroupEventView {};
class GameSearchStoppedGroupEventView : public GroupEventView {};
class EditGroupEventView : public GroupEventView {};
class KickGroupEventView : public GroupEventView {
protected:
    std::optional<std::int64_t> cardUserId() const override { return std::nullopt; }
};
class GameStartedGroupEventView : public GroupEventView {
protected:
    std::optional<std::int64_t> cardUserId() const override { return std::nullopt; }
};

class JoinResultGroupEventView : public GroupEventView {
public:
    Platform::UI::SpritePtr acceptedSprite;
    Platform::UI::Color acceptedTextColor;
    Platform::UI::SpritePtr declinedSprite;
    Platform::UI::Color declinedTextColor;
    Platform::Engine::Weak<Platform::UI::Text> outlineText;
    void Set(const GroupEventServiceOutput& event) override;
};

class RequestJoinGroupEventView : public GroupEventView {
public:
    Platform::Engine::Weak<Platform::UI::Button> acceptButton;
    Platform::Engine::Weak<Platform::UI::Button> declineButton;
    Platform::Engine::Weak<Platform::UI::Text> requestMessageText;
    float minHeight = 188;

    void InjectServices(Platform::DI::DiContainer& container, Core::Json::IJsonService& jsonService,
                        Services::IAccountService& accountService, Services::IGroupService& groupService,
                        ServiceRunners::ServiceRunner& serviceRunner,
                        Applications::IApplicationService& applicationService);
    void Inject(const GroupEventParts& parts) override;
    void Set(const GroupEventServiceOutput& event) override;
    void RespondRequest(bool accept);

private:
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::Engine::Subscription accept_, decline_;
};

class RequestDonationGroupEventView : public GroupEventView {
public:
    Platform::Engine::Weak<Platform::UI::Button> donateButton;
    Platform::Engine::Weak<Platform::UI::Text> donateButtonText;
    Platform::Engine::Weak<Platform::UI::Text> donationAmountText;
    Platform::Engine::Weak<Platform::UI::Text> donorNamesText;
    Platform::Engine::Weak<Platform::UI::Text> groupRoleText;
    Platform::Engine::Weak<Core::Dialogs::ProgressBar::ProgressBar> progressBar;

    void InjectServices(Platform::DI::DiContainer& container, Core::Json::IJsonService& jsonService,
                        Services::IAccountService& accountService, Services::IGroupService& groupService,
                        ServiceRunners::ServiceRunner& serviceRunner,
                        Applications::IApplicationService& applicationService,
                        Services::IStartupService& startupService);
    void Inject(const GroupEventParts& parts) override;
    void Set(const GroupEventServiceOutput& event) override;
    void RefreshCellView() override;
    void UpdateUI();
    void Donate();

private:
    Services::Models::Groups::Events::RequestDonationGroupEvent* request() const;
    std::int32_t donatingCoinAmount() const;
    void PutBack(std::int32_t donationCapacity);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Platform::Engine::Subscription donate_;
};

class MessageGroupEventView : public GroupEventView {
public:
    Platform::Engine::Weak<Platform::UI::Button> deleteButton;
    Platform::Engine::Weak<Platform::UI::Button> reportButton;

    void InjectServices(Platform::DI::DiContainer& container, Core::Json::IJsonService& jsonService,
                        Services::IAccountService& accountService, Services::IGroupService& groupService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IMessagingService& messagingService,
                        Applications::IApplicationService& applicationService);
    void Set(const GroupEventServiceOutput& event) override;
    virtual void SetMessage(const GroupDetailsMemberServiceOutput& user, bool isCurrentUser) = 0;
    void Delete();
    void Report();
    // Whether the player may delete a message of a sender with `senderRole`.
    static bool CanDelete(bool own, std::optional<Domain::Enums::GroupRole> playerRole,
                          Domain::Enums::GroupRole senderRole);

protected:
    const Services::Models::Groups::Events::MessageGroupEvent* message() const;
    void InjectMessageWidgets(Avatars::UserInfoView* view, const GroupEventParts& parts);
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IMessagingService* _messagingService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;

private:
    void Confirm(const char* question, std::function<void()> onYes);
    Platform::Engine::Subscription delete_, report_;
};

class TextMessageGroupEventView : public MessageGroupEventView {
public:
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Text> groupRoleText;
    Platform::Engine::Weak<Platform::UI::Text> messageText;
    Platform::Engine::Weak<Platform::UI::Image> bodyButton;
    Platform::UI::Color currentUserColor;
    Platform::UI::Color otherUserColor;
    float minHeight = 151.5f;

    void Inject(const GroupEventParts& parts) override;
    void SetMessage(const GroupDetailsMemberServiceOutput& user, bool isCurrentUser) override;
};

class StickerMessageGroupEventView : public MessageGroupEventView {
public:
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Text> groupRoleText;
    Platform::Engine::Weak<Platform::UI::Image> stickerImage;

    void Inject(const GroupEventParts& parts) override;
    void SetMessage(const GroupDetailsMemberServiceOutput& user, bool isCurrentUser) override;
};

// The templates of the chat's cells.
struct GroupEventTemplates {
    static Platform::UI::Template Notice(Domain::Enums::GroupEventType type);
    static Platform::UI::Template JoinResult();
    static Platform::UI::Template RequestJoin();
    static Platform::UI::Template RequestDonation();
    static Platform::UI::Template TextMessage(bool mine);
    static Platform::UI::Template StickerMessage(bool mine);
};

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat::EventViews
