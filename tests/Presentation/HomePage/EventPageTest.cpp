// The event page in the real home shell against the local world: the game list's
// event button opens it, the intro videos lead to enrolment and the first
// mission's popup, each kind of task is routed to the screen that does it and its
// count is read again when the player comes back, the leaderboards, and the
// rules of the map and its popup.
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/UI/RectGeometry.h"
#include "HomeSceneFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Platform/Video/VideoClip.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/HomePage/Home/Event/EventLeaderboard.h"
#include "Presentation/HomePage/Home/Event/EventMissionPopup.h"
#include "Presentation/HomePage/Home/Event/EventPageUI.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/Settings/AccountSettingUI.h"
#include "Platform/UI/Dropdown.h"
#include "Services/IAccountService.h"
#include "support/OffscreenShot.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home::Event;
using Platform::UI::UiDriver;
using Platform::Video::VideoClip;
using Platform::Video::VideoClipLibrary;
namespace Models = Services::Models::GameEvents;

constexpr double kIntroLength = 3;
constexpr double kVideoLength = 8;

// The default event, with the video task moved into the first mission so a test reaches it at once.
Testing::LocalServer::WorldTables VideoFirst() {
    auto tables = Testing::LocalServer::DefaultTables();
    tables.dailyRewardDay.reset();
    for (auto& t : tables.events.front().tasks)
        if (t.id == 661) t.missionId = 63;
    return tables;
}

class EventPageTest : public Testing::HomeSceneFixture {
protected:
    explicit EventPageTest(Testing::LocalServer::WorldTables tables = NoRewardDue()) : HomeSceneFixture(std::move(tables)) {}

