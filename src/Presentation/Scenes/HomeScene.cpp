#include "Presentation/Scenes/HomeScene.h"

#include <array>
#include <string_view>
#include <vector>

#include "Core/Dialogs/BalloonBox.h"
#include "Platform/Share/ShareSheet.h"
#include "Core/Dialogs/DefaultDialogs.h"
#include "Presentation/Scenes/Scenes.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Core/Page/Page.h"
#include "Core/Tutorials/TutorialManager.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButtonMotion.h"
#include "Core/Views/Counter.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/AnimatorController.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/AntiTimeCheat.h"
#include "Presentation/HomePage/BottomNavigationStateUpdater.h"
#include "Presentation/HomePage/Header/ContentBelowHeader.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Header/HeaderMotion.h"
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
#include "Presentation/HomePage/Statistics/StatisticsUI.h"
#include "Presentation/HomePage/Settings/SettingsUI.h"
#include "Presentation/HomePage/Shops/ShopUI.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/Notifications/Notification.h"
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
    void Awake() override { Open(nullptr); }
};

struct Tab {
    const char* object;
    const char* caption;
};
// In bottom-button order; the home tab is index 2.
constexpr std::array<Tab, 5> tabs{{{"ShopTab", "فروشگاه"},
                                   {"StatisticsTab", "آمار"},
                                   {"HomeTab", "خانه"},
                                   {"SettingsTab", "تنظیمات"},
                                   {"GroupsTab", "گروه"}}};

static_assert(std::string_view(tabs[WebSocket::IHomePageUI::groupsButtonIndex].object) == "GroupsTab",
              "the group hub counts unread group messages on the groups tab's button");
static_assert(std::string_view(tabs[HomePageUI::settingsTabIndex].object) == "SettingsTab");

