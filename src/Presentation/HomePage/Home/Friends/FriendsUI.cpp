/*
 * Runs a friends page with two tabs, the user search at index 0 and the player's friend list at
 * index 1. A tab selection is passed to the page navigation, whose showing event comes back to the
 * page and resets the search or loads the friends. Loaded users are copied into row models, and
 * the scroll controller binds them to cells; a tap travels back from the cell through the
 * controller to the list as a row model. InjectServices has to come before a load or a removal, as
 * both return silently without a runner and an account service.
 */
#include "Presentation/HomePage/Home/Friends/FriendsUI.h"

#include <string>

#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/ConfirmBox.h"
#include "Presentation/HomePage/Dialogs/UserCard.h"
#include "Presentation/HomePage/Home/Friends/SearchUsersUI.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/TabStrip.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Home::Friends {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Startup::UserServiceModel;

namespace {

// Stays silent while there is no audio player instance, so callers need no check of their own.
void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

}  // namespace

// ---- rows

void FriendItemView::Inject(const Parts& container) {
    // The flag is set even when userInfoView is null, so a view assigned after the first call
    // would not be injected.
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

// May run again on the same cell when it is bound to another row, so it replaces what an earlier
// call left behind.
void FriendItemView::Set(const FriendServiceModel& data) {
    if (userInfoView) userInfoView->Set(data.id, data.displayName, data.avatarPartIds, 0, data.level, data.score);
    if (removeButton) {
        // Clearing first leaves one handler on the button however often the cell is set. The
        // handler reads onRemoveClick at the moment of the tap, so that function can be replaced
        // without touching the button.
        removeButton->onClick.Clear();
        remove_ = removeButton->onClick.AddListener([this] {
            if (onRemoveClick) onRemoveClick(this);
        });
    }
    if (button) {
        button->onClick.Clear();
        click_ = button->onClick.AddListener([this] {
            if (onClick) onClick(this);
        });
    }
}

Platform::UI::Template FriendItemView::MakeTemplate() {
    return Platform::UI::Template("FriendItemView", [](GameObject* parent) {
        constexpr float height = 130;
        // Created inactive and switched on at the end, so the cell's buttons and user view are in
        // place before the object becomes active.
        auto* root = GameObject::Create("FriendItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        auto* cell = root->AddComponent<FriendItemView>();
        cell->button = card->AddComponent<Platform::UI::Button>();
        cell->button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        auto* user = GameObject::Create("UserInfo", card);
        PlaceAt(*user, {170, 0}, {600, height - 10});
        cell->userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
        // The remove button is a child of the card, which is a button as well; the two report
        // through separate callbacks, onRemoveClick and onClick.
        auto* removePlace = GameObject::Create("RemovePlace", card);
        PlaceAt(*removePlace, {-390, 0}, {150, 84});
        const ButtonStyle remove{Palette::secondary, Palette::onSecondary, FontSize::caption, 150, 84, Radius::pill};
        cell->removeButton = MakeButton("Remove", removePlace, "حذف", remove);
        root->SetActive(true);
        return root;
    });
}

// The handlers ask RowOf for the row when the tap comes instead of capturing the row passed in, so
// a cell reports what it stands for at that moment. If RowOf finds nothing, the tap is dropped.
void FriendListScrollController::BindCell(FriendItemView& cell, const FriendServiceModel& row) {
    cell.onClick = [this](FriendItemView* pressed) {
        auto shown = RowOf(pressed);
        if (shown && onClick) onClick(*shown);
    };
    cell.onRemoveClick = [this](FriendItemView* pressed) {
        auto shown = RowOf(pressed);
        if (shown && onRemoveClick) onRemoveClick(*shown);
    };
    cell.Set(row);
}

FriendListScrollController* FriendListScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("FriendList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    auto* controller = object->AddComponent<FriendListScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = FriendItemView::MakeTemplate();
    // Must equal the height of 130 set in FriendItemView::MakeTemplate; change the two together.
    controller->cellSize = 130;
    return controller;
}

// ---- the friend list

void FriendListUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                                  Services::IStartupService& /*startupService*/, Services::IAccountService& accountService,
                                  Applications::IApplicationService& applicationService) {
    // The services are kept as plain pointers, not owned, so they must outlive this component.
    _serviceRunner = &serviceRunner;
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox>(container);
    _accountService = &accountService;
    _applicationService = &applicationService;
    if (scrollController) container.Inject(*scrollController);
}

void FriendListUI::Start() {
    if (emptyNotice) emptyNotice->SetActive(false);
    if (!scrollController) return;
    // Opening the card needs the whole row, while a removal needs just the id, so the row is cut
    // down to it here.
    scrollController->onClick = [this](const FriendServiceModel& row) { OpenUserCard(row); };
    scrollController->onRemoveClick = [this](const FriendServiceModel& row) { PromptRemovingFriend(row.id); };
}

void FriendListUI::OnActivate() {}

// A successful load replaces the whole list. On failure the rows already shown stay as they are,
// and the retry choice calls this method again from the start.
void FriendListUI::PopulateListView() {
    if (!_serviceRunner || !_accountService) return;
    using Users = std::vector<UserServiceModel>;
    ServiceRunners::RunScreenCall<Users>(
        *_serviceRunner, this, false, [this](auto callback) { return _accountService->GetFriends(std::move(callback)); },
        [this](const ServiceResponse<Users>& r) {
            // A response marked as handled ends here, before the success test, so it neither
            // changes the rows nor opens a second prompt.
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { PopulateListView(); });
                return;
            }
            std::vector<FriendServiceModel> rows;
            // The braces fill the row model by position, so this order has to follow the model's
            // own: avatar parts, name, id, level, score.
            for (const auto& user : r.output)
                rows.push_back({user.avatar, user.displayName, user.id, user.level, user.score});
            // The emptiness test must come before the move on the next line, which gives the rows
            // away. With no friends the notice appears and SetData still gets the empty vector, so
            // old rows do not linger.
            if (emptyNotice) emptyNotice->SetActive(rows.empty());
            if (scrollController) scrollController->SetData(std::move(rows));
        });
}

void FriendListUI::OpenUserCard(const FriendServiceModel& row) {
    Play("AudioClick");
    if (!parts_) return;
    // The mask takes the add-friend bit out of the full set and leaves the other buttons, since
    // the players in this list are friends already.
    auto* card = Dialogs::OpenUserCard(parts_, row.id, row.displayName, row.avatarPartIds, row.level, row.score,
                                       Dialogs::UserDialogBox::BTN_ALL_BUTTONS & ~Dialogs::UserDialogBox::BTN_ADD_FRIEND);
    if (!card) return;
    // The card keeps these subscriptions, not the list. The handlers capture nothing, so they do
    // not depend on the list still being there.
    card->Keep(card->onAddFriendDone.Subscribe([] { Platform::Engine::Debug::Log("friend added"); }));
    card->Keep(card->onRequestFriendlyGameDone.Subscribe([] { Platform::Engine::Debug::Log("request sent"); }));
    card->Keep(card->onProfileDone.Subscribe(
        [](const Services::Models::Users::UserStatsServiceOutput&) { Platform::Engine::Debug::Log("user profile retrieved"); }));
}

void FriendListUI::PromptRemovingFriend(std::int64_t friendId) {
    Play("AudioClick");
    // The question can still be open when the list is gone, so the answer goes through a weak
    // reference and a yes then does nothing. The id is copied, so the row may change meanwhile.
    Dialogs::AskYesNo(Texts::Strings::MessageBoxWarningTitle, Texts::Strings::AreYouSure,
                      [self = Weak<FriendListUI>(this), friendId] {
                          if (auto* list = self.Get()) list->RemoveFriend(friendId);
                      });
}

// Sends the removal at once; the question to the player belongs to PromptRemovingFriend.
void FriendListUI::RemoveFriend(std::int64_t id) {
    if (!_serviceRunner || !_accountService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false, [this, id](auto callback) { return _accountService->RemoveFriend(id, std::move(callback)); },
        [this, id](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // The row goes too, so the list shows what the server now holds.
                if (scrollController) {
                    // Works on a copy and hands it back through SetData. Removing id 7 from rows
                    // 4, 7, 9 leaves 4 and 9; removing the last row turns the empty notice on. An
                    // id that is no longer listed erases nothing.
                    auto rows = scrollController->data();
                    std::erase_if(rows, [id](const FriendServiceModel& row) { return row.id == id; });
                    if (emptyNotice) emptyNotice->SetActive(rows.empty());
                    scrollController->SetData(std::move(rows));
                }
                return;
            }
            // The retry sends the same id again without repeating the yes/no question.
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this, id] { RemoveFriend(id); });
        });
}

FriendListUI* FriendListUI::Build(GameObject* parent) {
    auto* root = GameObject::Create("FriendListUI", parent);
    Stretch(*root);
    auto* list = FriendListScrollController::Build(root);
    auto* notice = MakeLabel("Empty", root, "هنوز دوستی اضافه نکردی", FontSize::body, Palette::textMuted,
                             Platform::UI::TextAlignment::Center);
    PlaceTop(*notice->gameObject(), 100, Spacing::large);
    auto* page = root->AddComponent<FriendListUI>();
    page->scrollController = list;
    page->emptyNotice = notice->gameObject();
    return page;
}

// ---- the page

bool FriendsUI::isSearchUsersUIActive() const {
    return pageNavigation && pageNavigation->activePageIndex() == SearchUsersUIIndex;
}

bool FriendsUI::isFriendListUIActive() const {
    return pageNavigation && pageNavigation->activePageIndex() == FriendListUIIndex;
}

void FriendsUI::Start() {
    if (pageNavigation)
        showing_ = pageNavigation->onPageShowing.Subscribe([this](int index) { PageNavigation_OnPageShowing(index); });
    if (tabContainer) {
        select_ = tabContainer->onSelect.Subscribe([this](bool initial, bool skipped) { TabContainer_OnSelect(initial, skipped); });
        // Comes after both subscriptions, so a selection raised while the tabs initialize already
        // reaches the page.
        if (!tabContainer->initialized()) tabContainer->Initialize();
    }
}

void FriendsUI::OnOpen(bool initial) {
    // If the tabs were initialized before the first open, the current page is refreshed by hand
    // here. Otherwise Start takes care of initializing them.
    if (initial && tabContainer && tabContainer->initialized() && pageNavigation)
        PageNavigation_OnPageShowing(pageNavigation->activePageIndex());
    gameObject()->SetActive(true);
}

void FriendsUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

void FriendsUI::TabContainer_OnSelect(bool initial, bool transitionSkipped) {
    if (!tabContainer || !pageNavigation) return;
    const int index = tabContainer->selectedIndex();
    // The tab index serves directly as the page index. With two pages 0 and 1 pass, while -1 or 2
    // leaves the current page alone. The cast keeps the comparison signed.
    if (index >= 0 && index < static_cast<int>(pageNavigation->pages.size())) pageNavigation->NavigateToPage(index);
    // The click sound is left out for the initial selection and for one that skips its transition.
    if (!initial && !transitionSkipped) Play("AudioClick");
}

// Reached from the navigation event and from OnOpen. Showing the search only resets it, while
// showing the friend list starts a request.
void FriendsUI::PageNavigation_OnPageShowing(int activePageIndex) {
    Platform::Engine::Debug::Log("FriendsUI page " + std::to_string(activePageIndex));
    if (activePageIndex == SearchUsersUIIndex && searchUsersUI) searchUsersUI->OnActivate();
    if (activePageIndex == FriendListUIIndex && friendListUI) {
        friendListUI->OnActivate();
        friendListUI->PopulateListView();
    }
}

FriendsUI* FriendsUI::Build(GameObject* parent) {
    const auto frame = Widgets::MakePageFrame(parent, "FriendsUI", "Title", "دوستان");
    auto* root = frame.root;
    auto* strip = MakePanel("Tabs", root, Color::clear());
    PlaceTop(*strip, 110, frame.top + 120);
    // Twice the page margin, one for each side: a margin of 20 would give -40.
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    // The order of the tabs must match the order of the pages given to the navigation below and
    // the two index constants: search first, friends second.
    auto* tabs = Widgets::MakeTabStrip(strip, {{"SearchTab", "جستجو"}, {"FriendListTab", "دوستان من"}});
    auto* content = MakePanel("Content", root, Color::clear());
    PlaceBetween(*content, frame.top + 250, Spacing::small);
    auto* search = SearchUsersUI::Build(content);
    auto* list = FriendListUI::Build(content);
    // Both pages start hidden, leaving it to the navigation which of them is shown.
    search->gameObject()->SetActive(false);
    list->gameObject()->SetActive(false);
    auto* navigation = content->AddComponent<Core::Views::PageNavigations::PageNavigation>(
        std::vector<GameObject*>{search->gameObject(), list->gameObject()});
    auto* page = root->AddComponent<FriendsUI>();
    page->pageNavigation = navigation;
    page->tabContainer = tabs;
    page->searchUsersUI = search;
    page->friendListUI = list;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::Friends