    void Enter() {
        for (int id : {611, 612})
            VideoClipLibrary::Register(VideoClip::Create("https://palquin.test/events/" + std::to_string(id) + ".mp4", kIntroLength));
        for (int id : {110, 111, 112})
            VideoClipLibrary::Register(VideoClip::Create("https://videos.palquin.test/" + std::to_string(id) + ".mp4", kVideoLength));
        SignInAndLoad();
        EnterHome(/*standInGameList=*/false);
        RunFor(1.0);
    }
    void Settle() {
        auto& runner = Resolve<Presentation::ServiceRunners::ServiceRunner>();
        RunUntilDelivered([&] { return runner.queue().count() == 0 && !runner.currentProgressBox(); });
        RunForDelivered(0.6);
        RunUntilDelivered([&] { return runner.queue().count() == 0 && !runner.currentProgressBox(); });
        RunFrames(3);
    }
    void Press(const std::string& path) {
        ASSERT_EQ(ui.Press(path), UiDriver::PressResult::Pressed) << path;
        Settle();
    }
    EventPageUI* Page() {
        auto* o = UiDriver::Find("HomeCanvas/Pages/HomeTab/EventPageUI");
        return o ? o->GetComponent<EventPageUI>() : nullptr;
    }
    Presentation::HomePage::Home::Video::OrlixVideoPlayer* Panel() {
        auto* o = UiDriver::Find("OrlixVideoPlayer");
        return o ? o->GetComponent<Presentation::HomePage::Home::Video::OrlixVideoPlayer>() : nullptr;
    }
    void OpenEvent() {
        Press("MainPanelView-0/Card/EventButton");
        ASSERT_NE(Page(), nullptr);
        ASSERT_TRUE(Page()->isOpen());
    }
    Platform::UI::Button* Step(const std::string& name) {
        return UiDriver::FindComponent<Platform::UI::Button>("EventPageUI/Map/" + name);
    }
    void WatchIntro(int index) {
        Press("EventPageUI/Map/IntroStep-" + std::to_string(index));
        RunForDelivered(kIntroLength + 0.5);
        Settle();
    }
    // Both intro videos watched: the page enrols and opens the first mission.
    void Enrol() {
        OpenEvent();
        WatchIntro(0);
        WatchIntro(1);
        ASSERT_TRUE(Page()->prerequisiteCompleted());
    }
    EventMissionPopup* Popup() {
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        auto* top = dialogs ? dynamic_cast<EventMissionPopup*>(dialogs->top()) : nullptr;
        return top && top->opened() ? top : nullptr;
    }
    static std::string TextOf(Platform::UI::Text* t) { return t ? t->text() : "<none>"; }
    std::size_t Requests(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    std::string LastBody(const std::string& path) {
        auto asked = world->server().RequestsTo("/api/v2/" + path);
        return asked.empty() ? "" : asked.back().body;
    }
    std::string LastQuery(const std::string& path) {
        auto asked = world->server().RequestsTo("/api/v2/" + path);
        return asked.empty() ? "" : asked.back().query;
    }
    std::int32_t Coins() { return Resolve<Services::IAccountService>().data()->coins(); }
};

TEST_F(EventPageTest, TheIntroVideosLeadToEnrolmentAndTheFirstMissionsPopup) {
    Enter();
    OpenEvent();
    EXPECT_EQ(Requests("GameEvents/GetActiveBanner"), 2u) << "the game list's check and the page's";
    EXPECT_GE(Requests("GameEvents/GetPlayerState"), 1u);
    ASSERT_NE(Step("IntroStep-0"), nullptr);
    EXPECT_TRUE(Step("IntroStep-0")->interactable());
    EXPECT_FALSE(Step("IntroStep-1")->interactable());
    EXPECT_FALSE(Step("IntroStep-2")->interactable()) << "a step without a video stays locked";
    EXPECT_FALSE(Step("MissionStep-0")->interactable()) << "no mission before every intro video is watched";
    EXPECT_EQ(Page()->map()->pointerTarget(), (std::pair<bool, int>{false, 0}));

    // A video closed before its end stays unwatched.
    Press("EventPageUI/Map/IntroStep-0");
    ASSERT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_FALSE(Panel()->requireFullWatch());
    RunForDelivered(1);
    Press("OrlixVideoPlayer/Form/CancelPlace/Cancel");
    RunForDelivered(kIntroLength);
    EXPECT_EQ(Requests("GameEvents/MarkIntroVideoWatched"), 0u);
    EXPECT_FALSE(Step("IntroStep-1")->interactable());

    WatchIntro(0);
    EXPECT_EQ(Requests("GameEvents/MarkIntroVideoWatched"), 1u);
    EXPECT_NE(LastBody("GameEvents/MarkIntroVideoWatched").find("611"), std::string::npos);
    EXPECT_TRUE(UiDriver::FindComponent<Platform::UI::Image>("EventPageUI/Map/IntroStep-0/Done")->enabled());
    EXPECT_TRUE(Step("IntroStep-1")->interactable());
    EXPECT_FALSE(Page()->prerequisiteCompleted());

    WatchIntro(1);
    EXPECT_EQ(Requests("GameEvents/CompleteEventPrerequisites"), 1u) << "the last video enrols";
    auto* profile = UiDriver::FindComponent<Presentation::HomePage::Settings::AccountSettingUI>("AccountSettingUI");
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->isOpen()) << "an event that asks for no profile opens no form, complete or not";
    ASSERT_TRUE(Page()->prerequisiteCompleted());
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr) << "enrolment opens the playable mission";
    EXPECT_EQ(popup->title().value_or(""), "گرم کردن");
    auto rows = popup->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TextOf(rows[0]->description), "راهنما را بخوان");
    EXPECT_EQ(TextOf(rows[0]->instructionsLabel), "به هر سؤال در زمانش پاسخ بده.");
    EXPECT_FALSE(rows[0]->optionalLabel->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(rows[0]->scoreText), "10");
    EXPECT_EQ(TextOf(rows[0]->progressText), "0    از    1");
    EXPECT_TRUE(Step("MissionStep-0")->interactable());
    EXPECT_FALSE(Step("MissionStep-1")->interactable());
    EXPECT_EQ(Page()->map()->pointerTarget(), (std::pair<bool, int>{true, 0}));

    // The back key closes the popup; opened afresh the page knows it is enrolled from the banner.
    ui.PressBack();
    RunFrames(3);
    EXPECT_EQ(Popup(), nullptr);
    Page()->Close();
    Settle();
    OpenEvent();
    EXPECT_TRUE(Page()->prerequisiteCompleted());
    EXPECT_EQ(Requests("GameEvents/CompleteEventPrerequisites"), 1u);
}