// A right-to-left box: `index` counted from the right edge, `count` boxes across the parent.
void PlaceColumn(GameObject& object, int index, int count) {
    auto& rt = object.rectTransform();
    const float width = 1.0f / static_cast<float>(count);
    rt.anchorMin = {1.0f - width * static_cast<float>(index + 1), 0};
    rt.anchorMax = {1.0f - width * static_cast<float>(index), 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
}

// A box of `size` at the parent's left or right edge, centred vertically.
void PlaceSide(GameObject& object, bool right, float size, float offset, float height) {
    auto& rt = object.rectTransform();
    rt.anchorMin = {right ? 1.0f : 0.0f, 0.5f};
    rt.anchorMax = rt.anchorMin;
    rt.pivot = {right ? 1.0f : 0.0f, 0.5f};
    rt.anchoredPosition = {right ? -offset : offset, 0};
    rt.sizeDelta = {size, height};
}

GameObject* BuildTabPage(GameObject* pages, const Tab& tab) {
    auto* page = MakePanel(tab.object, pages, Palette::background);
    page->AddComponent<CanvasGroup>();
    return page;
}

Header::Header* BuildHeader(GameObject* canvas, GameObject* dialogCanvas) {
    auto* object = MakePanel("Header", canvas, Styles::header.background);
    PlaceTop(*object, Styles::header.height);
    auto* group = object->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* header = object->AddComponent<Header::Header>();
    header->canvasGroup = group;
    auto* motion = object->AddComponent<Header::TweenHeaderMotion>();
    motion->shownSize = {0, Styles::header.height};
    motion->hiddenSize = {0, 0};

    // Back at the reading start (right), help beside it; coins at the far left, experience between.
    auto* back = MakeButton("Back", object, "بازگشت", Styles::secondaryButton);
    const float backWidth = Size::buttonWidth / 3;
    PlaceSide(*back->gameObject(), true, backWidth, Spacing::page, Size::icon);
    header->backButton = back;

    auto* help = MakeButton("Help", object, "؟", Styles::secondaryButton);
    PlaceSide(*help->gameObject(), true, Size::icon, Spacing::page + backWidth + Spacing::small, Size::icon);
    header->helpButton = help;

    // Coins: the amount with its icon, and the "add" button at its left.
    auto* coinsObject = MakePanel("Coins", object, Color::clear());
    const float amountWidth = Size::buttonWidth / 2;
    PlaceSide(*coinsObject, false, amountWidth + Size::icon + Spacing::small, Spacing::page, Size::icon);
    auto* coins = coinsObject->AddComponent<Header::HeaderButton>();
    coins->button = MakeButton("Amount", coinsObject, "", Styles::secondaryButton);
    PlaceSide(*coins->button->gameObject(), true, amountWidth, 0, Size::icon);
    coins->amountText = MakeLabel("Value", coins->button->gameObject(), "0", FontSize::button, Palette::onSecondary,
                                  Platform::UI::TextAlignment::Center);
    auto* icon = MakePanel("Icon", coins->button->gameObject(), Palette::accent, Radius::pill);
    PlaceSide(*icon, true, Size::icon / 2, Spacing::small, Size::icon / 2);
    coins->iconImage = icon->GetComponent<Platform::UI::Image>();
    coins->addButton = MakeButton("Add", coinsObject, "خرید", Styles::primaryButton);
    PlaceSide(*coins->addButton->gameObject(), false, Size::icon, 0, Size::icon);
    header->coinsButton = coins;

    // Experience: a bar with the level number on it, between coins and help.
    auto* xpObject = MakePanel("XP", object, Palette::secondary, Radius::pill);
    PlaceSide(*xpObject, false, Size::buttonWidth / 2,
              Spacing::page + Size::buttonWidth / 2 + Size::icon + Spacing::small + Spacing::medium, Size::icon / 2);
    auto* fill = MakePanel("Fill", xpObject, Palette::accent, Radius::pill);
    auto* bar = xpObject->AddComponent<Core::Dialogs::ProgressBar::ProgressBar>();
    bar->autoInitialize = false;
    bar->fill = fill;
    bar->fillMode = Core::Dialogs::ProgressBar::FillMode::TransformRect;
    bar->transformRectFiller.fillDirection = Core::Dialogs::ProgressBar::FillDirection::RightToLeft;
    header->xpButton = bar;
    header->levelText = MakeLabel("Level", xpObject, "", FontSize::caption, Palette::onSecondary,
                                  Platform::UI::TextAlignment::Center);

    auto balloon = [dialogCanvas](const char* name) {
        auto* b = Core::Dialogs::DefaultDialogs::BuildBalloonBox(dialogCanvas);
        b->SetName(name);
        return b->GetComponent<Core::Dialogs::BalloonBox>();
    };
    header->coinsBalloonBox = balloon("CoinsBalloon");
    header->helpBalloonBox = balloon("HelpBalloon");
    return header;
}

BottomNavigation* BuildBottomBar(GameObject* canvas) {
    auto* object = MakePanel("BottomBar", canvas, Palette::bottomBar);
    PlaceBottom(*object, Size::bottomBarHeight);
    auto* group = object->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    std::vector<BottomNavigationButton*> buttons;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* slot = MakePanel(std::string(tabs[i].object) + "Button", object, Color::clear());
        PlaceColumn(*slot, static_cast<int>(i), static_cast<int>(tabs.size()));
        auto* highlight = MakePanel("Highlight", slot, Palette::secondary, Radius::medium);
        Stretch(*highlight, Spacing::small);
        // The bar's motions fade the highlight in and out; it starts as the first selection wants it.
        auto* highlightImage = highlight->GetComponent<Platform::UI::Image>();
        highlightImage->color.a = static_cast<int>(i) == HomePageUI::homeTabIndex ? 1.0f : 0.0f;
        auto* button = slot->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(highlight->GetComponent<Platform::UI::Image>());
        auto* idle = MakeLabel("Icon", slot, tabs[i].caption, FontSize::body, Palette::tabIdle,
                               Platform::UI::TextAlignment::Center);
        auto* active = MakeLabel("ActiveIcon", slot, tabs[i].caption, FontSize::body, Palette::primary,
                                 Platform::UI::TextAlignment::Center);
        active->style.fontStyle = Platform::UI::FontStyleBold;

        auto* badge = MakePanel("Badge", slot, Palette::danger, Radius::pill);
        PlaceTop(*badge, Size::icon / 2, Spacing::tiny);
        auto& rt = badge->rectTransform();
        rt.anchorMin = {0.5f, 1};
        rt.anchorMax = {0.5f, 1};
        rt.anchoredPosition = {Size::icon / 2, -Spacing::tiny};
        rt.sizeDelta = {Size::icon / 2, Size::icon / 2};
        auto* counter = badge->AddComponent<Core::Views::Counter>();
        counter->valueText = MakeLabel("Value", badge, "", FontSize::caption, Palette::onPrimary,
                                       Platform::UI::TextAlignment::Center);
        badge->SetActive(false);

        auto* b = slot->AddComponent<BottomNavigationButton>();
        b->icon = idle;
        b->activeIcon = active;
        b->background = highlight->GetComponent<Platform::UI::Image>();
        b->unreadCounter = counter;
        slot->AddComponent<Core::Views::BottomNavigations::Buttons::TweenBottomPageNavigationButtonMotion>();
        buttons.push_back(b);
    }
    auto* bar = object->AddComponent<BottomNavigation>(buttons, group, buttons[HomePageUI::homeTabIndex],
                                                       /*autoInitialize=*/false);
    return bar;
}

