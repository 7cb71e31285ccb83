#include "Presentation/HomePage/Groups/Group/Chat/EventViews/GroupEventViews.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Json/IJsonService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Services/IGameHelperService.h"
#include "Services/IUsersService.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/DateTimeUtils.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/IMessagingService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Groups::Group::Chat::EventViews {

namespace Strings = Texts::Strings;
namespace GroupEvents = Services::Models::Groups::Events;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Domain::Enums::ApiResultCode;
using Domain::Enums::GroupEventType;
using Domain::Enums::GroupRole;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;

namespace {

void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

std::string Format(const char* pattern, const std::string& a, const std::string& b = {}) {
    return fmt::format(fmt::runtime(pattern), a, b);
}

template <class E>
std::string NameOf(E value) {
    return std::string(Core::Attributes::GetDisplayName(value).value_or(""));
}

// A player's text as the chat shows it: plain, without characters outside the basic plane.
void SetPlain(const Weak<Platform::UI::Text>& label, const std::optional<std::string>& text) {
    if (auto* t = label.Get()) {
        t->SetRichText(false);
        t->SetText(Core::Utils::StringUtils::StripSurrogatePairs(text).value_or(""));
    }
}

void SetActive(const Weak<Platform::UI::Button>& button, bool value) {
    if (auto* b = button.Get()) b->gameObject()->SetActive(value);
}

// Replaces every listener of the button with `action`.
Platform::Engine::Subscription Rewire(const Weak<Platform::UI::Button>& button, std::function<void()> action) {
    auto* b = button.Get();
    if (!b) return {};
    b->onClick.RemoveAllListeners();
    return b->onClick.AddListener(std::move(action));
}

}  // namespace

std::optional<std::string> GroupEventCaption(const GroupEventServiceOutput& event, const NameResolver& name) {
    const auto* data = event.data.get();
    const auto user = [&]() -> std::string {
        const auto& u = data ? data->user() : nullptr;
        return u ? name(u->id, u->displayName) : name(0, std::nullopt);
    };
    switch (event.type) {
        case GroupEventType::RequestJoining: return Format(Strings::RequestJoinGroupEvent, user());
        case GroupEventType::JoiningResult: {
            const auto* result = dynamic_cast<const GroupEvents::JoiningResultGroupEvent*>(data);
            const auto status = result ? result->status : GroupEvents::GroupJoiningStatus::Rejected;
            switch (status) {
                case GroupEvents::GroupJoiningStatus::Accepted: return Format(Strings::AcceptedJoinGroupEvent, user());
                case GroupEvents::GroupJoiningStatus::Rejected: return Format(Strings::RejectedJoinGroupEvent, user());
                case GroupEvents::GroupJoiningStatus::UserIsInGroup: return Format(Strings::JoineeIsInGroupAlready, user());
                case GroupEvents::GroupJoiningStatus::UserIsInAnotherGroup:
                    return Format(Strings::JoineeIsInAnotherGroup, user());
            }
            return Format(Strings::RejectedJoinGroupEvent, user());
        }
        case GroupEventType::Join: return Format(Strings::JoinGroupEvent, user());
        case GroupEventType::Left: return Format(Strings::LeaveGroupEvent, user());
        case GroupEventType::Message: return std::nullopt;
        case GroupEventType::ChangedRole: {
            const auto* change = dynamic_cast<const GroupEvents::ChangeRoleGroupEvent*>(data);
            return Format(Strings::ChangeRole, user(), change ? NameOf(change->newGroupRole) : std::string());
        }
        case GroupEventType::Kicked: {
            const auto* kick = dynamic_cast<const GroupEvents::KickGroupEvent*>(data);
            const auto who = [&](const std::shared_ptr<GroupEvents::GroupUser>& u) {
                return u ? name(u->id, u->displayName) : name(0, std::nullopt);
            };
            return Format(Strings::KickGroupEvent, who(kick ? kick->kickerUser : nullptr),
                          who(kick ? kick->kickedUser : nullptr));
        }
        case GroupEventType::RequestDonation: {
            const auto* request = dynamic_cast<const GroupEvents::RequestDonationGroupEvent*>(data);
            return Format(Strings::RequestDonationGroupEvent, user(),
                          NameOf(request ? request->donationType : Domain::Enums::GroupDonationType::Coins));
        }
        case GroupEventType::GroupGameSearching: return Format(Strings::GameSearchStartedGroupEvent, user());
        case GroupEventType::GroupGameStopSearching: return Format(Strings::GameSearchStoppedGroupEvent, user());
        case GroupEventType::GroupGameStarted: return std::string(Strings::GameStartedGroupEvent);
        case GroupEventType::Edited: return Format(Strings::EditGroupEvent, user());
    }
    return std::nullopt;
}

