// The home match list against the local world: its sections and their order,
// a row's texts per match state, opening a match, the minute tick, the
// account-data refresh, chat counts, clearing the finished matches, and the
// rows that outlive their match in the cache.

#include "MatchScreenFixture.h"
#include "Presentation/Avatars/GameStatusAvatarView.h"
#include "Presentation/Avatars/UserAvatarView.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Platform/UI/Image.h"

#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuModels.h"
#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"
#include "Services/IMessagingService.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Platform/Engine/Time.h"
#include "Platform/Share/ShareSheet.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"
#include "support/OffscreenShot.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <typeinfo>
#include <vector>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Testing::LocalServer::MatchRow;
using Testing::LocalServer::MatchSeed;
using Testing::LocalServer::WorldTables;
using Domain::Enums::GameType;

namespace {

// Keeps the default world and swaps only its match table. The default players stay, so a seeded
// match can still name opponent 2001. An empty vector gives a world without matches.
WorldTables OnlyMatches(std::vector<MatchRow> matches) {
    auto t = Testing::LocalServer::DefaultTables();
    t.matches = std::move(matches);
    return t;
}

// Base of the suites here. The default tables hold matches 501 to 507: 501 and 502 wait for the
// player, 503 for the opponent, and 504 to 507 are finished. The tests use these ids directly, so
// changing the default seeds changes their expectations. Subclasses pass their own tables through
// the constructor.
class GameMenuTest : public Testing::MatchScreenFixture {
protected:
    explicit GameMenuTest(WorldTables tables = Testing::LocalServer::DefaultTables())
        : MatchScreenFixture(std::move(tables)) {}

    static std::string Text(const std::string& path) { return UiDriver::ReadText(path); }
    // True only when the object exists and it and its parents are all active. A missing path also
    // gives false, so a false result alone does not prove the object was built. Find returns
    // inactive objects too, which is why the active check is needed.
    static bool Shown(const std::string& path) {
        auto* o = UiDriver::Find(path);
        return o && o->activeInHierarchy();
    }
    // Returns the shared object held by the game cache, so a change made through it is what the
    // list reads on its next rebind or refresh. Gives null when no game list has been loaded or
    // the id is not in it; callers that dereference the result rely on the match being there.
    std::shared_ptr<Domain::Games::Game> Cached(std::int64_t id) {
        for (const auto& g : Get<Services::IGameHelperService>().games().value_or(std::vector<Services::GamePtr>{}))
            if (g->id == id) return g;
        return nullptr;
    }
};

// One seeded match per case.
class GameMenuRowTest : public GameMenuTest, public ::testing::WithParamInterface<int> {
protected:
    // What the single seeded match must look like: the title of its section, the name of its row
    // view, and, for finished rows, the result and cause texts. Fields left as "" do not apply to
    // that state.
    struct Case {
        MatchSeed seed;
        const char* header;
        const char* view;
        const char* result;  // finished rows
        const char* cause;   // empty: the points line shows instead
    };
    static const Case cases[];
    // GetParam is static and googletest sets the parameter before it builds the fixture, so it can
    // pick the seed while the base class is still being constructed. The world then holds match
    // 601 alone.
    GameMenuRowTest() : GameMenuTest(OnlyMatches({{601, 2001, GameType::RankedMatch, cases[GetParam()].seed, 1, true}})) {}
};

// Indexed by the test parameter, so the number of entries has to agree with the range given to
// INSTANTIATE_TEST_SUITE_P. Index 6, for instance, is the match lost on time, the one entry with a
// cause.
const GameMenuRowTest::Case GameMenuRowTest::cases[] = {
    {MatchSeed::PlayerChooses, "نوبت شما", "CurrentUserTurnGameView", "", ""},
    {MatchSeed::PlayerPlays, "نوبت شما", "CurrentUserTurnGameView", "", ""},
    {MatchSeed::OpponentPlays, "نوبت حریف", "CompetitorUserTurnGameView", "", ""},
    {MatchSeed::Won, "تمام شده", "FinishedGameView", "بردی", ""},
    {MatchSeed::Lost, "تمام شده", "FinishedGameView", "باختی", ""},
    {MatchSeed::Tied, "تمام شده", "FinishedGameView", "مساوی", ""},
    {MatchSeed::PlayerTimeIsUp, "تمام شده", "FinishedGameView", "باختی", "وقتت تموم شد"},
};

}  // namespace