// The banners' clips: slide in, stay, slide out; the clips' ends tell the banner.
std::shared_ptr<const Platform::Animation::AnimatorController> BannerController() {
    static const auto controller = [] {
        auto c = std::make_shared<Platform::Animation::AnimatorController>();
        c->AddClip({"Show", 0.3f, false, {{0.3f, "OnAnimationEvent_Show"}}});
        c->AddClip({"Hide", 0.3f, false, {{0.3f, "OnAnimationEvent_Hide"}}});
        c->AddState("Hidden").AddState("Show", "Show").AddState("Shown").AddState("Hide", "Hide").AddState("Gone");
        c->AddTrigger("Show").AddTrigger("Hide");
        c->AddTransition("Hidden", "Show").If("Show");
        c->AddTransition("Show", "Shown").ExitTime(1.0f);
        c->AddTransition("", "Hide").If("Hide");
        c->AddTransition("Hide", "Gone").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// A banner across the top of the screen, below the header: a coloured strip with one line of text.
Platform::UI::Template BannerTemplate(const char* name, Color color) {
    return Platform::UI::Template(name, [name, color](GameObject* parent) {
        auto* banner = MakePanel(name, parent, color, Radius::medium);
        PlaceTop(*banner, Size::bannerHeight, Styles::header.height + Spacing::small);
        auto& rt = banner->rectTransform();
        rt.sizeDelta.x = -2 * Spacing::page;
        banner->AddComponent<CanvasGroup>()->alpha = 0;
        auto* notification = banner->AddComponent<Notifications::Notification>();
        notification->backgroundImage = banner->GetComponent<Platform::UI::Image>();
        notification->messageText = MakeLabel("Message", banner, "", FontSize::body, Palette::onBanner,
                                              Platform::UI::TextAlignment::Center);
        auto* animator = banner->AddComponent<Platform::Animation::Animator>();
        animator->SetController(BannerController());
        notification->animator = animator;
        return banner;
    });
}

// The real-time pages' sounds through the app's audio player; the timers' clock has no clip here.
class PlayerSounds final : public Audio::IMiniGameAudio {
public:
    void Play(const std::string& name) override {
        if (auto* player = Audio::AudioPlayer::instance()) player->Play(name);
    }
    Platform::Audio::AudioClipPtr Clip(const std::string&) const override { return nullptr; }
    std::int32_t soundEffectVolume() const override { return 1; }
};
// Coins of a gain spring out in the middle of the screen and fly into the header's coin icon.
Animations::GainCoinAnimation* BuildCoinFly(GameObject* canvas, Header::Header& header) {
    auto* object = MakePanel("CoinFly", canvas, Color::clear());
    auto& rt = object->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {Size::icon, Size::icon};
    auto* fly = object->AddComponent<Animations::GainCoinAnimation>();
    fly->objectToSpawn = Platform::UI::Template("Coin", [](GameObject* parent) {
        auto* coin = MakePanel("Coin", parent, Palette::accent, Radius::pill);
        auto& c = coin->rectTransform();
        c.anchorMin = c.anchorMax = {0.5f, 0.5f};
        c.sizeDelta = {Size::icon / 2, Size::icon / 2};
        coin->GetComponent<Platform::UI::Image>()->raycastTarget = false;
        return coin;
    });
    if (header.coinsButton && header.coinsButton->iconImage) fly->destination = header.coinsButton->iconImage->gameObject();
    return fly;
}

// What the first-run tutorial points at beside the buttons its director finds itself.
Tutorials::FirstRunTargets TutorialTargets(Header::Header& header, BottomNavigation& bar,
                                           Home::GameStatus::GameStatusUI* gameStatus) {
    Tutorials::FirstRunTargets t;
    t.backButton = header.backButton;
    auto tab = [&bar](int index) -> Platform::UI::Button* {
        if (index >= static_cast<int>(bar.buttons.size()) || !bar.buttons[index]) return nullptr;
        return bar.buttons[index]->GetComponent<Platform::UI::Button>();
    };
    t.shopTabButton = tab(HomePageUI::shopTabIndex);
    t.homeTabButton = tab(HomePageUI::homeTabIndex);
    t.settingsTabButton = tab(HomePageUI::settingsTabIndex);
    if (gameStatus && gameStatus->roundListUI && gameStatus->roundListUI->statusButton)
        t.statusButton = gameStatus->roundListUI->statusButton->playButtonView.button;
    if (gameStatus && gameStatus->selectGameCategoryUI)
        for (auto* card : gameStatus->selectGameCategoryUI->categoryCards)
            if (card) t.categoryButtons.push_back(card->button);
    return t;
}

}  // namespace


HomeSceneObjects BuildHomeScene(Platform::DI::DiContainer& container) {
    HomeSceneObjects scene;

    // Dialogs above everything of the scene; the shell's prompts and balloons live here.
    auto* dialogs = Scenes::MakeSceneDialogs();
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
    scene.dialogCanvas = dialogs->gameObject();
    Scenes::AddEventSystem();

    // Banners between the shell and the dialogs.
    scene.bannerCanvas = MakeCanvas("BannerCanvas");
    auto* bannerCanvas = scene.bannerCanvas->GetComponent<Platform::UI::Canvas>();
    bannerCanvas->overrideSorting = true;
    bannerCanvas->sortingOrder = 50;
    auto* banners = scene.bannerCanvas->AddComponent<Notifications::NotificationManager>();
    banners->canvas = scene.bannerCanvas;
    banners->greenNotification = BannerTemplate("GreenNotification", Palette::success);
    banners->redNotification = BannerTemplate("RedNotification", Palette::danger);

    // The shell is built inactive and woken at the end, so every component's
    // first activation sees the fields set here.
    auto* canvas = MakeCanvas("HomeCanvas");
    canvas->SetActive(false);
    scene.canvas = canvas;
    MakePanel("Background", canvas, Palette::background);

    auto* pages = MakePanel("Pages", canvas, Color::clear());
    std::vector<GameObject*> tabPages;
    for (const auto& tab : tabs) tabPages.push_back(BuildTabPage(pages, tab));
    HomeUI* homeUI = nullptr;
    Home::GameMenu::GameMenuUI* gameMenu = nullptr;
    Home::GameStatus::GameStatusUI* gameStatus = nullptr;
    Home::TableSelection::TableSelectionUI* tableSelection = nullptr;
    Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI* realtimeLobby = nullptr;
    Home::ChangeDisplayName::ChangeDisplayNameUI* rename = nullptr;
    Groups::GroupContainerUI* groups = nullptr;
    Statistics::StatisticsUI* statistics = nullptr;
    Home::Video::VideoPages videoPages;
    HomePage::Settings::SettingsUI* settingsUI = nullptr;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* page = tabPages[i];
        if (static_cast<int>(i) == HomePageUI::homeTabIndex) {
            homeUI = page->AddComponent<HomeUI>();
            gameMenu = Home::GameMenu::GameMenuUI::Build(page);
            gameStatus = Home::GameStatus::GameStatusUI::Build(page);
            tableSelection = Home::TableSelection::TableSelectionUI::Build(page, {.gameStatusUI = gameStatus});
            rename = Home::ChangeDisplayName::ChangeDisplayNameUI::Build(page);
            gameMenu->changeDisplayNameUI = rename;
            gameMenu->gameStatusPage = gameStatus;
            gameMenu->tableSelectionUI = tableSelection;
            homeUI->gameMenuUI = gameMenu;
            homeUI->gameMenu = gameMenu;
            realtimeLobby = Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI::Build(page);
            gameMenu->realtimeMiniGameChallengeTypePage = realtimeLobby;
        } else if (static_cast<int>(i) == WebSocket::IHomePageUI::groupsButtonIndex) {
            groups = Groups::GroupContainerUI::Build(page);
        } else if (std::string_view(tabs[i].object) == "StatisticsTab") {
            statistics = Statistics::StatisticsUI::Build(page);
        } else if (static_cast<int>(i) == HomePageUI::settingsTabIndex) {
            settingsUI = HomePage::Settings::SettingsUI::Build(page);
            container.Inject(*settingsUI);  // and the pages of its buttons
        } else if (static_cast<int>(i) == HomePageUI::shopTabIndex) {
            auto* shop = Shops::ShopUI::Build(page);
            container.Inject(*shop);
            container.Inject(*shop->scrollDataProvider);
        } else {
            MakeLabel("Title", page, tabs[i].caption, Styles::titleText)
                ->SetAlignment(Platform::UI::TextAlignment::Center);
            page->AddComponent<PlaceholderTabUI>();
        }
    }
    auto* navigation = pages->AddComponent<Core::Views::PageNavigations::PageNavigation>(tabPages);

    auto* header = BuildHeader(canvas, scene.dialogCanvas);
    pages->AddComponent<Header::ContentBelowHeader>()->header = header;
    container.Inject(*header);
    if (gameMenu && gameStatus) {
        gameStatus->helpButtonClick = &header->onHelpButtonClick;
        gameStatus->openHelpBalloon = [header](const std::string& title, const std::string& message) {
            header->OpenHelpBalloonBox(title, message);
        };
        container.Inject(*gameMenu);
        container.Inject(*gameStatus);
        container.Inject(*tableSelection);
        auto* homeTab = tabPages[static_cast<std::size_t>(HomePageUI::homeTabIndex)];
        const auto recordGames = Home::RecordGame::RecordGamePages::Build(homeTab, container);
        gameMenu->recordGameSubjectSelectionUI = recordGames.subjects;
        // The header's back button is no way out of a record game being played.
        if (header->backButton) recordGames.play->backButtonUI = header->backButton->gameObject();
        // A player's row on the ranking pages opens that player's card.
        const Home::League::OpenUserDialogBox openCard =
            [&container](const std::string& title, std::int64_t userId, const std::optional<std::string>& name,
                         const std::optional<std::string>& avatar, std::int32_t level, std::int32_t score,
                         std::int32_t flags) {
                auto* card = Core::Dialogs::DialogBoxManager::Get<Dialogs::UserDialogBox>(
                    Dialogs::UserDialogBox::templateName);
                if (!card) return;
                container.Inject(*card);
                card->Open(title, userId, name, avatar, level, score, flags);
            };
        recordGames.topUsers->openUserDialogBox = openCard;
        recordGames.league->openUserDialogBox = openCard;
        if (statistics) statistics->SetOpenUserDialogBox(openCard);
        auto* league = Home::League::LeagueUI::Build(homeTab);
        league->SetOpenUserDialogBox(openCard);
        container.Inject(*league);
        gameMenu->leagueUI = league;
        auto* avatarShop = Home::AvatarShop::AvatarShopUI::Build(homeTab);
        container.Inject(*avatarShop);
        gameMenu->avatarShopUI = avatarShop;
        auto* inbox = Home::Inbox::InboxUI::Build(homeTab);
        gameMenu->inboxUI = inbox;
        gameMenu->showInbox = [inbox](const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages) {
            inbox->ReloadScroller(messages);
        };
        const auto friendPages = Home::FriendsAndRequesters::FriendPages::Build(homeTab, container);
        gameMenu->friendsAndRequesters = friendPages.friendsAndRequesters;
        gameMenu->invitersUI = friendPages.inviters;
        auto* ranking = Home::Ranking::RankingUI::Build(homeTab);
        ranking->openUserDialogBox = openCard;
        container.Inject(*ranking);
        gameMenu->rankingUI = ranking;
        auto* designers = Home::TopQuestionDesigners::TopQuestionDesignersUI::Build(homeTab);
        designers->openUserDialogBox = openCard;
        container.Inject(*designers);
        gameMenu->topQuestionDesignersUI = designers;
        videoPages = Home::Video::VideoPages::Build(homeTab, nullptr);
        for (Home::Video::VideoPageBase* page :
             {static_cast<Home::Video::VideoPageBase*>(videoPages.categories),
              static_cast<Home::Video::VideoPageBase*>(videoPages.subCategories),
              static_cast<Home::Video::VideoPageBase*>(videoPages.videos)})
            container.Inject(*page);
        gameMenu->videoUICategorySelection = videoPages.categories;
        container.Inject(*rename);
    }
    if (gameMenu && realtimeLobby) {
        static PlayerSounds sounds;
        realtimeLobby->audio = &sounds;
        realtimeLobby->helpButtonClick = &header->onHelpButtonClick;
        realtimeLobby->openHelpBalloon = [header](const std::string& title, const std::string& message) {
            header->OpenHelpBalloonBox(title, message);
        };
        gameMenu->showRealtimeTables = [realtimeLobby](const Services::IRealtimeInformativeGameService::Tables& tables) {
            realtimeLobby->SetData(tables);
            realtimeLobby->UpdateUI();
        };
        container.Inject(*realtimeLobby);  // and the match, wait and reward pages beside it
    }
    // A chat's sticker button opens the picker; its pick is sent as a sticker message.
    const auto openStickerPicker = [&container](std::function<void(std::optional<std::int32_t>)> done) {
        Dialogs::StickerDialogBox::OpenPicker(container, std::move(done));
    };
    if (gameStatus)
        if (auto* matchChat = dynamic_cast<Home::GameStatus::GameChatUI*>(gameStatus->chatUI))
            matchChat->openStickerDialog = openStickerPicker;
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
    auto* bar = BuildBottomBar(canvas);
    // The one video panel, over the shell, shared by whatever plays a video.
    auto* videoPanel = Home::Video::OrlixVideoPlayer::Build(canvas);
    if (videoPages.videos) videoPages.videos->videoPlayer = videoPanel;
    if (settingsUI) settingsUI->videoPlayer = videoPanel;

    auto* home = canvas->AddComponent<HomePageUI>();
    home->bottomNavigation = bar;
    home->header = header;
    home->homeUI = homeUI;
    home->groupContainerUI = groups;
    home->settingsUI = settingsUI;
    if (groups) groups->homePageUI = home;
    home->pageNavigation = navigation;
    home->notificationManager = banners;
    if (realtimeLobby) {
        home->realtimeCompetitionUI = realtimeLobby->competitionUI;
        home->realtimeInformativeChallengeSearchPage = realtimeLobby->searchUI;
    }
    home->playSound = [](const std::string& sound) {
        if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
    };
    home->playBackgroundMusic = [] {
        if (auto* player = Audio::AudioPlayer::instance()) player->PlayAudioBackgroundMusic();
    };
    container.Inject(*home);
    if (gameMenu && gameMenu->gameMenuScrollDataProvider && gameMenu->gameMenuScrollDataProvider->scroller)
        gameMenu->gameMenuScrollDataProvider->scroller->openCoinShop = [home] { home->OpenShopUI(ShopGroupType::Coin); };
    container.Inject(*Tutorials::BuildFirstRunTutorials(canvas, TutorialTargets(*header, *bar, gameStatus)));
    container.Inject(*BuildCoinFly(canvas, *header));
    Scenes::AddSceneAudio(container);
    // Inert only while a step of the chain is on screen: between its steps (the
    // whole first match, a chat opened on the way) the back key works as the
    // header's back button does, and a chain whose last step cannot be reached
    // never takes the key away for good.
    home->tutorialPlaying = [] {
        auto* director = Tutorials::TutorialDirector::instance();
        auto* steps = Core::Tutorials::TutorialManager::instance();
        auto* step = steps ? steps->currentTutorial() : nullptr;
        return director && director->isPlaying() && step && step->status() == Core::Tutorials::TutorialStatus::Running;
    };
    canvas->AddComponent<BottomNavigationStateUpdater>();
    canvas->AddComponent<HeaderStateUpdater>();
    container.Inject(*canvas->AddComponent<AntiTimeCheat>());
    container.Resolve<Notifications::DialogBoxQueue>().SetHomePageUI(home);
    scene.homePage = home;

    canvas->SetActive(true);
    return scene;
}

}  // namespace Palquin::Presentation::Scenes