TEST_F(EventPageTest, TasksAreRoutedToTheirScreensAndTheirCountsAreReadAgainOnTheWayBack) {
    Enter();
    Enrol();

    // Reading: the yes/no question, the report, the state read again and the popup reopened done.
    Press("EventTask-0/Card/Go");
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_EQ(Requests("GameEvents/CompleteInstructionsTask"), 1u);
    ASSERT_NE(Popup(), nullptr) << "the task's mission opens again";
    EXPECT_EQ(Popup()->rows()[0]->toggleImage->spriteName(), "TaskDone");
    EXPECT_FALSE(Page()->pollRunning()) << "a completed task is not polled";
    Popup()->Close();
    RunFrames(3);

    // The second mission: two ranked matches and a record game.
    ASSERT_TRUE(Step("MissionStep-1")->interactable());
    Press("EventPageUI/Map/MissionStep-1");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->title().value_or(""), "مسابقه");
    ASSERT_EQ(Popup()->rows().size(), 2u);
    EXPECT_EQ(TextOf(Popup()->rows()[0]->progressText), "0    از    2");

    // A match: made for the task, its page opened over the event page.
    Press("EventTask-0/Card/Go");
    auto* match = UiDriver::FindComponent<Presentation::HomePage::Home::GameStatus::GameStatusUI>("GameStatusUI");
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(RunUntilDelivered([&] { return match->isOpen(); })) << LastLogs();
    EXPECT_EQ(match->parent(), Page());
    EXPECT_NE(LastBody("TurnBasedGames/NewRankedGame").find("641"), std::string::npos)
        << LastBody("TurnBasedGames/NewRankedGame");
    EXPECT_EQ(Page()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 0.0f);
    const auto statesBefore = Requests("GameEvents/GetPlayerState");
    match->Close();
    Settle();
    EXPECT_EQ(Page()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 1.0f);
    EXPECT_GT(Requests("GameEvents/GetPlayerState"), statesBefore);
    ASSERT_NE(Popup(), nullptr) << "the way back reopens the task's mission";
    EXPECT_EQ(TextOf(Popup()->rows()[0]->progressText), "1    از    2");
    RunForDelivered(4);
    EXPECT_FALSE(Page()->pollRunning()) << "the count moved: the poll ends at its first read";

    // A record game in the task's category: the start page over the event page; the event page stays while it runs.
    Press("EventTask-1/Card/Go");
    auto* start = UiDriver::FindComponent<Presentation::HomePage::Home::RecordGame::ReadyRecordGameUI>("ReadyRecordGameUI");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isOpen());
    EXPECT_EQ(start->parent(), Page());
    EXPECT_NE(LastBody("RecordGames/NewRecordGame").find("642"), std::string::npos) << LastBody("RecordGames/NewRecordGame");
    EXPECT_TRUE(Page()->isPlaying());
    Page()->Close();
    EXPECT_TRUE(Page()->isOpen()) << "closing is refused while the task's game runs";
    // Leaving the start page without playing gives the event page back.
    start->Close();
    Settle();
    EXPECT_FALSE(Page()->isPlaying());
    EXPECT_EQ(Page()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 1.0f);
    ASSERT_NE(start->recordGameplayUI(), nullptr);
    EXPECT_FALSE(start->recordGameplayUI()->onGameFinished.HasSubscribers())
        << "a game played later from the record tab does not hand back to the event page";

    // A task's game that ends hands back once: the event page waits for nothing more of it,
    // and a start page left later (a game of the record tab) is none of its business.
    const auto leaveListeners = start->onLeftWithoutStarting.SubscriberCount();
    Press("EventTask-1/Card/Go");
    ASSERT_TRUE(start->isOpen());
    ASSERT_TRUE(Page()->isPlaying());
    start->recordGameplayUI()->onGameFinished.Raise();  // as the play page does when the game ends
    Settle();
    EXPECT_FALSE(Page()->isPlaying());
    EXPECT_FALSE(start->recordGameplayUI()->onGameFinished.HasSubscribers());
    EXPECT_EQ(start->onLeftWithoutStarting.SubscriberCount(), leaveListeners)
        << "the event page no longer answers a start page left without playing";
    start->Close();
    Settle();
    Page()->Close();
    Settle();
    EXPECT_FALSE(Page()->isOpen());
}