TEST_F(GameMenuTest, SectionsFollowTheMatchStatesInTheirOrder) {
    OpenHome();
    const auto& rows = list().data;
    std::vector<std::string> kinds;
    // Ids are collected as sets because the order inside a section is not checked here; only the
    // sequence of row kinds is.
    std::set<std::int64_t> mine, theirs, finished;
    for (const auto& row : rows) {
        if (auto* h = dynamic_cast<HeaderModel*>(row.get()))
            kinds.push_back(h->title + (h->showClearButton ? "+clear" : ""));
        else if (dynamic_cast<MainPanelModel*>(row.get()))
            kinds.push_back("panel");
        else if (auto* f = dynamic_cast<FinishedGameModel*>(row.get()))
            kinds.push_back("finished"), finished.insert(f->gameId);
        else if (auto* c = dynamic_cast<CompetitorUserTurnGameModel*>(row.get()))
            kinds.push_back("theirs"), theirs.insert(c->gameId);
        else if (auto* m = dynamic_cast<CurrentUserTurnGameModel*>(row.get()))
            kinds.push_back("mine"), mine.insert(m->gameId);
    }
    // The position in this sequence is also the number in a view's name: the panel is 0, the first
    // title 1, the player's rows 2 and 3, the second title 4, the opponent's row 5, the third
    // title 6 and the finished rows 7 to 10. The paths pressed and read in the other tests depend
    // on it.
    EXPECT_EQ(kinds, (std::vector<std::string>{"panel", "نوبت شما", "mine", "mine", "نوبت حریف", "theirs",
                                               "تمام شده+clear", "finished", "finished", "finished", "finished"}));
    EXPECT_EQ(mine, (std::set<std::int64_t>{501, 502}));
    EXPECT_EQ(theirs, (std::set<std::int64_t>{503}));
    EXPECT_EQ(finished, (std::set<std::int64_t>{504, 505, 506, 507}));

    // Shown as the player sees it: the panel first, then the section titles.
    EXPECT_EQ(Text("HeaderView-1/Title"), "نوبت شما");
    EXPECT_FALSE(Shown("HeaderView-1/ClearButton"));
    EXPECT_EQ(Text("HeaderView-4/Title"), "نوبت حریف");
    EXPECT_EQ(Text("HeaderView-6/Title"), "تمام شده");
    EXPECT_TRUE(Shown("HeaderView-6/ClearButton"));
}

TEST_F(GameMenuTest, MatchesWithoutKeysKeepTheirPlaceAtTheEdges) {
    OpenHome();
    auto& helper = Get<Services::IGameHelperService>();
    // Both dates are sort keys. They are cleared on the cached matches after the list was built,
    // so the new order appears only once RebindUI builds the rows again from the cache.
    Cached(501)->turnStartedDate.reset();  // your turn, no start: first of all
    Cached(504)->endDate.reset();          // finished, no end: last
    gameMenu->RebindUI();
    std::vector<std::int64_t> order;
    for (const auto& row : list().data)
        if (auto* g = dynamic_cast<GameModel*>(row.get())) order.push_back(g->gameId);
    // Has to stop the test on failure, since front and back on an empty vector are undefined.
    // Seven is the number of match rows; headers and the panel are not GameModel and were filtered
    // out.
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order.front(), 501);
    EXPECT_EQ(order.back(), 504);
    EXPECT_TRUE(std::find(Logs().begin(), Logs().end(), "endDate is null!") != Logs().end() ||
                !Logs(Platform::Engine::LogType::Error).empty());
    (void)helper;
}

