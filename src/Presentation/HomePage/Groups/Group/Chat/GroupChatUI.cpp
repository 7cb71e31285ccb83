/*
 * Runs the chat page of a group: it shows the group's events in a scrolling list and sends texts,
 * stickers and coin requests. Build makes the widgets, InjectServices hands in the services, and
 * Start then binds the buttons and the account listeners, so the three must run in that order. The
 * events themselves live in the group service's current group; the page passes the list a pointer
 * to them and asks for a reload when something changes. What the player sends goes through Send,
 * and once the server answers with an id, AppendLocal adds the event to that same collection.
 * Update and OnGUI poll what has no listener here: the scroll position, the request countdown and
 * the touch keyboard.
 */
#include "Presentation/HomePage/Groups/Group/Chat/GroupChatUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Dialogs/StickerDialogBox.h"
#include "Presentation/HomePage/Groups/Group/Chat/Scroller/GroupChatScrollController.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/HomePage/HomePageUI.h"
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

namespace Palquin::Presentation::HomePage::Groups::Group::Chat {

namespace GroupEvents = Services::Models::Groups::Events;
using Domain::Enums::GroupDonationType;
using Domain::Enums::GroupEventType;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Groups::GroupEventServiceOutput;

namespace {

// Silent when no audio player exists, so a button works without sound.
void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

}  // namespace

// Keeps plain pointers, so the services must outlive the page. The list is injected from here
// through `scroller`, which Build fills in; called before that, the list would get no services.
void GroupChatUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                                 Services::IAccountService& accountService, Services::IStartupService& startupService,
                                 Services::IMessagingService& messagingService, Platform::DI::DiContainer& container,
                                 Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _groupService = &groupService;
    _accountService = &accountService;
    _startupService = &startupService;
    _messagingService = &messagingService;
    parts_ = Platform::DI::PartInjector<Dialogs::StickerDialogBox>(container);
    _applicationService = &applicationService;
    if (auto* list = scroller.Get()) container.Inject(*list);
}

// The account and list listeners are attached once, here, and only for what is already set. An
// account service injected later would leave the page deaf to account changes.
void GroupChatUI::Start() {
    const auto bind = Platform::UI::ReplaceClickListeners;
    requestCoin_ = bind(requestCoinButton, [this] {
        RequestDonation(GroupDonationType::Coins);
        Click();
    });
    // Only raises a flag; the keyboard itself is opened and polled by OnGUI.
    message_ = bind(messageButton, [this] {
        _touchScreenKeyboardActive = true;
        Click();
    });
    sticker_ = bind(stickerButton, [this] {
        OpenStickerDialog();
        Click();
    });
    scrollDown_ = bind(scrollDownButton, [this] {
        if (auto* list = scroller.Get()) list->scrollPosition(list->scrollSize());
        Click();
    });
    if (_accountService) {
        SubscribeAccount(_accountService->data());
        // The account object can be replaced as a whole, which would leave the field listeners on
        // the old one. They are moved to the new object first, then the list is redrawn with its
        // values.
        dataChanged_ = _accountService->dataChanged.Subscribe([this](const auto&, const auto& now) {
            SubscribeAccount(now.get());
            RefreshChatListViewIfIsActive();
        });
    }
    if (auto* list = scroller.Get()) {
        list->onDismiss = [this](std::int64_t) {
            if (const auto& group = _groupService ? _groupService->currentGroup() : nullptr)
                if (auto* l = scroller.Get()) l->Reload(&group->events, true);
        };
        // A refusal suggests that the page's idea of the player's rights is out of date, so the
        // group page refreshes its details instead of the list being reloaded.
        list->onPermissionNotAllowed = [this](std::int64_t) {
            if (auto* group = links_.groupUI.Get()) group->UpdateGroupDetails();
        };
    }
}