class EventVideoTaskTest : public EventPageTest {
protected:
    EventVideoTaskTest() : EventPageTest(VideoFirst()) {}
};

TEST_F(EventVideoTaskTest, AVideoWatchedToItsEndCountsAndCreditsOnceAndOneSkippedDoesNot) {
    Enter();
    Enrol();
    ASSERT_NE(Popup(), nullptr);
    ASSERT_EQ(Popup()->rows().size(), 2u);
    EXPECT_EQ(TextOf(Popup()->rows()[1]->description), "یک ویدیو ببین");

    Press("EventTask-1/Card/Go");
    EXPECT_NE(LastQuery("Ads/GetEventTaskVideos").find("661"), std::string::npos);
    ASSERT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_TRUE(Panel()->requireFullWatch());
    EXPECT_EQ(Panel()->videoPlayer->url, "https://videos.palquin.test/112.mp4") << "the task's own video";
    RunForDelivered(kVideoLength / 2);
    Press("OrlixVideoPlayer/Form/CancelPlace/Cancel");
    RunForDelivered(kVideoLength);
    EXPECT_EQ(Requests("Ads/RewardedVideoWereSeen"), 0u) << "a skipped video is not reported";

    const auto coins = Coins();
    EXPECT_EQ(Popup(), nullptr) << "a task's button closes its popup";
    Press("EventPageUI/Map/MissionStep-0");
    Press("EventTask-1/Card/Go");
    RunForDelivered(kVideoLength + 0.5);
    Settle();
    ASSERT_EQ(Requests("Ads/RewardedVideoWereSeen"), 1u);
    const auto body = LastBody("Ads/RewardedVideoWereSeen");
    EXPECT_NE(body.find("112"), std::string::npos) << body;
    EXPECT_NE(body.find("661"), std::string::npos) << body;
    EXPECT_EQ(Coins(), coins + 15);
    // The reward's message, under the task's mission opened again.
    ASSERT_NE(Popup(), nullptr);
    bool rewardShown = false;
    for (const auto& d : Core::Dialogs::DialogBoxManager::current()->dialogBoxStack())
        if (auto* box = dynamic_cast<Core::Dialogs::WarningMessageBox*>(d.Get()))
            rewardShown = rewardShown || box->message().value_or("").find("15 سکه") != std::string::npos;
    EXPECT_TRUE(rewardShown);
    EXPECT_EQ(Popup()->rows()[1]->toggleImage->spriteName(), "TaskDone") << "the count moved on the server";
}