TEST_P(GameMenuRowTest, ARowShowsItsStateTextsAndTimers) {
    const auto& c = cases[GetParam()];
    SCOPED_TRACE(c.view);
    OpenHome();
    EXPECT_EQ(Text("HeaderView-1/Title"), c.header);
    // With one match in the world the panel is row 0, the title row 1 and the match row 2,
    // whatever its state.
    const std::string row = std::string(c.view) + "-2/Card/";
    ASSERT_NE(UiDriver::Find(row + "Points"), nullptr) << UiDriver::Dump();
    const auto game = Cached(601);
    ASSERT_TRUE(game);
    const auto me = Get<Services::IAccountService>().userId();
    // The opponent's points come first, and a missing value counts as 0: with no opponent points
    // and 4 of the player's own, the text reads "حریف 0 - 4 شما". The label must hold this text
    // even in the time-out case, where it is hidden.
    const auto points = "حریف " + std::to_string(game->GetCompetitorPoints(me).value_or(0)) + " - " +
                        std::to_string(game->GetCurrentUser(me)->points) + " شما";
    EXPECT_EQ(Text(row + "Points"), points);
    EXPECT_EQ(Text(row + "GameType"), "امتیازی");
    EXPECT_EQ(Text(row + "UserInfo/DisplayName/Name"), game->GetCompetitor(me)->displayName.value_or(""));
    const std::string view = c.view;
    if (view == "CurrentUserTurnGameView") {
        const auto left = Text(row + "RemainingTime/Value");
        // Seconds need two digits below 60, while minutes may have any number of digits: "1:05"
        // and "75:00" match, "1:75" and "1:5" do not.
        EXPECT_TRUE(std::regex_match(left, std::regex("[0-9]+:[0-5][0-9]"))) << left;
        EXPECT_NE(left, "0:00") << "a fresh turn has time left";
    } else {
        EXPECT_TRUE(Shown(row + "ElapsedTime"));
        const auto elapsed = Text(row + "ElapsedTime/Value");
        EXPECT_TRUE(elapsed.ends_with("پیش")) << elapsed;
    }
    if (view == "FinishedGameView") {
        EXPECT_EQ(Text(row + "Result"), c.result);
        // Cause and points exclude each other. For index 6 the cause is "وقتت تموم شد", so the
        // cause is shown and the points are hidden; for the other finished cases it is the
        // reverse.
        EXPECT_EQ(Shown(row + "Cause"), std::string(c.cause) != "");
        EXPECT_EQ(Shown(row + "Points"), std::string(c.cause) == "");
        if (std::string(c.cause) != "") { EXPECT_EQ(Text(row + "Cause"), c.cause); }
    }
}

// The end of Range is exclusive, so this runs indices 0 to 6. An entry added to the table is not
// run until the end is raised.
INSTANTIATE_TEST_SUITE_P(States, GameMenuRowTest, ::testing::Range(0, 7));

TEST_F(GameMenuTest, PressingARowOpensItsMatchOverTheList) {
    OpenHome();
    ASSERT_EQ(ui.Press("CompetitorUserTurnGameView-5/Card"), UiDriver::PressResult::Pressed) << UiDriver::Dump();
    RunFrame();
    // Hiding and closing are separate states: the list's object becomes inactive while the list
    // still counts as open, which lets it return when the match page closes.
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf()) << "the list hides under the match page";
    EXPECT_TRUE(gameMenu->isOpen());
    ASSERT_TRUE(gameStatus->isOpen());
    ASSERT_TRUE(gameStatus->game());
    EXPECT_EQ(gameStatus->game()->id, 503);
    EXPECT_EQ(Text("GameStatusUI/Players/GameType"), "رقابت دوستانه");

    // Closing the match page shows the list again.
    gameStatus->Close();
    RunFrame();
    EXPECT_TRUE(gameMenu->gameObject()->activeSelf());
    EXPECT_FALSE(gameStatus->gameObject()->activeSelf());
}