DonationProgress DonationProgressOf(std::int32_t donationCapacity, std::int32_t donatingCoinAmount) {
    const std::int64_t coinCapacity = 2 * static_cast<std::int64_t>(donatingCoinAmount);
    DonationProgress p;
    p.progress = std::clamp(static_cast<float>(donationCapacity) * 0.5f, 0.0f, 1.0f);
    const auto received = static_cast<std::int64_t>(p.progress * static_cast<float>(coinCapacity));
    p.amountText = std::to_string(received) + "/" + std::to_string(coinCapacity);
    p.donateButtonText = std::to_string(static_cast<std::int64_t>(static_cast<double>(coinCapacity) * 0.5));
    return p;
}

// ---- GroupEventView

void GroupEventView::InjectServices(Platform::DI::DiContainer& container, Core::Json::IJsonService& /*jsonService*/,
                                    Services::IAccountService& accountService, Services::IGroupService& groupService) {
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox>(container);
    _accountService = &accountService;
    _groupService = &groupService;
}

template <class View>
void GroupEventView::InjectOnce(View& self, const GroupEventParts& parts) {
    if (injected_) return;
    injected_ = true;
    parts.Inject(self);
}

void GroupEventView::InjectWidget(Avatars::UserInfoView* view, const GroupEventParts& parts) {
    if (view) parts.Inject(*view);
}

void GroupEventView::Inject(const GroupEventParts& parts) { InjectOnce(*this, parts); }

void GroupEventView::Start() {
    if (!button.Get()) return;
    Weak<GroupEventView> self(this);
    click_ = Rewire(button, [self] {
        if (auto* view = self.Get()) view->OpenUserDialogBox();
    });
}

void GroupEventView::Set(const GroupEventServiceOutput& event) {
    groupEvent_ = event;
    SetCreatedDate(event.createdDate);
    SetCaption();
}

void GroupEventView::SetCaption() {
    if (!captionText.Get()) return;
    auto caption = GroupEventCaption(groupEvent_, [this](std::int64_t id, const std::optional<std::string>& name) {
        return ResolveDisplayName(id, name);
    });
    if (auto* t = captionText.Get()) {
        t->SetRichText(false);
        t->SetText(caption.value_or(""));
    }
}

void GroupEventView::RefreshCellView() { SetCreatedDate(groupEvent_.createdDate); }

void GroupEventView::SetCreatedDate(std::optional<Core::Utils::DateTime> createdDate) {
    auto* text = dateText.Get();
    if (!text) return;
    text->gameObject()->SetActive(createdDate.has_value());
    if (createdDate)
        text->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(*createdDate, ServerTime::now()));
}

std::string GroupEventView::ResolveDisplayName(std::int64_t userId, const std::optional<std::string>& name) const {
    std::optional<std::string> shown = name;
    if (IsCurrentUser(userId)) {
        if (auto* account = _accountService ? _accountService->data() : nullptr) shown = account->displayName();
    } else if (auto* member = GetUser(userId)) {
        shown = member->displayName;
    }
    shown = Core::Utils::StringUtils::StripSurrogatePairs(shown);
    if (!shown || shown->empty()) return fmt::format(fmt::runtime(Strings::User), userId);
    return *shown;
}

bool GroupEventView::IsCurrentUser(std::int64_t userId) const {
    return _accountService && userId == _accountService->userId();
}

GroupDetailsMemberServiceOutput* GroupEventView::GetUser(std::int64_t memberId) const {
    const auto& group = _groupService ? _groupService->currentGroup() : nullptr;
    return group ? group->GetMember(memberId) : nullptr;
}