TEST_F(EventPageTest, TheLeaderboardsShowThePodiumTheRestAndThePlayersOwnRow) {
    Enter();
    Enrol();
    Popup()->Close();
    RunFrames(3);

    Press("EventPageUI/Actions/Leaderboard");
    EXPECT_NE(LastBody("GameEvents/GetLeaderboard").find("50"), std::string::npos);
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto* board = dynamic_cast<EventLeaderboard*>(dialogs->top());
    ASSERT_NE(board, nullptr);
    // The rivals 120, 60 and 15 points; the player has none yet and stands fourth.
    const auto gold = world->Player(2002);
    ASSERT_TRUE(gold.has_value());
    EXPECT_EQ(TextOf(board->goldUsername), gold->displayName);
    EXPECT_EQ(TextOf(board->goldScore), "120");
    EXPECT_EQ(TextOf(board->bronzeScore), "15");
    auto* list = board->GetComponentInChildren<EventLeaderboardScrollController>(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->rows()[0].rank, 4);
    auto* mine = UiDriver::Find("EventLeaderboard/Form/CurrentPlayer");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->activeSelf());
    EXPECT_EQ(TextOf(mine->GetComponent<EventLeaderboardItem>()->rank), "4");
    board->Close();
    RunFrames(3);

    Press("EventPageUI/Map/CategorySlot-0");
    EXPECT_NE(LastBody("GameEvents/GetMissionCategoryLeaderboard").find("62"), std::string::npos);
    ASSERT_NE(dynamic_cast<EventLeaderboard*>(dialogs->top()), nullptr);
}

// "Already enrolled" is the server's already-exists code, never the words of a message.
struct EnrolmentCase {
    const char* name;
    int resultCode;
    const char* message;
    bool enrolled;
};

class EventEnrolmentTest : public EventPageTest, public ::testing::WithParamInterface<EnrolmentCase> {};

TEST_P(EventEnrolmentTest, AlreadyEnrolledIsToldByTheResultCode) {
    const auto& c = GetParam();
    Enter();
    world->SetFault("GameEvents/CompleteEventPrerequisites", {.resultCode = c.resultCode, .message = c.message, .times = 1});
    OpenEvent();
    WatchIntro(0);
    WatchIntro(1);
    auto* top = Core::Dialogs::DialogBoxManager::current()->top();
    EXPECT_EQ(dynamic_cast<Core::Dialogs::WarningMessageBox*>(top) != nullptr, !c.enrolled)
        << "a failed enrolment prompts once; an enrolled player gets none";
    EXPECT_EQ(Page()->prerequisiteCompleted(), c.enrolled);
    EXPECT_EQ(Requests("GameEvents/CompleteEventPrerequisites"), c.enrolled ? 2u : 1u)
        << "taken for enrolled, the page reads the state and enrols once more; refused, it stays";
}