// Moves the four field listeners to `data`. The old ones are dropped before the null check, so
// passing null is the way to unsubscribe, as OnDestroy does. Name, avatar and level appear in the
// cells and need a list refresh; the request date only affects the coin button and its timer.
void GroupChatUI::SubscribeAccount(Services::Models::Startup::AccountDetailsServiceModel* data) {
    donationDate_.Reset();
    displayName_.Reset();
    avatar_.Reset();
    level_.Reset();
    if (!data) return;
    donationDate_ = data->lastRequestDonationDateChanged.Subscribe([this](const auto&, const auto&) {
        UpdateRequestDonationTimer();
    });
    displayName_ = data->displayNameChanged.Subscribe([this](const auto&, const auto&) { RefreshChatListViewIfIsActive(); });
    avatar_ = data->avatarPartIdsChanged.Subscribe([this](const auto&, const auto&) { RefreshChatListViewIfIsActive(); });
    level_ = data->levelChanged.Subscribe([this](const auto&, const auto&) { RefreshChatListViewIfIsActive(); });
}

// The handlers capture a bare `this`, so they must be gone before the page is. The dataChanged
// listener goes first, since it is the one that could attach the field listeners again.
void GroupChatUI::OnDestroy() {
    dataChanged_.Reset();
    SubscribeAccount(nullptr);
}

// The remaining cooldown shrinks with the clock and raises no event, so the timer is recomputed on
// every update.
void GroupChatUI::Update() {
    if (auto* list = scroller.Get())
        if (auto* down = scrollDownButton.Get()) down->gameObject()->SetActive(!list->IsReachedLastView());
    UpdateRequestDonationTimer();
}

// With no current group the list keeps what it shows; RefreshChatListView instead hands it null.
void GroupChatUI::PopulateChatListView() {
    const auto& group = _groupService ? _groupService->currentGroup() : nullptr;
    if (!group) return;
    if (auto* list = scroller.Get()) list->Reload(&group->events, false);
}

// The event id is ignored: the whole list is reloaded, with the same flag as after a dismissed
// cell.
void GroupChatUI::RefreshGroupEvent(std::int64_t) {
    const auto& group = _groupService ? _groupService->currentGroup() : nullptr;
    if (!group) return;
    if (auto* list = scroller.Get()) list->Reload(&group->events, true);
}

void GroupChatUI::RefreshChatListView() {
    const auto& group = _groupService ? _groupService->currentGroup() : nullptr;
    if (auto* list = scroller.Get()) list->Reload(group ? &group->events : nullptr, false);
}

// Reloads at once only if the tab holding this group is the active root page and a group is
// loaded. Otherwise it leaves a mark for OnBringToTop, so several changes made while the tab is
// hidden, say a new name and then a new avatar, cost one reload.
void GroupChatUI::RefreshChatListViewIfIsActive() {
    auto* home = HomePageUI::instance();
    auto* group = links_.groupUI.Get();
    auto* tab = group ? group->links().groupContainerUI.Get() : nullptr;
    const bool tabShown = home && tab && home->IsActiveRootPage(*tab);
    if (tabShown && _groupService && _groupService->currentGroup()) {
        PopulateChatListView();
        return;
    }
    _pendingRefreshChatListView = true;
}

void GroupChatUI::OnBringToTop() {
    if (_pendingRefreshChatListView) PopulateChatListView();
    _pendingRefreshChatListView = false;
}

// Reloads whether or not a refresh is pending. Clearing the keyboard flag keeps OnGUI idle until
// the message button is tapped again.
void GroupChatUI::OnActivate() {
    PopulateChatListView();
    _touchScreenKeyboardActive = false;
    Show();
}

// Looked up on first use and again if the cached canvas has gone. The result can still be null, so
// callers check it.
Platform::UI::Canvas* GroupChatUI::canvas() {
    if (!canvas_) canvas_ = GetComponent<Platform::UI::Canvas>();
    return canvas_.Get();
}

void GroupChatUI::Show() {
    if (auto* c = canvas()) c->SetEnabled(true);
}

// Switches off the canvas only; the game object stays active and the subscriptions stay in place.
void GroupChatUI::Hide() {
    if (auto* c = canvas()) c->SetEnabled(false);
}