std::optional<std::int64_t> GroupEventView::cardUserId() const {
    const auto* data = groupEvent_.data.get();
    if (!data || !data->user()) return std::nullopt;
    return data->user()->id;
}

Dialogs::UserDialogBox* GroupEventView::TakeUserDialogBox() {
    Click();
    auto* card = Core::Dialogs::DialogBoxManager::Get<Dialogs::UserDialogBox>(Strings::UserDialogBox);
    if (!card) return nullptr;
    parts_.Inject(*card);
    return card;
}

Dialogs::UserDialogBox* GroupEventView::OpenUserDialogBox() {
    const auto userId = cardUserId();
    if (!userId || IsCurrentUser(*userId)) return nullptr;
    auto* card = TakeUserDialogBox();
    if (card) card->Open(Strings::UserDialogBoxTitle, *userId);
    return card;
}

void GroupEventView::Dismiss() {
    if (onDismiss) onDismiss();
}

// ---- join result

void JoinResultGroupEventView::Set(const GroupEventServiceOutput& event) {
    GroupEventView::Set(event);
    const auto* result = dynamic_cast<const GroupEvents::JoiningResultGroupEvent*>(event.data.get());
    const bool accepted = result && result->status == GroupEvents::GroupJoiningStatus::Accepted;
    if (auto* b = button.Get())
        if (auto* image = b->gameObject()->GetComponent<Platform::UI::Image>()) {
            image->sprite = accepted ? acceptedSprite : declinedSprite;
            image->color = accepted ? acceptedTextColor : declinedTextColor;
            image->color.a = 0.15f;
        }
    if (auto* outline = outlineText.Get()) outline->color = accepted ? acceptedTextColor : declinedTextColor;
}

// ---- join request

void RequestJoinGroupEventView::InjectServices(Platform::DI::DiContainer& container,
                                               Core::Json::IJsonService& jsonService,
                                               Services::IAccountService& accountService,
                                               Services::IGroupService& groupService,
                                               ServiceRunners::ServiceRunner& serviceRunner,
                                               Applications::IApplicationService& applicationService) {
    GroupEventView::InjectServices(container, jsonService, accountService, groupService);
    _serviceRunner = &serviceRunner;
    _applicationService = &applicationService;
}

void RequestJoinGroupEventView::Inject(const GroupEventParts& parts) { InjectOnce(*this, parts); }

void RequestJoinGroupEventView::Set(const GroupEventServiceOutput& event) {
    GroupEventView::Set(event);
    SetPlain(requestMessageText, std::string(Strings::JoinRequestMessage));
    const auto role = _groupService ? _groupService->currentGroupUserRole() : std::nullopt;
    const bool canAnswer = role && *role != GroupRole::Member;
    SetActive(acceptButton, canAnswer);
    SetActive(declineButton, canAnswer);
    Weak<RequestJoinGroupEventView> self(this);
    accept_ = Rewire(acceptButton, [self] {
        if (auto* view = self.Get()) view->RespondRequest(true);
        Click();
    });
    decline_ = Rewire(declineButton, [self] {
        if (auto* view = self.Get()) view->RespondRequest(false);
        Click();
    });
}