INSTANTIATE_TEST_SUITE_P(Codes, EventEnrolmentTest,
                         ::testing::Values(EnrolmentCase{"AlreadyExists", 30, "", true},
                                           EnrolmentCase{"NotFoundWithEnrolledWords", 2,
                                                         "قبلا در این رویداد ثبت نام کرده‌ای", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An event that asks for the player's profile: the settings' form first, enrolment after it.
Testing::LocalServer::WorldTables ProfileRequired() {
    auto tables = Testing::LocalServer::DefaultTables();
    tables.dailyRewardDay.reset();
    tables.events.front().requiresProfileCompletion = true;
    return tables;
}

class EventProfileTest : public EventPageTest {
protected:
    EventProfileTest() : EventPageTest(ProfileRequired()) {}
    // Picks option `index` of one of the form's drop-downs through its sheet.
    void Pick(Presentation::HomePage::Settings::AccountSettingUI& form, Platform::UI::Dropdown* d,
              const std::string& name, int index) {
        ASSERT_EQ(ui.Press(d->gameObject()->rectTransform().Find("Open")->gameObject()->GetComponent<Platform::UI::Button>()),
                  UiDriver::PressResult::Pressed);
        RunFrames(2);
        Press("AccountSettingUI/" + name + "DropdownOptions/Sheet/Scroll/Content/Option" + std::to_string(index));
        (void)form;
    }
};

TEST_F(EventProfileTest, AnEventThatAsksForAProfileOpensTheFormAndEnrolsOnceItIsSent) {
    Enter();
    OpenEvent();
    WatchIntro(0);
    WatchIntro(1);
    auto* form = UiDriver::FindComponent<Presentation::HomePage::Settings::AccountSettingUI>("AccountSettingUI");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isOpen()) << "the settings' profile form opens";
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), Presentation::HomePage::HomePageUI::settingsTabIndex);
    EXPECT_EQ(Page()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(Requests("GameEvents/CompleteEventPrerequisites"), 0u) << "no enrolment before the profile";

    form->fullName.Get()->SetText("");
    ASSERT_TRUE(UiDriver::Type(form->fullName.Get(), "مریم"));
    Pick(*form, form->monthDropdown.Get(), "Month", 2);
    Pick(*form, form->genderDropdown.Get(), "Gender", 2);
    Pick(*form, form->provinceDropdown.Get(), "Province", 8);
    ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; }));
    Pick(*form, form->cityDropdown.Get(), "City", 2);
    Pick(*form, form->yearDropdown.Get(), "Year", 33);
    Pick(*form, form->dayDropdown.Get(), "Day", 8);
    ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_EQ(Requests("Accounts/SetProfile"), 1u);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), Presentation::HomePage::HomePageUI::homeTabIndex)
        << "the submission brings the game tab back";
    EXPECT_EQ(Page()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(Page()->prerequisiteCompleted());
    EXPECT_EQ(Requests("GameEvents/CompleteEventPrerequisites"), 1u);
}

TEST_F(EventPageTest, ThePopupRowsAndTheInfoTextFollowTheirRecords) {
    Enter();
    auto* popup = Core::Dialogs::DialogBoxManager::Get<EventMissionPopup>(EventMissionPopup::templateName);
    popup->Setup("اول", {{.title = "a"}, {.title = "b"}, {.title = "c"}});
    popup->Setup("دوم", {{.title = "full", .progressFillAmount = 1.4f, .instructionsText = "بخوان", .isOptional = true},
                         {.title = "empty", .progressFillAmount = -0.5f}});
    popup->Open();
    RunFrames(3);
    auto rows = popup->rows();
    ASSERT_EQ(rows.size(), 2u) << "a second setup replaces the rows";
    EXPECT_EQ(popup->title().value_or(""), "دوم");
    const float width = Platform::UI::RectGeometry::GetSize(*rows[0]->progressFill->rectTransform().parent()).x;
    EXPECT_FLOAT_EQ(rows[0]->progressFill->rectTransform().sizeDelta.x, width) << "a fill above 1 draws the full bar";
    EXPECT_FLOAT_EQ(rows[1]->progressFill->rectTransform().sizeDelta.x, 0.0f);
    EXPECT_TRUE(rows[0]->instructionsLabel->gameObject()->activeSelf());
    EXPECT_FALSE(rows[1]->instructionsLabel->gameObject()->activeSelf());
    EXPECT_TRUE(rows[0]->optionalLabel->gameObject()->activeSelf());
    EXPECT_FALSE(rows[1]->optionalLabel->gameObject()->activeSelf());
    popup->Close();

    struct Case {
        const char* given;
        const char* shown;
    };
    const Case lines[] = {{"", ""}, {"یک\r\nدو\rسه", "یک\nدو\nسه"}, {"a\n\rb", "a\n\nb"}};
    for (const auto& c : lines) EXPECT_EQ(EventInfoData::UnifyLineEnds(c.given), c.shown) << c.given;
}