// Both players' pictures on the match page come from the avatar table: the
// part each one's avatar text names, never the picture of an unknown part.
TEST_F(GameMenuTest, TheMatchPageDrawsBothPlayersAvatarsFromTheTable) {
    OpenHome();
    ASSERT_EQ(ui.Press("CompetitorUserTurnGameView-5/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_TRUE(gameStatus->isOpen());
    for (auto* view : {gameStatus->currentUserInfoView, gameStatus->competitorUserInfoView}) {
        ASSERT_TRUE(view && view->avatarView && view->avatarView->Avatar);
        // The expected part is worked out from the view's own parsed parts, so each player is
        // checked against their own avatar text. A part id of 1005 would require the sprite
        // "Avatars/1005".
        const auto part = Presentation::Avatars::AvatarService::PartId(view->avatarView->parts(), 1000, 2000);
        SCOPED_TRACE(view->avatarView->AvatarPartIds.value_or("(none)"));
        EXPECT_EQ(view->avatarView->Avatar->spriteName(), "Avatars/" + std::to_string(part));
    }
}

TEST_F(GameMenuTest, ARowWhoseMatchLeftTheCacheOpensNothing) {
    OpenHome();
    // Removes the match from the cache only; the list still holds the row drawn for it, at index
    // 5.
    Get<Services::IGameHelperService>().DeleteGame(503);
    // The row is still drawn; pressing it rebuilds the list instead of opening a match.
    ASSERT_EQ(ui.Press("CompetitorUserTurnGameView-5/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_FALSE(gameStatus->isOpen());
    EXPECT_TRUE(gameMenu->gameObject()->activeSelf());
    for (const auto& row : list().data)
        if (auto* g = dynamic_cast<GameModel*>(row.get())) { EXPECT_NE(g->gameId, 503); }
}

TEST_F(GameMenuTest, RefreshSkipsARowWhoseMatchLeftTheCache) {
    OpenHome();
    Cached(501)->SetNewChatMessageCount(2);
    Get<Services::IGameHelperService>().DeleteGame(503);
    // The data still contains the row of 503, which no longer has a cached match. Refresh must
    // pass over it without throwing and still bring the new count into the row of 501.
    EXPECT_NO_THROW(gameMenu->gameMenuScrollDataProvider->Refresh());
    // Without this flag the loop would pass silently if the row of 501 had vanished.
    bool found = false;
    for (const auto& row : list().data)
        if (auto* g = dynamic_cast<GameModel*>(row.get()); g && g->gameId == 501) {
            EXPECT_EQ(g->unreadMessageCount, 2);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(GameMenuTest, TheMinuteTickRefreshesTheRows) {
    SignIn();
    BuildScreens();  // the list is enabled here, and its minute starts
    // Must be read right after BuildScreens, because the tick is timed from the moment the list is
    // enabled and not from when it is opened. That is also why the steps are done separately here
    // instead of through OpenHome.
    const double enabledAt = Platform::Engine::Time::timeAsDouble();
    gameMenu->Open(nullptr);
    // Opening asks the world for the event banner, and its answer redraws the rows:
    // let it land before the cached match changes, so only the tick can show it.
    ASSERT_TRUE(RunUntil([] {
        return UiDriver::FindComponent<Platform::UI::Button>("MainPanelView-0/Card/EventButton")->interactable();
    })) << "the world runs an event";
    // Time left until the first tick, after what the banner wait has used up. With a 60-second
    // period, a list enabled at 3.0 and a banner answered at 5.5 leave 57.5 seconds.
    const double untilTick =
        enabledAt + GameMenuScrollDataProvider::refreshPeriodSeconds - Platform::Engine::Time::timeAsDouble();
    // The slack keeps the first run below positive and ending before the tick.
    ASSERT_GT(untilTick, 2);
    // The row of 502 is looked up instead of assumed, since it can be either row of its section.
    // Index 0 belongs to the panel, so a found row is greater than 0.
    int index = -1;
    for (std::size_t i = 0; i < list().data.size(); ++i)
        if (auto* g = dynamic_cast<GameModel*>(list().data[i].get()); g && g->gameId == 502) index = static_cast<int>(i);
    ASSERT_GT(index, 0);
    const std::string badge = "CurrentUserTurnGameView-" + std::to_string(index) + "/Card/UnreadMessages";
    // Adding to the current count makes the new badge text differ from the one already drawn.
    const int count = Cached(502)->newChatMessageCount + 3;
    Cached(502)->SetNewChatMessageCount(count);
    // Stops one second before the tick; the two seconds run afterwards then cross it by about one
    // second.
    RunFor(untilTick - 1);
    EXPECT_NE(Text(badge + "/Value"), std::to_string(count)) << "nothing redraws before the minute";
    RunFor(2);
    EXPECT_TRUE(Shown(badge));
    EXPECT_EQ(Text(badge + "/Value"), std::to_string(count));
}

TEST_F(GameMenuTest, TheMinuteTickBeforeAnyRowDoesNothing) {
    SignIn();
    BuildScreens();
    // The list is enabled but was never built: no row to order, and nothing throws.
    RunFor(125);
    EXPECT_TRUE(list().data.empty());
    // A direct Refresh on a list that was never built throws, so the timed path must not let that
    // exception out.
    EXPECT_THROW(gameMenu->gameMenuScrollDataProvider->Refresh(), std::logic_error);
}

class EmptyGameMenuTest : public GameMenuTest {
protected:
    EmptyGameMenuTest() : GameMenuTest(OnlyMatches({})) {}
};

TEST_F(EmptyGameMenuTest, NoMatchesLeaveOnlyThePanel) {
    OpenHome();
    ASSERT_EQ(list().data.size(), 1u);
    EXPECT_TRUE(dynamic_cast<MainPanelModel*>(list().data.front().get()));
    // Crosses one minute, so a tick also runs on a list that has only its panel.
    RunFor(61);
    EXPECT_EQ(list().data.size(), 1u);
    EXPECT_EQ(UiDriver::Find("HeaderView-1"), nullptr);
}

TEST_F(GameMenuTest, ThePanelFollowsTheAccountData) {
    OpenHome();
    auto* data = Get<Services::IAccountService>().data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Text("MainPanelView-0/Card/CoinButton/Coins"), std::to_string(data->coins()));
    gameMenu->RebindUI();  // binding again keeps one subscription
    // The setter itself must notify the panel: the label is read next without running a frame.
    data->coins(data->coins() + 25);
    EXPECT_EQ(Text("MainPanelView-0/Card/CoinButton/Coins"), std::to_string(data->coins()));
    ASSERT_TRUE(RunUntil([] {
        return UiDriver::FindComponent<Platform::UI::Button>("MainPanelView-0/Card/EventButton")->interactable();
    })) << "the world runs an event";

    // After the list is gone a coin change reaches nothing.
    GameObject::Destroy(gameMenu->gameObject());
    RunFrame();
    data->coins(data->coins() + 1);
}

TEST_F(GameMenuTest, TheEventButtonStaysDisabledWhenTheBannerCheckFails) {
    // Set before the list opens, because opening is what sends the banner request.
    world->SetFault("GameEvents/GetActiveBanner", {.status = 500});
    OpenHome();
    RunFor(2);
    EXPECT_FALSE(UiDriver::FindComponent<Platform::UI::Button>("MainPanelView-0/Card/EventButton")->interactable());
    EXPECT_EQ(UiDriver::Find("WarningMessageBox"), nullptr) << "no prompt for the banner check";
}

TEST_F(GameMenuTest, AChatMessageCountsOnEveryMatchWithTheSenderWhileTheMatchPageIsClosed) {
    OpenHome();
    const auto before501 = Cached(501)->newChatMessageCount;
    const auto before503 = Cached(503)->newChatMessageCount;
    gameMenu->OnNewChatMessage(2001, 9, "سلام");
    EXPECT_EQ(Cached(501)->newChatMessageCount, before501 + 1);
    // The exact 1 also relies on the finished matches 504 and 507 starting with no unread
    // messages, unlike the comparisons with a saved count.
    EXPECT_EQ(Cached(504)->newChatMessageCount, 1);
    EXPECT_EQ(Cached(507)->newChatMessageCount, 1);
    EXPECT_EQ(Cached(503)->newChatMessageCount, before503) << "another opponent's match keeps its count";

    // With the sender's match open (chat closed): only that match and the page's counter.
    ASSERT_EQ(ui.Press("CurrentUserTurnGameView-2/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_TRUE(gameStatus->isOpen());
    // Row 2 can be either of the player's two matches, so the id and the opponent are read from
    // the page that opened.
    const auto shown = gameStatus->game()->id;
    const auto opponent = gameStatus->game()->GetCompetitor(Get<Services::IAccountService>().userId())->id;
    std::map<std::int64_t, int> counts;
    for (auto id : {501, 502, 503, 504, 505, 506, 507}) counts[id] = Cached(id)->newChatMessageCount;
    gameMenu->OnNewChatMessage(opponent, 10, "خوبی؟");
    for (auto& [id, count] : counts) EXPECT_EQ(Cached(id)->newChatMessageCount, count + (id == shown ? 1 : 0)) << id;
    EXPECT_EQ(gameStatus->chatNewMessagesCounter->intValue(), Cached(shown)->newChatMessageCount);

    // With the chat open as well: the message is shown there and no count rises.
    ASSERT_EQ(ui.Press("GameStatusUI/ChatButton"), UiDriver::PressResult::Pressed);
    // Also waits for Idle, so messages still loading into the chat cannot alter the row count
    // taken below.
    ASSERT_TRUE(RunUntil([&] { return gameStatus->chatUI->isChatOpen() && Idle(); }, 3000));
    auto* chat = dynamic_cast<Presentation::HomePage::Home::GameStatus::GameChatUI*>(gameStatus->chatUI);
    ASSERT_NE(chat, nullptr);
    const auto rows = chat->listViewContainer->childCount();
    // Counts are taken again because opening the chat may have changed them.
    for (auto& [id, count] : counts) count = Cached(id)->newChatMessageCount;
    // This message is drawn in the open chat, so its text goes through EncodeText; the earlier
    // ones only raised counts.
    gameMenu->OnNewChatMessage(opponent, 11, Get<Services::IMessagingService>().EncodeText("هستی؟"));
    for (auto& [id, count] : counts) EXPECT_EQ(Cached(id)->newChatMessageCount, count) << id;
    EXPECT_EQ(gameStatus->chatNewMessagesCounter->intValue(), 0);
    EXPECT_EQ(chat->listViewContainer->childCount(), rows + 1) << "the open chat shows it";
}

TEST_F(GameMenuTest, ClearingRemovesTheFinishedMatches) {
    OpenHome();
    ASSERT_EQ(ui.Press("HeaderView-6/ClearButton"), UiDriver::PressResult::Pressed);
    // The full list has 11 rows. Removing four finished matches and their title leaves 6, so the
    // section's header has to go as well.
    ASSERT_TRUE(RunUntil([&] { return list().data.size() == 6u; }, 3000));
    for (auto id : {504, 505, 506, 507}) EXPECT_FALSE(Cached(id)) << id;
    EXPECT_TRUE(Cached(501));
}

class NamedOpponentTest : public GameMenuTest {
protected:
    // Static because it runs to build the base class argument, before the object exists. The name
    // is changed on player 2001, the opponent of the one seeded match.
    static WorldTables Tables() {
        auto t = OnlyMatches({{601, 2001, GameType::FriendlyMatch, MatchSeed::OpponentPlays, 0, true}});
        for (auto& p : t.players)
            if (p.id == 2001) p.displayName = "<color=red><b>برنده</b></color>😀";
        return t;
    }
    NamedOpponentTest() : GameMenuTest(Tables()) {}
};

TEST_F(NamedOpponentTest, NamesAreShownAsPlainText) {
    OpenHome();
    auto* name = UiDriver::FindComponent<Platform::UI::Text>("CompetitorUserTurnGameView-2/Card/UserInfo/DisplayName/Name");
    ASSERT_NE(name, nullptr);
    // With rich text off the tags are drawn as letters, so a player's name cannot restyle the row.
    EXPECT_FALSE(name->richText());
    EXPECT_EQ(name->text(), "<color=red><b>برنده</b></color>") << "markup stays text, the emoji is dropped";
    EXPECT_EQ(UiDriver::ReadText("CompetitorUserTurnGameView-2/Card/GameType"), "دوستانه");
}

TEST_F(GameMenuTest, SharingSendsThePromotionWithTheStoreLink) {
    OpenHome();
    auto& sheet = Get<Platform::Share::ShareSheet>();
    ASSERT_EQ(ui.Press("MainPanelView-0/Card/ShareButton"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return sheet.isOpen(); }, 3000));
    // A reference into the sheet's current item, used until the end of the test, so the sheet has
    // to stay open that long.
    const auto& text = sheet.current()->text;
    const std::string me = std::to_string(Get<Services::IAccountService>().userId());
    EXPECT_TRUE(text.starts_with(std::string(Presentation::HomePage::Home::GameMenu::GameMenuUI::promotionText) + "\n\n"));
    // The build names no store: the direct link.
    EXPECT_TRUE(text.ends_with("https://palquin.ir/invite/" + me)) << text;
    EXPECT_TRUE(sheet.current()->files.empty()) << "no poster packaged in the tests";

    // For a person to read, when PALQUIN_SCREENSHOT_DIR asks for it: the shared text as the
    // receiving app would show it, right to left and wrapped.
    if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
    std::string error;
    auto window = Testing::OpenOffscreenWindow(&error);
    // Without a window the test is reported as skipped with the reason, instead of failing on a
    // machine that cannot draw.
    if (!window) GTEST_SKIP() << error;
    auto* page = Presentation::Theme::MakePanel("SharedText", canvas, Presentation::Theme::Palette::surface);
    Presentation::Theme::Stretch(*page);
    auto* label = Presentation::Theme::MakeLabel("Text", page, text, Presentation::Theme::FontSize::body,
                                                 Presentation::Theme::Palette::text);
    Presentation::Theme::Stretch(*label->gameObject(), Presentation::Theme::Spacing::large);
    RunFrame();
    EXPECT_TRUE(Testing::Shoot(*window, "share_text"));
}