void RequestJoinGroupEventView::RespondRequest(bool accept) {
    if (!_serviceRunner || !_groupService) return;
    const std::int64_t eventId = id();
    RunScreenCall<void>(
        *_serviceRunner, this, false,
        [groups = _groupService, accept, eventId](auto callback) {
            return groups->SetJoiningResult(accept, eventId, std::move(callback));
        },
        [self = Weak<RequestJoinGroupEventView>(this), accept](const ServiceResponse<void>& r) {
            auto* view = self.Get();
            if (!view || r.isHandled) return;
            if (r.isSucceeded || r.resultCode == ApiResultCode::NotFound) return view->Dismiss();
            if (r.resultCode == ApiResultCode::Full) {
                view->_serviceRunner->Prompt(Strings::GroupIsFull, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            if (r.resultCode == ApiResultCode::PermissionNotAllowed) {
                view->_serviceRunner->Prompt(Strings::PermissionNotAllowed, RetryMode::NoRetry, MessageType::Error);
                if (view->onPermissionNotAllowed) view->onPermissionNotAllowed();
                return;
            }
            ServiceRunners::RetryOrRestart(*view->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, view->_applicationService, [self, accept] {
                                               if (auto* again = self.Get()) again->RespondRequest(accept);
                                           });
        });
}

// ---- coin request

void RequestDonationGroupEventView::InjectServices(
    Platform::DI::DiContainer& container, Core::Json::IJsonService& jsonService,
    Services::IAccountService& accountService, Services::IGroupService& groupService,
    ServiceRunners::ServiceRunner& serviceRunner, Applications::IApplicationService& applicationService,
    Services::IStartupService& startupService) {
    GroupEventView::InjectServices(container, jsonService, accountService, groupService);
    _serviceRunner = &serviceRunner;
    _applicationService = &applicationService;
    _startupService = &startupService;
}

void RequestDonationGroupEventView::Inject(const GroupEventParts& parts) { InjectOnce(*this, parts); }

GroupEvents::RequestDonationGroupEvent* RequestDonationGroupEventView::request() const {
    return dynamic_cast<GroupEvents::RequestDonationGroupEvent*>(groupEvent_.data.get());
}

std::int32_t RequestDonationGroupEventView::donatingCoinAmount() const {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    return data ? data->settings.donatingCoinAmount : 0;
}

void RequestDonationGroupEventView::Set(const GroupEventServiceOutput& event) {
    GroupEventView::Set(event);
    const auto* r = request();
    std::optional<GroupRole> role;
    if (r && r->user()) {
        role = r->user()->role;
        if (const auto* member = GetUser(r->user()->id)) role = member->role;
    }
    if (auto* t = groupRoleText.Get()) t->SetText(role ? NameOf(*role) : std::string());
    Weak<RequestDonationGroupEventView> self(this);
    donate_ = Rewire(donateButton, [self] {
        if (auto* view = self.Get()) view->Donate();
        Click();
    });
    std::string donors;
    if (r && r->donors && !r->donors->empty()) {
        donors = Strings::DonorsCaption;
        for (std::size_t i = 0; i < r->donors->size(); ++i) {
            const auto& donor = (*r->donors)[i];
            if (i > 0) donors += "\n\n";
            donors += donor.user ? ResolveDisplayName(donor.user->id, donor.user->displayName)
                                 : ResolveDisplayName(0, std::nullopt);
        }
    }
    if (auto* t = donorNamesText.Get()) {
        t->SetRichText(false);
        t->SetText(donors);
    }
    if (auto* bar = progressBar.Get(); bar && !bar->initialized()) bar->Initialize();
    UpdateUI();
}

void RequestDonationGroupEventView::RefreshCellView() { Set(groupEvent_); }

void RequestDonationGroupEventView::UpdateUI() {
    const auto* r = request();
    const bool own = r && r->user() && IsCurrentUser(r->user()->id);
    if (auto* b = donateButton.Get()) b->SetInteractable(r && !r->capacityReached() && !own);
    const auto progress = DonationProgressOf(r ? r->donationCapacity : 0, donatingCoinAmount());
    if (auto* bar = progressBar.Get()) bar->SetAmount(progress.progress);
    if (auto* t = donationAmountText.Get()) t->SetText(progress.amountText);
    if (auto* t = donateButtonText.Get()) t->SetText(progress.donateButtonText);
}

void RequestDonationGroupEventView::PutBack(std::int32_t donationCapacity) {
    auto* r = request();
    if (!r) return;
    r->donationCapacity = donationCapacity;
    // The cell's event shares its payload with the group's list; a copy of it is mended too.
    if (const auto& group = _groupService ? _groupService->currentGroup() : nullptr)
        for (auto& e : group->events)
            if (e.id == id() && e.data.get() != groupEvent_.data.get()) e.data = groupEvent_.data;
    UpdateUI();
}

void RequestDonationGroupEventView::Donate() {
    const auto* r = request();
    if (!r || !_serviceRunner || !_groupService) return;
    if (r->user() && IsCurrentUser(r->user()->id)) return;
    if (r->capacityReached()) {
        _serviceRunner->Prompt(Strings::DonationCapacityReached, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    auto* account = _accountService ? _accountService->data() : nullptr;
    if (r->donationType == Domain::Enums::GroupDonationType::Coins &&
        (!account || account->coins() < donatingCoinAmount())) {
        _serviceRunner->Prompt(Strings::InsufficientCoins, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    using Output = std::optional<Services::Models::Groups::DonateServiceOutput>;
    const std::int64_t eventId = id();
    const auto type = r->donationType;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [groups = _groupService, eventId, type](auto callback) {
            return groups->Donate(eventId, type, std::move(callback));
        },
        [self = Weak<RequestDonationGroupEventView>(this)](const ServiceResponse<Output>& response) {
            auto* view = self.Get();
            if (!view || response.isHandled) return;
            if (response.isSucceeded) {
                if (response.output) view->PutBack(response.output->donateAmount);
                return;
            }
            if (response.resultCode == ApiResultCode::PermissionNotAllowed) {
                view->_serviceRunner->Prompt(Strings::MaximumDonate, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            if (response.resultCode == ApiResultCode::Full) {
                view->PutBack(2);
                view->_serviceRunner->Prompt(Strings::DonationCapacityReached, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            ServiceRunners::RetryOrRestart(*view->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, view->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->Donate();
                                           });
        });
}

// ---- chat messages

void MessageGroupEventView::InjectServices(Platform::DI::DiContainer& container, Core::Json::IJsonService& jsonService,
                                           Services::IAccountService& accountService,
                                           Services::IGroupService& groupService,
                                           ServiceRunners::ServiceRunner& serviceRunner,
                                           Services::IMessagingService& messagingService,
                                           Applications::IApplicationService& applicationService) {
    GroupEventView::InjectServices(container, jsonService, accountService, groupService);
    _serviceRunner = &serviceRunner;
    _messagingService = &messagingService;
    _applicationService = &applicationService;
}

const GroupEvents::MessageGroupEvent* MessageGroupEventView::message() const {
    return dynamic_cast<const GroupEvents::MessageGroupEvent*>(groupEvent_.data.get());
}

bool MessageGroupEventView::CanDelete(bool own, std::optional<GroupRole> playerRole, GroupRole senderRole) {
    if (own) return true;
    return playerRole && static_cast<int>(*playerRole) < static_cast<int>(senderRole);
}

void MessageGroupEventView::Set(const GroupEventServiceOutput& event) {
    groupEvent_ = event;
    const auto* m = message();
    const auto& sender = m ? m->user() : nullptr;
    const std::int64_t senderId = sender ? sender->id : 0;
    const bool own = IsCurrentUser(senderId);
    GroupDetailsMemberServiceOutput member;
    if (const auto* known = GetUser(senderId)) {
        member = *known;
    } else if (sender) {
        member.id = sender->id;
        member.displayName = sender->displayName;
        member.avatarPartIds = sender->avatarPartIds;
        member.level = sender->level;
        member.role = sender->role;
    }
    if (own)
        if (auto* account = _accountService ? _accountService->data() : nullptr) {
            member.avatarPartIds = account->avatarPartIds();
            member.displayName = account->displayName();
            member.level = account->level();
        }
    SetMessage(member, own);
    SetCreatedDate(event.createdDate);

    const auto playerRole = _groupService ? _groupService->currentGroupUserRole() : std::nullopt;
    SetActive(deleteButton, CanDelete(own, playerRole, member.role));
    SetActive(reportButton, !own);
    Weak<MessageGroupEventView> self(this);
    delete_ = Rewire(deleteButton, [self] {
        Click();
        if (auto* view = self.Get())
            view->Confirm(Strings::DeleteMessageConfirmation, [self] {
                if (auto* v = self.Get()) v->Delete();
            });
    });
    report_ = Rewire(reportButton, [self] {
        Click();
        if (auto* view = self.Get())
            view->Confirm(Strings::ReportMessageConfirmation, [self] {
                if (auto* v = self.Get()) v->Report();
            });
    });
}

void MessageGroupEventView::Confirm(const char* question, std::function<void()> onYes) {
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>();
    if (!box) return;
    box->AddCloseHandler([onYes = std::move(onYes)](Core::Dialogs::DialogBox* d) {
        if (static_cast<WarningMessageBox*>(d)->selectedButton() == WarningMessageBox::BTN_YES && onYes) onYes();
    });
    box->Open(Strings::MessageBoxWarningTitle, question, WarningMessageBox::BTN_YES_NO_CANCEL, MessageType::Warning);
}

void MessageGroupEventView::Delete() {
    if (!_serviceRunner || !_groupService) return;
    const std::int64_t eventId = id();
    RunScreenCall<void>(
        *_serviceRunner, this, false,
        [groups = _groupService, eventId](auto callback) { return groups->DeleteMessage(eventId, std::move(callback)); },
        [self = Weak<MessageGroupEventView>(this)](const ServiceResponse<void>& r) {
            auto* view = self.Get();
            if (!view || r.isHandled) return;
            if (r.isSucceeded || r.resultCode == ApiResultCode::NotFound) return view->Dismiss();
            if (r.resultCode == ApiResultCode::PermissionNotAllowed) {
                view->_serviceRunner->Prompt(Strings::PermissionNotAllowed, RetryMode::NoRetry, MessageType::Error);
                if (view->onPermissionNotAllowed) view->onPermissionNotAllowed();
                return;
            }
            ServiceRunners::RetryOrRestart(*view->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, view->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->Delete();
                                           });
        });
}

void MessageGroupEventView::Report() {
    if (!_serviceRunner || !_groupService) return;
    const std::int64_t eventId = id();
    RunScreenCall<void>(
        *_serviceRunner, this, false,
        [groups = _groupService, eventId](auto callback) { return groups->ReportMessage(eventId, std::move(callback)); },
        [self = Weak<MessageGroupEventView>(this)](const ServiceResponse<void>& r) {
            auto* view = self.Get();
            if (!view || r.isHandled || r.isSucceeded) return;
            if (r.resultCode == ApiResultCode::NotFound) return view->Dismiss();
            if (r.resultCode == ApiResultCode::ChatAlreadyReported) {
                view->_serviceRunner->Prompt(Strings::ChatAlreadyReported, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            ServiceRunners::RetryOrRestart(*view->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, view->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->Report();
                                           });
        });
}

void MessageGroupEventView::InjectMessageWidgets(Avatars::UserInfoView* view, const GroupEventParts& parts) {
    InjectWidget(view, parts);
}

void TextMessageGroupEventView::Inject(const GroupEventParts& parts) {
    if (injected_) return;
    InjectOnce(*this, parts);
    InjectMessageWidgets(userInfoView.Get(), parts);
}

void TextMessageGroupEventView::SetMessage(const GroupDetailsMemberServiceOutput& user, bool isCurrentUser) {
    if (auto* info = userInfoView.Get()) info->Set(user.id, user.displayName, user.avatarPartIds, 0, user.level, 0);
    if (auto* t = groupRoleText.Get()) t->SetText(NameOf(user.role));
    const auto* m = message();
    SetPlain(messageText, m && _messagingService ? _messagingService->GetTextFromMessage(m->message) : std::nullopt);
    if (auto* bubble = bodyButton.Get()) bubble->color = isCurrentUser ? currentUserColor : otherUserColor;
}

void StickerMessageGroupEventView::Inject(const GroupEventParts& parts) {
    if (injected_) return;
    InjectOnce(*this, parts);
    InjectMessageWidgets(userInfoView.Get(), parts);
}

void StickerMessageGroupEventView::SetMessage(const GroupDetailsMemberServiceOutput& user, bool) {
    if (auto* info = userInfoView.Get()) info->Set(user.id, user.displayName, user.avatarPartIds, 0, user.level, 0);
    if (auto* t = groupRoleText.Get()) t->SetText(NameOf(user.role));
    const auto* m = message();
    if (auto* image = stickerImage.Get(); image && m && _messagingService) {
        std::int32_t sticker = Services::Models::Messaging::UnsupportedStickerId;
        try {
            sticker = _messagingService->GetStickerFromMessage(m->message);
        } catch (const std::exception&) {
            // A message of the other kind under a sticker template shows the placeholder.
        }
        image->sprite = _messagingService->GetSticker(sticker).sprite;
        // Without a packaged picture the tile's colour tells the stickers apart, as in the picker.
        const auto& tints = Theme::Palette::badgeTints;
        if (!image->sprite || !image->sprite->texture)
            image->color = tints[static_cast<std::size_t>(std::abs(sticker)) % tints.size()];
    }
}

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat::EventViews