// Judges the text as it is after stripping, so one made only of stripped characters and blanks is
// refused, as is an empty one. The result is just a yes or no: the caller sends the text it
// already holds, not the stripped copy.
bool GroupChatUI::IsSendable(const std::optional<std::string>& text) {
    const auto clean = Core::Utils::StringUtils::StripSurrogatePairs(text);
    if (!clean) return false;
    return std::any_of(clean->begin(), clean->end(),
                       [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
}

// Works as a small state machine: the flag set by the message button lets the first pass open the
// keyboard, later passes poll its status, and each ending clears both the keyboard and the flag.
void GroupChatUI::OnGUI() {
    if (!_touchScreenKeyboardActive) return;
    using Keyboard = Platform::UI::TouchScreenKeyboard;
    if (!_touchScreenKeyboard)
        _touchScreenKeyboard = Keyboard::Open("", Platform::UI::TouchScreenKeyboardType::Default, true, true, false,
                                              false, "", messageLimit);
    switch (_touchScreenKeyboard->status()) {
        case Keyboard::Status::Done: {
            // The text is copied out before the keyboard object is released. Both keyboard fields
            // are cleared before sending, so a later pass cannot read Done again and send the same
            // text twice.
            const std::string text = _touchScreenKeyboard->text();
            _touchScreenKeyboard.reset();
            _touchScreenKeyboardActive = false;
            if (_messagingService && IsSendable(text)) SendMessage(_messagingService->CreateTextModel(text));
            break;
        }
        // Whatever was typed is dropped; the next tap opens an empty keyboard.
        case Keyboard::Status::Canceled:
        case Keyboard::Status::LostFocus:
            _touchScreenKeyboard.reset();
            _touchScreenKeyboardActive = false;
            break;
        case Keyboard::Status::Visible: break;
    }
}

void GroupChatUI::OpenStickerDialog() {
    auto* box = Core::Dialogs::DialogBoxManager::Get<Dialogs::StickerDialogBox>(Texts::Strings::StickerDialogBox);
    if (!box) return;
    // The box comes from the dialog manager without its services, so it is injected before it
    // opens.
    parts_.Inject(*box);
    Weak<GroupChatUI> self(this);
    // Runs on every close, chosen sticker or not; with none selected nothing is sent. The page is
    // held weakly because it may be destroyed while the dialog is open.
    box->AddCloseHandler([self](Core::Dialogs::DialogBox* d) {
        auto* chat = self.Get();
        const auto& sticker = static_cast<Dialogs::StickerDialogBox*>(d)->selectedSticker();
        if (chat && sticker && chat->_messagingService)
            chat->SendMessage(chat->_messagingService->CreateStickerModel(sticker->id));
    });
    box->Open();
}

void GroupChatUI::AppendLocal(GroupEventServiceOutput event) {
    const auto& group = _groupService ? _groupService->currentGroup() : nullptr;
    if (!group) return;
    // The hub may have delivered the event before the reply: then it is listed already.
    if (std::any_of(group->events.begin(), group->events.end(), [&](const auto& e) { return e.id == event.id; })) return;
    // Added to the service's own collection, not to a copy, so later reloads from the current
    // group still include it.
    group->events.push_back(std::move(event));
    if (auto* list = scroller.Get()) list->Reload(&group->events, false);
}

// Shared path of messages and coin requests. `start` launches the call with the callback it is
// given, `local` shows the result under the id the server assigned, and `again` repeats the whole
// request if the player chooses to retry. The page is held weakly, so a reply that arrives after
// it is destroyed is ignored.
template <class Output, class StartFn, class LocalFn>
void GroupChatUI::Send(StartFn start, LocalFn local, std::function<void()> again) {
    if (!_serviceRunner || !_groupService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, std::move(start),
        [self = Weak<GroupChatUI>(this), local = std::move(local), again = std::move(again)](
            const ServiceResponse<Output>& r) {
            auto* chat = self.Get();
            // A handled response has been dealt with already; going on would prompt the player a
            // second time.
            if (!chat || r.isHandled) return;
            if (!r.isSucceeded) {
                ServiceRunners::RetryOrRestart(
                    *chat->_serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit), r.isInternetNotReachable,
                    chat->_applicationService, again);
                return;
            }
            // A success without output carries no id, so no local event is added.
            if (r.output) local(*chat, r.output->id);
        });
}

// The message is copied into each callback, because the reply or a retry can come long after this
// call has returned.
void GroupChatUI::SendMessage(Services::Models::Messaging::MessageModel message) {
    using Output = std::optional<Services::Models::Groups::SendMessageServiceOutput>;
    Weak<GroupChatUI> self(this);
    Send<Output>(
        [groups = _groupService, message](auto callback) { return groups->SendMessage(message, std::move(callback)); },
        [message](GroupChatUI& chat, std::int64_t id) {
            // Builds the event the way the list expects it from the server, so the player's own
            // message shows without waiting for the hub. Without account data the sender has only
            // an id and a role.
            auto data = std::make_shared<GroupEvents::MessageGroupEvent>();
            data->message = message;
            auto user = std::make_shared<GroupEvents::MessageGroupUser>();
            user->id = chat._accountService->userId();
            if (auto* account = chat._accountService->data()) {
                user->displayName = account->displayName();
                user->avatarPartIds = account->avatarPartIds();
                user->level = account->level();
            }
            // An unknown role falls back to Member.
            user->role = chat._groupService->currentGroupUserRole().value_or(Domain::Enums::GroupRole::Member);
            data->user(user);
            chat.AppendLocal({ServerTime::now(), data, id, GroupEventType::Message});
        },
        [self, message] {
            if (auto* chat = self.Get()) chat->SendMessage(message);
        });
}

// Same steps as SendMessage. The cooldown is not started here: the button and timer follow the
// account's last request date, so they change only when that date does.
void GroupChatUI::RequestDonation(GroupDonationType donationType) {
    using Output = std::optional<Services::Models::Groups::RequestDonationServiceOutput>;
    Weak<GroupChatUI> self(this);
    Send<Output>(
        [groups = _groupService, donationType](auto callback) {
            return groups->RequestDonation(donationType, std::move(callback));
        },
        [donationType](GroupChatUI& chat, std::int64_t id) {
            auto data = std::make_shared<GroupEvents::RequestDonationGroupEvent>();
            data->donationCapacity = 0;
            data->donationType = donationType;
            auto user = std::make_shared<GroupEvents::RequestDonationGroupUser>();
            user->id = chat._accountService->userId();
            if (auto* account = chat._accountService->data()) user->displayName = account->displayName();
            user->role = chat._groupService->currentGroupUserRole().value_or(Domain::Enums::GroupRole::Member);
            data->user(user);
            chat.AppendLocal({ServerTime::now(), data, id, GroupEventType::RequestDonation});
        },
        [self, donationType] {
            if (auto* chat = self.Get()) chat->RequestDonation(donationType);
        });
}

// Builds the text from the right: seconds are always present, while minutes and hours are put in
// front only when above zero. For 125.5 minutes the total is 7530 seconds, giving 2 hours, 5
// minutes and 30 seconds. Fractions of a second are cut off and a negative time counts as 0.
std::string GroupChatUI::RequestTimerText(double remainingMinutes) {
    const auto totalSeconds = static_cast<std::int64_t>(std::max(0.0, remainingMinutes * 60.0));
    const std::int64_t hours = totalSeconds / 3600;  // whole hours, days included
    const std::int64_t minutes = totalSeconds / 60 % 60;
    const std::int64_t seconds = totalSeconds % 60;
    std::string text = fmt::format("{0} ثانیه", seconds);
    if (minutes > 0) text = fmt::format(" {0} دقیقه و ", minutes) + text;
    if (hours > 0) text = fmt::format(" {0} ساعت و", hours) + text;
    return text;
}

// Called on each update and when the request date changes. Without account data the widgets stay
// as they are; without an earlier request the button is free and the timer hidden.
void GroupChatUI::UpdateRequestDonationTimer() {
    auto* account = _accountService ? _accountService->data() : nullptr;
    if (!account) return;
    auto* button = requestCoinButton.Get();
    auto* container = requestTimerContainer.Get();
    const auto& last = account->lastRequestDonationDate();
    if (!last) {
        if (button) button->SetInteractable(true);
        if (container) container->SetActive(false);
        return;
    }
    const auto& gameData = _startupService ? _startupService->gameData() : nullptr;
    // Until the game data is loaded the cooldown counts as 0, so an earlier request does not block
    // the button.
    const double cooldown = gameData ? gameData->settings.requestDonationCooldownMinutes : 0;
    // Minutes as a fraction, so that the seconds can count down. With a cooldown of 480 and 450.5
    // minutes elapsed, 29.5 remain: the button is off and the timer reads 29 minutes and 30
    // seconds.
    const auto elapsed = std::chrono::duration<double, std::ratio<60>>(ServerTime::now() - *last).count();
    const double remaining = cooldown - elapsed;
    if (button) button->SetInteractable(remaining < 0);
    if (container) container->SetActive(remaining > 0);
    if (remaining > 0)
        if (auto* text = requestTimerText.Get()) text->SetText(RequestTimerText(remaining));
}

// Creates the widgets and links them to the component, but injects no services and binds no
// listeners. The list, timer and scroll button are all placed relative to `composeHeight`, so
// changing the compose bar's height moves them along with it.
GroupChatUI* GroupChatUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = GameObject::Create("GroupChatUI", parent);
    Stretch(*root);
    AddPageCanvas(*root);
    constexpr float composeHeight = Size::buttonHeight + 2 * Spacing::small;

    auto* listArea = GameObject::Create("Messages", root);
    // Ends half a banner above the compose bar, leaving a strip there for the timer.
    PlaceBetween(*listArea, 0, composeHeight + Size::bannerHeight / 2);
    auto* list = Scroller::GroupChatScrollController::Build(listArea);

    auto* timer = MakePanel("RequestTimer", root, Palette::banner, Radius::pill);
    PlaceBottom(*timer, Size::bannerHeight / 2 - Spacing::small, composeHeight + Spacing::tiny);
    timer->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* timerText = MakeLabel("Text", timer, "", FontSize::caption, Palette::onBanner,
                                Platform::UI::TextAlignment::Center);
    // Hidden until UpdateRequestDonationTimer finds time remaining.
    timer->SetActive(false);

    auto* bar = MakePanel("Compose", root, Palette::surface);
    PlaceBottom(*bar, composeHeight);
    const ButtonStyle write{Palette::secondary, Palette::onSecondary, FontSize::body, Size::buttonWidth * 0.8f,
                            Size::buttonHeight, Radius::pill};
    auto* message = MakeButton("MessageButton", bar, "پیام بنویس", write);
    // The offset is half the page width, less the margin, less half the button's width, which puts
    // the right edge one page margin from the side.
    PlaceAt(*message->gameObject(), {Size::designWidth / 2 - Spacing::page - write.width / 2, 0},
            {write.width, write.height});
    const ButtonStyle side{Palette::secondary, Palette::onSecondary, FontSize::caption, Size::buttonWidth / 3,
                           Size::buttonHeight, Radius::pill};
    auto* sticker = MakeButton("StickerButton", bar, "استیکر", side);
    PlaceAt(*sticker->gameObject(), {-Size::buttonWidth / 6 + Spacing::small, 0}, {side.width, side.height});
    auto* coins = MakeButton("RequestCoinButton", bar, "درخواست سکه",
                             ButtonStyle{Palette::accent, Palette::text, FontSize::caption, Size::buttonWidth / 3,
                                         Size::buttonHeight, Radius::pill});
    // Mirrors the message button: the width is a third of buttonWidth, so adding a sixth, its
    // half, puts the left edge one page margin from the side.
    PlaceAt(*coins->gameObject(), {-Size::designWidth / 2 + Spacing::page + Size::buttonWidth / 6, 0},
            {Size::buttonWidth / 3, Size::buttonHeight});

    auto* down = MakeButton("ScrollDownButton", root, "آخر",
                            ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::caption, Size::icon, Size::icon,
                                        Radius::pill});
    auto& d = down->gameObject()->rectTransform();
    d.anchorMin = d.anchorMax = {0, 0};
    d.anchoredPosition = {Spacing::page + Size::icon / 2, composeHeight + Size::bannerHeight / 2 + Size::icon};
    // Update shows it while the last cell is out of reach.
    down->gameObject()->SetActive(false);

    // The links below must be set before InjectServices and Start run, since both read them.
    auto* chat = root->AddComponent<GroupChatUI>();
    chat->messageButton = message;
    chat->stickerButton = sticker;
    chat->requestCoinButton = coins;
    chat->scrollDownButton = down;
    chat->requestTimerContainer = timer;
    chat->requestTimerText = timerText;
    chat->scroller = list;
    return chat;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat
