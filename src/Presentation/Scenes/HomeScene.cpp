/*
 * Assembles the home scene in a single pass and returns handles to its main objects. The dialog,
 * full-screen and banner layers come first, then a shell canvas that stays inactive while its
 * pages are created, injected from the container and linked to one another. The order follows the
 * dependencies: tab pages, header, the home tab's further pages, bottom bar, video panel, event
 * page, and then the shell that ties them together. Links that point forward are gathered in
 * menuLinks and eventLinks along the way and moved into their owners once complete. Activating the
 * canvas is the last step, so components wake with their links and services in place.
 */
#include "Presentation/Scenes/HomeScene.h"

#include <array>
#include <string_view>
#include <vector>

#include "Core/Dialogs/BalloonBox.h"
#include "Platform/Share/ShareSheet.h"
#include "Core/Dialogs/DefaultDialogs.h"
#include "Presentation/Scenes/Scenes.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Page/Page.h"
#include "Core/Tutorials/TutorialManager.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/Animation/AnimatorController.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/AntiTimeCheat.h"
#include "Presentation/HomePage/BottomNavigationStateUpdater.h"
#include "Presentation/HomePage/Header/ContentBelowHeader.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Header/HeaderBuilder.h"
#include "Presentation/HomePage/BottomBar.h"
#include "Presentation/Notifications/BannerTemplate.h"
#include "Presentation/HomePage/HeaderStateUpdater.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Dialogs/DailyRewardDialog/DailyRewardDialogBox.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/HomePage/Dialogs/StickerDialogBox.h"
#include "Presentation/HomePage/Dialogs/GroupMemberDialogBox.h"
#include "Presentation/HomePage/Dialogs/GroupBadgeDialogBox.h"
#include "Presentation/HomePage/Dialogs/AddInformativeGameDialogBox.h"
#include "Presentation/HomePage/Dialogs/NewsDialogBox.h"
#include "Presentation/HomePage/Dialogs/ReviewDialogBox.h"
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"
#include "Presentation/HomePage/Groups/AccountSetting/GroupAccountSettingUI.h"
#include "Services/ILocationsService.h"
#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Services/IUsersService.h"
#include "Presentation/HomePage/Groups/Group/Chat/GroupChatUI.h"
#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Services/IGroupGameService.h"
#include "Services/IGroupService.h"
#include "Services/IMessagingService.h"
#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/HomePage/Home/League/LeagueUI.h"
#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"
#include "Presentation/HomePage/Home/Ranking/RankingUI.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingUI.h"
#include "Presentation/HomePage/Home/TopQuestionDesigners/TopQuestionDesignersUI.h"
#include "Presentation/HomePage/Home/ChangeDisplayName/ChangeDisplayNameUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendPages.h"
#include "Presentation/HomePage/Home/Inbox/InboxUI.h"
#include "Presentation/HomePage/Home/AvatarShopUI/AvatarShopUI.h"
#include "Presentation/HomePage/Dialogs/RunOutOfCoinDialogBox.h"
#include "Presentation/HomePage/Dialogs/SmallDialogs.h"
#include "Presentation/MiniGames/View/QuestionReportDialogBox.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendsAndRequestersUI.h"
#include "Presentation/HomePage/Home/Inviters/InvitersUI.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGamePages.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionUI.h"
#include "Presentation/HomePage/Home/TableSelection/TableSelectionUI.h"
#include "Presentation/HomePage/Dialogs/MatchDialogs.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/RealtimeCompetitionUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeSearchUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/Home/Video/VideoPages.h"
#include "Presentation/HomePage/Home/Event/EventLeaderboard.h"
#include "Presentation/HomePage/Home/Event/EventMissionPopup.h"
#include "Presentation/HomePage/Home/Event/EventPageUI.h"
#include "Presentation/HomePage/Settings/AccountSettingUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Statistics/StatisticsUI.h"
#include "Presentation/HomePage/Settings/SettingsUI.h"
#include "Presentation/HomePage/Shops/ShopUI.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/Notifications/NotificationManager.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GameHubBinder.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/GroupHubBinder.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Services/IDailyRewardsService.h"
#include "Services/ILevelService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Tutorials/FirstRunTutorials.h"
#include "Presentation/Animations/AssetFlyAnimation.h"
#include "Presentation/Scenes/SceneComponents.h"
#include "Presentation/Tutorials/TutorialDirector.h"

namespace Palquin::Presentation::Scenes {

using namespace Palquin::Presentation::HomePage;

using namespace Palquin::Presentation::Theme;
using Core::Views::BottomNavigations::BottomNavigation;
using Core::Views::BottomNavigations::BottomNavigationButton;
using Platform::Engine::GameObject;
using Platform::UI::CanvasGroup;

namespace {

// The root page of a tab whose own page is built elsewhere in the app: it
// stands at the bottom of the tab's stack and shows the tab's name.
class PlaceholderTabUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(PlaceholderTabUI)

protected:
    // The page opens itself on waking, so nothing in the build has to open it. The object is added
    // under the inactive shell canvas, which puts this call off until the canvas is activated at
    // the end of BuildHomeScene.
    void Awake() override { Open(nullptr); }
};

// The build loop below chooses what to put on a page by comparing its position in homeTabs with
// these index constants. Tying the constants to the table at compile time means that swapping the
// groups and settings rows, for example, fails both assertions instead of building each tab's
// content on the other's page.
static_assert(std::string_view(homeTabs[WebSocket::IHomePageUI::groupsButtonIndex].object) == "GroupsTab",
              "the group hub counts unread group messages on the groups tab's button");
// The settings branch of the build loop and the tutorial's settings button both go by this index.
static_assert(std::string_view(homeTabs[HomePageUI::settingsTabIndex].object) == "SettingsTab");

// The panel takes its name from the table's object field, the same field the assertions above and
// the statistics branch compare against. Its canvas group is in place before PageNavigation
// receives the page.
GameObject* BuildTabPage(GameObject* pages, const HomeTab& tab) {
    auto* page = MakePanel(tab.object, pages, Palette::background);
    page->AddComponent<CanvasGroup>();
    return page;
}

// The real-time pages' sounds through the app's audio player; the timers' clock has no clip here.
class PlayerSounds final : public Audio::IMiniGameAudio {
public:
    // The player is looked up on each call and not stored, because this object is linked into the
    // real-time pages before AddSceneAudio creates the scene's player, and it also outlives a
    // single scene. With no player the sound is dropped.
    void Play(const std::string& name) override {
        if (auto* player = Audio::AudioPlayer::instance()) player->Play(name);
    }
    Platform::Audio::AudioClipPtr Clip(const std::string&) const override { return nullptr; }
    std::int32_t soundEffectVolume() const override { return 1; }
};
// What the first-run tutorial points at beside the buttons its director finds itself.
Tutorials::FirstRunTargets TutorialTargets(Header::Header& header, BottomNavigation& bar,
                                           Home::GameStatus::GameStatusUI* gameStatus) {
    // Each target is looked up on its own, so one that is missing keeps its default value and the
    // others are still filled in.
    Tutorials::FirstRunTargets t;
    t.backButton = header.backButton;
    // Gives null for an index past the end of the bar or for an empty slot: with five buttons, 4
    // is looked up and 5 gives null. The lower bound is not tested, so the index must not be
    // negative.
    auto tab = [&bar](int index) -> Platform::UI::Button* {
        if (index >= static_cast<int>(bar.buttons.size()) || !bar.buttons[index]) return nullptr;
        return bar.buttons[index]->GetComponent<Platform::UI::Button>();
    };
    t.shopTabButton = tab(HomePageUI::shopTabIndex);
    t.homeTabButton = tab(HomePageUI::homeTabIndex);
    t.settingsTabButton = tab(HomePageUI::settingsTabIndex);
    // gameStatus is null when the home tab was not built, and the round list and its status button
    // are optional in turn, so each link of the chain is tested before the next one is followed.
    if (gameStatus && gameStatus->roundListUI && gameStatus->roundListUI->statusButton)
        t.statusButton = gameStatus->roundListUI->statusButton->playButtonView.button;
    // Empty card slots are skipped, so a position in categoryButtons need not match the one in
    // categoryCards: cards A, null, B give two buttons, with B's at index 1.
    if (gameStatus && gameStatus->selectGameCategoryUI)
        for (auto* card : gameStatus->selectGameCategoryUI->categoryCards)
            if (card) t.categoryButtons.push_back(card->button);
    return t;
}

}  // namespace


// Pages go through up to three steps here: Build creates the objects, Inject supplies services
// from the container, and Link passes the other pages and callbacks they use. The container also
// feeds the PartInjectors kept by callbacks that open dialogs later on. The shell is already
// active when this returns.
HomeSceneObjects BuildHomeScene(Platform::DI::DiContainer& container) {
    HomeSceneObjects scene;

    // Dialogs above everything of the scene; the shell's prompts and balloons live here.
    auto* dialogs = Scenes::MakeSceneDialogs();
    // Registration makes a box available by its template name; openCard below, for instance, asks
    // the manager for UserDialogBox::templateName. A box left out of this list could not be found
    // that way, and openCard would then return without showing anything.
    Dialogs::RegisterMatchDialogs(*dialogs);
    Dialogs::UserDialogBox::Register(*dialogs);
    Dialogs::ProfileDialogBox::Register(*dialogs);
    Dialogs::RunOutOfCoinDialogBox::Register(*dialogs);
    Dialogs::RunOutOfVideoDialogBox::Register(*dialogs);
    Dialogs::NewChallengeDialogBox::Register(*dialogs);
    MiniGames::View::QuestionReportDialogBox::Register(*dialogs);
    Dialogs::AddInformativeGameDialogBox::Register(*dialogs);
    Home::AvatarShop::AvatarDialogBox::Register(*dialogs);
    Dialogs::StickerDialogBox::Register(*dialogs);
    Dialogs::GroupMemberDialogBox::Register(*dialogs);
    Dialogs::RequestJoiningDialogBox::Register(*dialogs);
    Dialogs::GroupBadgeDialogBox::Register(*dialogs);
    Dialogs::DailyRewardDialogBox::Register(*dialogs);
    Dialogs::NewsDialogBox::Register(*dialogs);
    Dialogs::ReviewDialogBox::Register(*dialogs);
    Home::Event::EventMissionPopup::Register(*dialogs);
    Home::Event::EventInfoPopup::Register(*dialogs);
    Home::Event::EventLeaderboard::Register(*dialogs);
    // Has to be set before BuildHeader below, which takes the dialog canvas along with the shell's
    // own.
    scene.dialogCanvas = dialogs->gameObject();
    Scenes::AddEventSystem();

    // The video panel's full-screen picture, over the shell and under the banners.
    Scenes::MakeLayerCanvas("FullScreenCanvas", 40);

    // Banners between the shell and the dialogs.
    scene.bannerCanvas = Scenes::MakeLayerCanvas("BannerCanvas", 50);
    // Kept for the shell's links further down, where it becomes the notification manager.
    auto* banners = Notifications::BuildBanners(scene.bannerCanvas);

    // The shell is built inactive and woken at the end, so every component's
    // first activation sees the links passed here.
    auto* canvas = MakeCanvas("HomeCanvas");
    canvas->SetActive(false);
    scene.canvas = canvas;
    MakePanel("Background", canvas, Palette::background);

    auto* pages = MakePanel("Pages", canvas, Color::clear());
    std::vector<GameObject*> tabPages;
    // One page is made for each table row, in table order, before any of them is filled. So
    // tabPages[i] belongs to homeTabs[i], and the tab index constants are good for both.
    for (const auto& tab : homeTabs) tabPages.push_back(BuildTabPage(pages, tab));
    // A player's row on the ranking pages and in the game history opens that player's card.
    const Home::League::OpenUserDialogBox openCard =
        [cards = Platform::DI::PartInjector<Dialogs::UserDialogBox>(container)](
            const std::string& title, std::int64_t userId, const std::optional<std::string>& name,
                     const std::optional<std::string>& avatar, std::int32_t level, std::int32_t score,
                     std::int32_t flags) {
            // The box is fetched at the time of the tap, not while the scene is being built, and
            // gets its services before Open runs. If the manager has no such box, the tap does
            // nothing.
            auto* card =
                Core::Dialogs::DialogBoxManager::Get<Dialogs::UserDialogBox>(Dialogs::UserDialogBox::templateName);
            if (!card) return;
            cards.Inject(*card);
            card->Open(title, userId, name, avatar, level, score, flags);
        };
    // These pointers stay null until the loop reaches the tab that creates the page. The sections
    // after the loop test them and skip the work for a tab that is not in the table.
    HomeUI* homeUI = nullptr;
    Home::GameMenu::GameMenuUI* gameMenu = nullptr;
    Home::GameMenu::GameMenuUI::Links menuLinks;  // passed once every page it opens is built
    Home::GameStatus::GameStatusUI* gameStatus = nullptr;
    Home::TableSelection::TableSelectionUI* tableSelection = nullptr;
    Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI* realtimeLobby = nullptr;
    Home::ChangeDisplayName::ChangeDisplayNameUI* rename = nullptr;
    Groups::GroupContainerUI* groups = nullptr;
    Statistics::StatisticsUI* statistics = nullptr;
    Home::Video::VideoPages videoPages;
    HomePage::Settings::SettingsUI* settingsUI = nullptr;
    Home::Event::EventPageUI* eventPage = nullptr;
    // Filled in two places, first with the home tab's pages and later with the video panel and the
    // account settings page, because those pieces come into being at different points of the
    // build.
    Home::Event::EventPageUI::Links eventLinks;
    // With the tabs in the order shop, statistics, home, settings, groups, i = 0 takes the shop
    // branch, 1 statistics, 2 home, 3 settings and 4 groups. The final else serves a row that none
    // of these conditions matches.
    for (std::size_t i = 0; i < homeTabs.size(); ++i) {
        auto* page = tabPages[i];
        if (static_cast<int>(i) == HomePageUI::homeTabIndex) {
            homeUI = page->AddComponent<HomeUI>();
            gameMenu = Home::GameMenu::GameMenuUI::Build(page);
            gameStatus = Home::GameStatus::GameStatusUI::Build(page);
            // Takes the game status page as a link, so that page has to be built first.
            tableSelection = Home::TableSelection::TableSelectionUI::Build(page, {.gameStatusUI = gameStatus});
            rename = Home::ChangeDisplayName::ChangeDisplayNameUI::Build(page);
            menuLinks.changeDisplayNameUI = rename;
            menuLinks.gameStatusPage = gameStatus;
            menuLinks.tableSelectionUI = tableSelection;
            homeUI->Link({.gameMenuUI = gameMenu});
            realtimeLobby = Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI::Build(page);
            menuLinks.realtimeMiniGameChallengeTypePage = realtimeLobby;
        } else if (static_cast<int>(i) == WebSocket::IHomePageUI::groupsButtonIndex) {
            groups = Groups::GroupContainerUI::Build(page);
        } else if (std::string_view(homeTabs[i].object) == "StatisticsTab") {
            // This tab is recognised by its object name and not by an index constant, so the
            // branch follows the row if it moves within the table, but it stops matching if the
            // object is renamed.
            statistics = Statistics::StatisticsUI::Build(page, {.openUserDialogBox = openCard});
        } else if (static_cast<int>(i) == HomePageUI::settingsTabIndex) {
            settingsUI = HomePage::Settings::SettingsUI::Build(page);
            container.Inject(*settingsUI);  // and the pages of its buttons
        } else if (static_cast<int>(i) == HomePageUI::shopTabIndex) {
            auto* shop = Shops::ShopUI::Build(page);
            container.Inject(*shop);
            container.Inject(*shop->scrollDataProvider);
        } else {
            MakeLabel("Title", page, homeTabs[i].caption, Styles::titleText)
                ->SetAlignment(Platform::UI::TextAlignment::Center);
            page->AddComponent<PlaceholderTabUI>();
        }
    }
    // The pages are passed in table order, which makes a page's position here equal to its tab
    // index.
    auto* navigation = pages->AddComponent<Core::Views::PageNavigations::PageNavigation>(tabPages);

    // Built after the pages panel, onto which ContentBelowHeader is put with the header as its
    // link, and before the Link calls below that need the address of the header's help event.
    auto* header = Header::BuildHeader(canvas, scene.dialogCanvas);
    Header::ContentBelowHeader::Build(pages, {.header = header});
    container.Inject(*header);
    // The header's help button and balloon, for the pages that explain themselves there.
    const auto openHelpBalloon = [header = Platform::Engine::Weak<Header::Header>(header)](const std::string& title,
                                                                                            const std::string& message) {
        // The pages keep copies of this callback, so it holds the header weakly: once the header
        // is gone, a request for help does nothing instead of reaching a destroyed object.
        if (auto* h = header.Get()) h->OpenHelpBalloonBox(title, message);
    };
    // A chat's sticker button opens the picker; its pick is sent as a sticker message.
    const auto openStickerPicker = [pickers = Platform::DI::PartInjector<Dialogs::StickerDialogBox>(container)](
                                       std::function<void(std::optional<std::int32_t>)> done) {
        Dialogs::StickerDialogBox::OpenPicker(pickers, std::move(done));
    };
    // Both pointers are set in the home tab's branch of the loop, and so are tableSelection and
    // rename, which is why those two are used in this block without a test of their own.
    if (gameMenu && gameStatus) {
        // This passes the address of the header's event, not a copy of it, so the header must live
        // at least as long as the game status page. Both sit under the same canvas.
        gameStatus->Link({.helpButtonClick = &header->onHelpButtonClick,
                          .openHelpBalloon = openHelpBalloon,
                          .openStickerDialog = openStickerPicker});
        container.Inject(*gameMenu);
        container.Inject(*gameStatus);
        container.Inject(*tableSelection);
        // The pages built in this block are children of the home tab, next to the game list that
        // opens them.
        auto* homeTab = tabPages[static_cast<std::size_t>(HomePageUI::homeTabIndex)];
        // The header's back button is no way out of a record game being played.
        const auto recordGames = Home::RecordGame::RecordGamePages::Build(
            homeTab, container,
            {.backButtonUI = header->backButton ? header->backButton->gameObject() : nullptr,
             .openUserDialogBox = openCard});
        menuLinks.recordGameSubjectSelectionUI = recordGames.subjects;
        auto* league = Home::League::LeagueUI::Build(homeTab, {.openUserDialogBox = openCard});
        container.Inject(*league);
        menuLinks.leagueUI = league;
        auto* avatarShop = Home::AvatarShop::AvatarShopUI::Build(homeTab);
        container.Inject(*avatarShop);
        menuLinks.avatarShopUI = avatarShop;
        auto* inbox = Home::Inbox::InboxUI::Build(homeTab);
        menuLinks.inboxUI = inbox;
        // The caller supplies the messages, and this callback hands them to the inbox's scroller.
        // The weak handle turns a call made after the page is gone into a no-op.
        menuLinks.showInbox = [inbox = Platform::Engine::Weak<Home::Inbox::InboxUI>(inbox)](
                                  const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages) {
            if (auto* page = inbox.Get()) page->ReloadScroller(messages);
        };
        const auto friendPages = Home::FriendsAndRequesters::FriendPages::Build(homeTab, container);
        menuLinks.friendsAndRequesters = friendPages.friendsAndRequesters;
        menuLinks.invitersUI = friendPages.inviters;
        auto* ranking = Home::Ranking::RankingUI::Build(homeTab, {.openUserDialogBox = openCard});
        container.Inject(*ranking);
        menuLinks.rankingUI = ranking;
        auto* designers =
            Home::TopQuestionDesigners::TopQuestionDesignersUI::Build(homeTab, {.openUserDialogBox = openCard});
        container.Inject(*designers);
        menuLinks.topQuestionDesignersUI = designers;
        videoPages = Home::Video::VideoPages::Build(homeTab);
        // A braced list in a range-for needs a single element type, so the pointers are cast to
        // their common base; pointers to different page classes would not compile. As a result
        // Inject sees each page as a VideoPageBase.
        for (Home::Video::VideoPageBase* page :
             {static_cast<Home::Video::VideoPageBase*>(videoPages.categories),
              static_cast<Home::Video::VideoPageBase*>(videoPages.subCategories),
              static_cast<Home::Video::VideoPageBase*>(videoPages.videos)})
            container.Inject(*page);
        menuLinks.videoUICategorySelection = videoPages.categories;
        // friendPages and recordGames are local to this block, while the event page is built only
        // after the video panel exists, so the pages it needs from here are stored now.
        eventLinks.invitersUI = Platform::Engine::Weak<Core::Page::Page>(friendPages.inviters);
        eventLinks.readyRecordGameUI = Platform::Engine::Weak<Home::RecordGame::ReadyRecordGameUI>(recordGames.start);
        eventLinks.gameMenuUI = Platform::Engine::Weak<Home::GameMenu::GameMenuUI>(gameMenu);
        container.Inject(*rename);
    }
    if (gameMenu && realtimeLobby) {
        // Static because the lobby is given its address and goes on using it after this function
        // has returned. The object has no state of its own, so repeated builds of the scene can
        // share it.
        static PlayerSounds sounds;
        realtimeLobby->Link(
            {.helpButtonClick = &header->onHelpButtonClick, .openHelpBalloon = openHelpBalloon, .audio = &sounds});
        menuLinks.showRealtimeTables =
            [lobby = Platform::Engine::Weak<Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI>(
                 realtimeLobby)](const Services::IRealtimeInformativeGameService::Tables& tables) {
                if (auto* page = lobby.Get()) {
                    // The data goes in before the redraw; in the opposite order UpdateUI would
                    // draw from the tables of the previous call.
                    page->SetData(tables);
                    page->UpdateUI();
                }
            };
        container.Inject(*realtimeLobby);  // and the match, wait and reward pages beside it
    }
    // The container page and its group page are the minimum for this block. The pages nested in
    // them are tested one by one, so a missing one is passed over and the rest still get their
    // services.
    if (groups && groups->groupUI) {
        container.Inject(*groups);
        container.Inject(*groups->groupUI);
        if (auto* info = groups->groupUI->groupInfoView.Get()) container.Inject(*info);
        if (auto* chat = groups->groupUI->groupChatUI.Get()) container.Inject(*chat);
        if (auto* search = groups->groupUI->searchGroupUI.Get()) container.Inject(*search);
        if (groups->browseGroupUI) container.Inject(*groups->browseGroupUI);  // and its editor tab and search panel
        if (groups->groupProfileUI) container.Inject(*groups->groupProfileUI);
        if (groups->groupEditorUI) container.Inject(*groups->groupEditorUI);
        if (groups->accountSettingUI) container.Inject(*groups->accountSettingUI);
        if (groups->groupUI->groupGameUI) container.Inject(*groups->groupUI->groupGameUI);  // and its board and history
    }
    if (statistics) container.Inject(*statistics);
    // The buttons are expected in the order of homeTabs, since TutorialTargets picks them out by
    // the same tab indexes.
    auto* bar = BuildBottomBar(canvas);
    // The one video panel, over the shell, shared by whatever plays a video.
    auto* videoPanel = Home::Video::OrlixVideoPlayer::Build(canvas);
    // videoPages is filled only in the home tab block above, so its videos page is null if that
    // block was skipped.
    if (videoPages.videos) videoPages.videos->Link({.videoPlayer = videoPanel});
    if (settingsUI) settingsUI->Link({.videoPlayer = videoPanel});
    if (gameMenu) {
        // The event page lies over the home tab's other pages; it plays in the shared panel.
        eventLinks.videoPlayer = Platform::Engine::Weak<Home::Video::OrlixVideoPlayer>(videoPanel);
        // The true argument includes inactive objects in the search. It is needed because the
        // whole shell is still inactive at this point, and a search among active objects alone
        // would find no page.
        if (settingsUI)
            eventLinks.accountSettingUI = Platform::Engine::Weak<HomePage::Settings::AccountSettingUI>(
                settingsUI->GetComponentInChildren<HomePage::Settings::AccountSettingUI>(true));
        auto* homeTab = tabPages[static_cast<std::size_t>(HomePageUI::homeTabIndex)];
        // eventLinks is moved into the page here, so anything added to it has to be written above
        // this line, and it must not be read afterwards.
        eventPage = Home::Event::EventPageUI::Build(homeTab, std::move(eventLinks));
        container.Inject(*eventPage);
        menuLinks.eventPageUI = eventPage;
    }
    // The shell over every tab page and shared piece above.
    HomePageUI::Links shellLinks{
        .bottomNavigation = bar,
        .header = header,
        .homeUI = homeUI,
        .pageNavigation = navigation,
        .groupContainerUI = groups,
        .settingsUI = settingsUI,
        .notificationManager = banners,
        .playSound =
            [](const std::string& sound) {
                // Looked up when the sound is played because the scene's audio player does not
                // exist yet at this point of the build.
                if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
            },
        .playBackgroundMusic =
            [] {
                if (auto* player = Audio::AudioPlayer::instance()) player->PlayAudioBackgroundMusic();
            },
    };
    // Without a lobby these two links keep their defaults; its competition and search pages are
    // created along with it.
    if (realtimeLobby) {
        shellLinks.realtimeCompetitionUI = realtimeLobby->competitionUI;
        shellLinks.realtimeInformativeChallengeSearchPage = realtimeLobby->searchUI;
    }
    // Inert only while a step of the chain is on screen: between its steps (the
    // whole first match, a chat opened on the way) the back key works as the
    // header's back button does, and a chain whose last step cannot be reached
    // never takes the key away for good.
    shellLinks.tutorialPlaying = [] {
        // This runs afresh on each query and answers true only if the director is playing, a
        // current step exists and that step is Running. For example, a director that is playing
        // while the manager has no current step gives false. Either singleton may be absent, which
        // also gives false.
        auto* director = Tutorials::TutorialDirector::instance();
        auto* steps = Core::Tutorials::TutorialManager::instance();
        auto* step = steps ? steps->currentTutorial() : nullptr;
        return director && director->isPlaying() && step && step->status() == Core::Tutorials::TutorialStatus::Running;
    };
    // The shell comes after the pages it links to, and shellLinks is moved into it, so a new link
    // must be set before this line.
    auto* home = HomePageUI::Build(canvas, std::move(shellLinks));
    // The shell and the groups container refer to each other, so one side has to wait: the shell
    // received the container through its links, and the container learns of the shell only now
    // that it exists.
    if (groups) groups->Link({.homePageUI = home});
    // The game list opens every page above, the event page among them, and the shell's coin shop.
    menuLinks.openCoinShop = [home = Platform::Engine::Weak<HomePageUI>(home)] {
        if (auto* shell = home.Get()) shell->OpenShopUI(ShopGroupType::Coin);
    };
    // The links are complete only at this point, as the event page and the coin shop callback are
    // the last to be set. They are moved, so menuLinks must not be used again below.
    if (gameMenu) gameMenu->Link(std::move(menuLinks));
    container.Inject(*home);
    // TutorialTargets reads button pointers out of the header, the bar and the game status page at
    // once, so all of these must already be built. The header and the bar are dereferenced without
    // a test, while gameStatus may be null.
    container.Inject(*Tutorials::BuildFirstRunTutorials(canvas, TutorialTargets(*header, *bar, gameStatus)));
    // Takes the icon inside the header's coins button, or null if the header has no such button or
    // the button has no icon.
    container.Inject(*Animations::BuildCoinFly(
        canvas, header->coinsButton && header->coinsButton->iconImage ? header->coinsButton->iconImage->gameObject() : nullptr));
    // Runs before the canvas is activated, so the player object is there by the time the shell's
    // components wake. The returned pointer is not needed, since the sound callbacks find the
    // player through instance().
    Scenes::AddSceneAudio(container);
    canvas->AddComponent<BottomNavigationStateUpdater>();
    canvas->AddComponent<HeaderStateUpdater>();
    // Injected while the canvas is still inactive, so its services are set before it first wakes.
    container.Inject(*canvas->AddComponent<AntiTimeCheat>());
    scene.homePage = home;

    // Wakes the whole shell at once. Moved further up, this would let components wake before the
    // remaining links and services were set, and pages such as PlaceholderTabUI open themselves as
    // soon as they wake.
    canvas->SetActive(true);
    return scene;
}

}  // namespace Palquin::Presentation::Scenes