TEST(EventMapRules, OrdersAndCompletionFollowTheTable) {
    using Map = EventLevelsUIHandler;
    auto video = [](std::int64_t id, std::optional<std::int32_t> order) {
        auto v = std::make_shared<Models::EventIntroVideoServiceModel>();
        v->id = id;
        v->order = order;
        return v;
    };
    struct VideoCase {
        const char* name;
        Map::Videos given;
        std::vector<std::int64_t> ids;
    };
    const VideoCase videos[] = {
        {"no orders: by id", {video(9, {}), video(3, {}), video(5, {})}, {3, 5, 9}},
        {"an order before none", {video(1, {}), video(8, 2), video(7, 1)}, {7, 8, 1}},
        {"equal orders: by id", {video(4, 1), video(2, 1)}, {2, 4}},
    };
    for (const auto& c : videos) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> got;
        for (const auto& v : Map::SortIntroVideos(c.given)) got.push_back(v->id);
        EXPECT_EQ(got, c.ids);
    }

    auto task = [](bool done, bool optional) {
        Models::EventProgressTaskServiceModel t;
        t.isCompleted = done;
        t.isOptional = optional;
        return t;
    };
    auto mission = [](std::int64_t id, std::int32_t order, bool completed, std::vector<Models::EventProgressTaskServiceModel> tasks) {
        Models::EventProgressMissionServiceModel m;
        m.missionId = id;
        m.order = order;
        m.isCompleted = completed;
        m.tasks = std::move(tasks);
        return m;
    };
    struct MissionCase {
        const char* name;
        Models::EventProgressMissionServiceModel mission;
        bool done;
    };
    const MissionCase missions[] = {
        {"all optional", mission(1, 0, false, {task(false, true), task(false, true)}), true},
        {"a required one open", mission(1, 0, false, {task(true, false), task(false, false)}), false},
        {"no tasks: its own flag", mission(1, 0, true, {}), true},
    };
    for (const auto& c : missions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Map::AreAllRequiredTasksCompleted(&c.mission), c.done);
    }

    Models::PlayerEventStateServiceModel state;
    state.categories.emplace();
    Models::EventProgressCategoryServiceModel late{20, {}, 1, std::vector{mission(7, 0, false, {})}};
    Models::EventProgressCategoryServiceModel early{10, {}, 1, std::vector{mission(6, 2, false, {}), mission(5, 2, false, {})}};
    state.categories->push_back(late);
    state.categories->push_back(early);
    std::vector<std::int64_t> flat;
    for (const auto& m : Map::GetFlatMissions(&state)) flat.push_back(m.missionId);
    EXPECT_EQ(flat, (std::vector<std::int64_t>{5, 6, 7})) << "equal orders: categories and missions by id";
    EXPECT_FALSE(Map::IsMissionGroupCompleted(&late));
    Models::EventProgressCategoryServiceModel optionalOnly{30, {}, 0, std::vector{mission(8, 0, false, {task(false, true)})}};
    EXPECT_TRUE(Map::IsMissionGroupCompleted(&optionalOnly)) << "a mission of optional tasks counts as done";
}

// Pictures of the event's screens for a person to look at.
class EventScreenshotTest : public EventPageTest {
protected:
    EventScreenshotTest() : EventPageTest(VideoFirst()) {}
    void Picture(const std::string& name) {
        RunFrames(2);
        if (window) { EXPECT_TRUE(Testing::Shoot(*window, name)); }
    }
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(EventScreenshotTest, TheMapThePopupTheLeaderboardAndATasksVideo) {
    std::string error;
    window = Testing::OpenOffscreenWindow(&error);
    if (!window) GTEST_SKIP() << error;
    Enter();
    OpenEvent();
    Picture("event_map_intro");
    WatchIntro(0);
    WatchIntro(1);
    Picture("event_popup");
    Press("EventTask-1/Card/Go");
    RunForDelivered(1);
    Picture("event_video");
    Press("OrlixVideoPlayer/Form/CancelPlace/Cancel");
    if (auto* p = Popup()) p->Close();
    RunFrames(3);
    Picture("event_map_enrolled");
    Press("EventPageUI/Actions/Leaderboard");
    Picture("event_leaderboard");
}

}  // namespace
