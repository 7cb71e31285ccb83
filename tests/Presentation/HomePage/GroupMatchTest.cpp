// Group matches against the local world's bot group, end to end over its group
// hub: the match page opened from the group page, the participants chosen, the
// search, the match found, the player's turns played through the board's
// question page while the bots play theirs, the match's end and its history;
// and the rules of the board and of the participant list as tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Views/SwitchButton.h"
#include "HomeSceneFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Platform/UI/Image.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/HomePage/Groups/Games/Active/GroupActiveGameUI.h"
#include "Presentation/HomePage/Groups/Games/GroupGameTotalStatus.h"
#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"
#include "Presentation/HomePage/Groups/Games/History/GroupGameHistoryUI.h"
#include "Presentation/HomePage/Groups/Games/Search/GroupGameSearchUI.h"
#include "Presentation/HomePage/Groups/Games/SelectUsers/GroupGameSelectUsersUI.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin {
namespace {

using Domain::Enums::MultipleChoice;
using Platform::UI::UiDriver;
using Presentation::HomePage::Groups::GroupContainerUI;
using Presentation::HomePage::Groups::Group::GroupUI;
using Presentation::WebSocket::GroupGameStatusViewMode;
namespace Games = Presentation::HomePage::Groups::Games;
namespace Status = Games::Status;
using Services::Models::GroupGames::GroupGameServiceOutput;
using Services::Models::GroupGames::GroupGameRoundServiceModel;
using Services::Models::GroupGames::Users::GroupStateUserModel;
using Services::Models::GroupGames::Users::UserRoundModel;

constexpr std::int64_t me = 1001;
constexpr std::int64_t coLeader = 2001;
constexpr std::int64_t member = 2002;

class GroupMatchTest : public Testing::HomeSceneFixture {
protected:
    explicit GroupMatchTest(Testing::LocalServer::WorldTables tables = NoRewardDue(),
                            std::chrono::milliseconds botDelay = std::chrono::milliseconds(0))
        : HomeSceneFixture(std::move(tables), botDelay) {}
    GroupMatchTest(Testing::LocalServer::WorldTables tables, Testing::LocalServer::LocalWorldOptions options)
        : HomeSceneFixture(std::move(tables), std::move(options)) {}

    void SetUp() override {
        SignInAndLoad();
        EnterHome();
    }

    GroupContainerUI* tab() { return dynamic_cast<GroupContainerUI*>(home().groupContainerUI()); }
    GroupUI* groupPage() { return tab()->groupUI; }
    Games::GroupGameUI* matchPage() { return groupPage()->groupGameUI; }
    Status::GroupGameStatusUI* board() { return matchPage()->groupGameStatusUI; }
    Presentation::MiniGames::QuestionUI& question() { return *board()->questionPage.ui; }
    std::size_t Sent(const std::string& operation) { return world->server().RequestsTo("/api/v2/" + operation).size(); }

    // The groups tab, then the group page's match button: the page with the lobby's panel.
    void OpenMatchPage() {
        ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] {
            auto* c = Resolve<Presentation::WebSocket::IGroupHub>().connection();
            return groupPage()->isOpen() && Resolve<Services::IGroupService>().currentGroup() && c &&
                   c->state() == Platform::SignalR::HubConnectionState::Connected;
        }));
        ASSERT_EQ(ui.Press(groupPage()->groupGameButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->isOpen() && matchPage()->selectUsersPanel(); }))
            << UiDriver::Dump();
        RunFrames(2);  // the rows laid out
    }

    static std::vector<std::int64_t> Ids(const std::vector<GroupStateUserModel>& users) {
        std::vector<std::int64_t> ids;
        for (const auto& u : users) ids.push_back(u.id);
        return ids;
    }

    MultipleChoice Right() {
        for (const auto& row : Testing::LocalServer::DefaultTables().questions)
            if (question().question()->question && row.question == *question().question()->question) return row.correct;
        ADD_FAILURE() << "question not in the tables";
        return MultipleChoice::A;
    }

    // One step of a turn: the get-ready tap, the question, the answer, the page's close.
    void AnswerOne(bool right) {
        auto* getReady = board()->getReadyUI;
        using Presentation::HomePage::Home::GetReady::GetReadyStatus;
        ASSERT_TRUE(RunUntilDelivered([&] { return getReady->isOpen() && getReady->getReadyStatus() == GetReadyStatus::Waiting; }))
            << UiDriver::Dump();
        ASSERT_EQ(ui.Press(getReady->clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return question().isOpen() && question().IsPlaying; })) << UiDriver::Dump();
        const MultipleChoice key = right ? Right() : static_cast<MultipleChoice>((static_cast<int>(Right()) + 1) % 4);
        Presentation::MiniGames::Option* option = nullptr;
        for (auto* o : board()->questionPage.player->options)
            if (o->key() == key) option = o;
        ASSERT_NE(option, nullptr);
        RunUntilDelivered([&] { return UiDriver::Check(option->button) == UiDriver::PressResult::Pressed; });
        ASSERT_EQ(ui.Press(option->button), UiDriver::PressResult::Pressed) << UiDriver::Dump();
        ASSERT_TRUE(RunUntilDelivered([&] { return !question().isOpen(); }));
    }

    // Starts a turn from the row of `category` and plays its five steps, the first `right` right.
    void PlayTurn(int row, int right) {
        RunForDelivered(0.2);  // the bots' pushes in and the board's rows laid out
        auto* play = board()->rows().at(static_cast<std::size_t>(row))->playButton.Get();
        ASSERT_NE(play, nullptr);
        ASSERT_EQ(ui.Press(play->button()), UiDriver::PressResult::Pressed) << UiDriver::Dump();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            AnswerOne(i < right);
            if (HasFatalFailure()) return;
        }
    }

    // The player's finished turns on the board, in match order.
    std::vector<UserRoundModel> OwnTurns() {
        std::vector<UserRoundModel> turns;
        for (const auto& round : board()->gameData.groupGameRounds)
            if (round.teammateRound && round.teammateRound->userId == me) turns.push_back(*round.teammateRound);
        return turns;
    }
};

TEST_F(GroupMatchTest, AMatchRunsFromTheSearchThroughBothTurnsToItsHistory) {
    OpenMatchPage();
    auto* selection = matchPage()->selectUsersPanel();
    // Everyone is ready: by score, the player last; all preselected.
    EXPECT_EQ(Ids(selection->GetSelectedUsers()), (std::vector<std::int64_t>{member, coLeader, me}));
    // The seeded last match heads the list.
    ASSERT_TRUE(selection->latestGameStatus.Get());
    EXPECT_TRUE(selection->latestGameStatus.Get()->gameObject()->activeSelf());

    // The player leaves the member out; the page remembers the choice.
    ASSERT_EQ(ui.Press(selection->rows().at(0)->button.Get()), UiDriver::PressResult::Pressed);
    EXPECT_EQ(selection->selectedUserCounterText.Get()->text(), "تعداد کاربرهای انتخاب شده: 2");
    EXPECT_EQ(matchPage()->currentSelectedUsers(), (std::vector<std::int64_t>{coLeader, me}));

    // He says he is not ready: his mark changes, his choice of rows stays.
    auto* ready = matchPage()->readySwitch.Get();
    ASSERT_TRUE(ready->active());
    ASSERT_EQ(ui.Press(ready->gameObject()->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("GroupGames/SetReadyState") == 1; }));
    RunForDelivered(0.5);
    auto* mine = selection->rows().at(2);
    EXPECT_FALSE(mine->isVolunteer());
    EXPECT_TRUE(mine->selected()) << "the manual choice survives the ready change";
    EXPECT_FALSE(selection->rows().at(0)->selected());

    // A reload rebuilds the panel with the same choice, the unready player still last.
    matchPage()->GetGroupGameState();
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->selectUsersPanel() && matchPage()->selectUsersPanel() != selection; }));
    selection = matchPage()->selectUsersPanel();
    RunFrames(2);
    EXPECT_EQ(Ids(selection->GetSelectedUsers()), (std::vector<std::int64_t>{coLeader, me}));
    EXPECT_FALSE(ready->active());

    // The search starts; the world finds the bot group and the hub's event brings the match.
    ASSERT_EQ(ui.Press(selection->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->activeGamePanel() != nullptr; })) << UiDriver::Dump();
    EXPECT_EQ(Sent("GroupGames/StartSearching"), 1u);
    auto* active = matchPage()->activeGamePanel();
    RunFrames(2);
    ASSERT_EQ(active->rows().size(), 2u);
    EXPECT_TRUE(active->totalStatus.Get()->timerContainer.Get()->activeSelf());

    // The board: three categories, each open to the player's first turn.
    const auto coins = Resolve<Services::IAccountService>().data()->coins();
    ASSERT_EQ(ui.Press(active->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return board()->isOpen() && board()->rows().size() == 3; })) << UiDriver::Dump();
    EXPECT_FALSE(matchPage()->content.Get()->activeSelf());
    for (const auto& row : board()->models()) EXPECT_EQ(row.playState, Status::GroupGameStatusPlayState::Start);

    PlayTurn(0, 3);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntilDelivered([&] { return OwnTurns().size() == 1 && OwnTurns()[0].finished; })) << UiDriver::Dump();
    EXPECT_EQ(OwnTurns()[0].starCount, 3);
    EXPECT_EQ(OwnTurns()[0].answeredCount, 5);
    EXPECT_EQ(Resolve<Services::IAccountService>().data()->coins(), coins - 20);
    EXPECT_EQ(Sent("GroupGames/Answer"), 5u);
    EXPECT_TRUE(board()->pseudoContent.Get()->activeSelf());
    EXPECT_FALSE(board()->getReadyUI->isOpen());

    // A second turn, in the same category.
    for (const auto& row : board()->models()) EXPECT_EQ(row.playState, Status::GroupGameStatusPlayState::Start);
    PlayTurn(0, 5);
    ASSERT_FALSE(HasFatalFailure());
    // The bots finish theirs; the world ends the match, and the page is back at the lobby.
    ASSERT_TRUE(RunUntilDelivered([&] { return !board()->isOpen() && matchPage()->selectUsersPanel(); }))
        << UiDriver::Dump();
    EXPECT_TRUE(matchPage()->content.Get()->activeSelf());

    // The history, newest first; the new match on the board shows the player's coins.
    ASSERT_EQ(ui.Press(matchPage()->historyButton.Get()), UiDriver::PressResult::Pressed);
    auto* history = matchPage()->groupGameHistoryUI;
    ASSERT_TRUE(RunUntilDelivered([&] { return history->isOpen() && history->rows().size() == 2; }));
    RunFrames(2);
    auto* newest = history->rows().front();
    ASSERT_EQ(ui.Press(newest->button.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return board()->isOpen() && board()->viewMode() == GroupGameStatusViewMode::History; }));
    const auto& game = board()->gameData;
    const int perStar = game.currentGroup.totalPoints > game.opponentGroup.totalPoints    ? 30
                        : game.currentGroup.totalPoints == game.opponentGroup.totalPoints ? 15
                                                                                          : 10;
    EXPECT_EQ(board()->rewardText.Get()->text(), "جایزه تو: " + std::to_string(8 * perStar) + " سکه");
    EXPECT_EQ(newest->resultText.Get()->text(),
              perStar == 30 ? "بردین" : perStar == 15 ? "برابر" : "باختین");
    for (const auto& row : board()->models()) EXPECT_EQ(row.playState, Status::GroupGameStatusPlayState::Disable);
    // Back: the same list again.
    UiDriver::PressBack();
    ASSERT_TRUE(RunUntilDelivered([&] { return !board()->isOpen() && history->gameObject()->activeSelf(); }));
    EXPECT_EQ(history->rows().size(), 2u);
}

// A world whose opponent group takes its time (an hour of bot delays), so the search panel stays.
class GroupMatchSlowSearchTest : public GroupMatchTest {
protected:
    GroupMatchSlowSearchTest() : GroupMatchTest(SlowSearch(), std::chrono::milliseconds(1000)) {}
    static Testing::LocalServer::WorldTables SlowSearch() {
        auto tables = NoRewardDue();
        tables.groupMatch.searchDelays = 3600;
        return tables;
    }
};

TEST_F(GroupMatchSlowSearchTest, ACancelledSearchComesBackToTheLobbyOnTheHubsWord) {
    OpenMatchPage();
    ASSERT_EQ(ui.Press(matchPage()->selectUsersPanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->searchPanel() != nullptr; }));
    auto* search = matchPage()->searchPanel();
    // The members in the order the selection gave them, the player's row marked.
    ASSERT_EQ(search->rows().size(), 3u);
    EXPECT_EQ(search->rows().at(2)->background.Get()->color.r, Presentation::Theme::Palette::ownRow.r);
    ASSERT_EQ(ui.Press(search->cancelButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->selectUsersPanel() != nullptr; }));
    EXPECT_EQ(Sent("GroupGames/StopSearching"), 1u);
    EXPECT_EQ(Sent("GroupGames/GetGroupState"), 2u) << "the search-stopped event reloaded the state";
}

TEST_F(GroupMatchSlowSearchTest, ACancelTheServerNoLongerKnowsWarnsAndReportsTheSearchEnded) {
    OpenMatchPage();
    ASSERT_EQ(ui.Press(matchPage()->selectUsersPanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->searchPanel() != nullptr; }));
    world->SetFault("GroupGames/StopSearching", {.resultCode = 2, .message = "", .times = 1});
    ASSERT_EQ(ui.Press(matchPage()->searchPanel()->cancelButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialogShows("Ok"); }));
    EXPECT_EQ(TopDialogMessage(), "کاربر دیگه‌ای جستجوی رقابت گروهی رو لغو کرده");
    ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
    RunForDelivered(0.5);
    EXPECT_FALSE(TopDialogShows("Ok")) << "no further prompt";
    EXPECT_NE(matchPage()->searchPanel(), nullptr) << "the panel waits for the hub's word";
}

TEST_F(GroupMatchSlowSearchTest, TooFewParticipantsNameTheAllowedNumbersAndSendNothing) {
    OpenMatchPage();
    auto* selection = matchPage()->selectUsersPanel();
    ASSERT_EQ(ui.Press(selection->rows().at(0)->button.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(selection->rows().at(1)->button.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(selection->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialogShows("Ok"); }));
    EXPECT_EQ(TopDialogMessage(), "تعداد افرادی که برای شرکت در رقابت گروهی انتخاب کردی باید 2 یا 3 باشه");
    RunForDelivered(0.5);
    EXPECT_EQ(Sent("GroupGames/StartSearching"), 0u);
}

// The match is found at once; the start of the running match and its end are what matter here.
TEST_F(GroupMatchTest, AMatchTheServerNoLongerHasReloadsTheStateInPlaceOfAnError) {
    OpenMatchPage();
    ASSERT_EQ(ui.Press(matchPage()->selectUsersPanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->activeGamePanel() != nullptr; }));
    RunFrames(2);
    const auto states = Sent("GroupGames/GetGroupState");
    world->SetFault("GroupGames/GetCurrentGame", {.resultCode = 2, .message = "", .times = 1});
    ASSERT_EQ(ui.Press(matchPage()->activeGamePanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("GroupGames/GetGroupState") == states + 1; }));
    RunForDelivered(0.5);
    EXPECT_FALSE(board()->isOpen());
    EXPECT_FALSE(TopDialogShows("Ok")) << "no error prompt";
    EXPECT_NE(matchPage()->activeGamePanel(), nullptr);
}

// Sessions that outlast a match, so the clock can be moved past its end.
class GroupMatchLongSessionTest : public GroupMatchTest {
protected:
    GroupMatchLongSessionTest() : GroupMatchTest(NoRewardDue(), LongSessions()) {}
    static Testing::LocalServer::LocalWorldOptions LongSessions() {
        auto options = QuickWorld();
        options.tokenLifetime = std::chrono::hours(72);
        return options;
    }
};

TEST_F(GroupMatchLongSessionTest, WhenTheMatchsTimeRunsOutTheBoardClosesAndTheLobbyComesBack) {
    OpenMatchPage();
    ASSERT_EQ(ui.Press(matchPage()->selectUsersPanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return matchPage()->activeGamePanel() != nullptr; }));
    RunFrames(2);
    ASSERT_EQ(ui.Press(matchPage()->activeGamePanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return board()->isOpen() && board()->rows().size() == 3; }));
    // Past the match's 26 hours: the world ends it and the app's clock hears of it.
    world->SetServerTime(world->Now() + std::chrono::hours(27));
    ASSERT_TRUE(RunUntilDelivered([&] { return !board()->isOpen() && matchPage()->selectUsersPanel(); }))
        << UiDriver::Dump();
    EXPECT_FALSE(TopDialogShows("Ok"));
    // The ended match heads the lobby.
    const auto* latest = matchPage()->selectUsersPanel()->latestGameStatus.Get();
    ASSERT_NE(latest, nullptr);
    EXPECT_TRUE(latest->gameObject()->activeSelf());
}

// A world whose group has no finished match yet.
class GroupMatchWithoutHistoryTest : public GroupMatchTest {
protected:
    GroupMatchWithoutHistoryTest() : GroupMatchTest(Fresh()) {}
    static Testing::LocalServer::WorldTables Fresh() {
        auto tables = NoRewardDue();
        tables.groupMatch.seedFinishedMatch = false;
        return tables;
    }
};

TEST_F(GroupMatchWithoutHistoryTest, AnEmptyHistorySaysSoAndOpensNoList) {
    OpenMatchPage();
    EXPECT_FALSE(matchPage()->selectUsersPanel()->latestGameStatus.Get()->gameObject()->activeSelf())
        << "no last match above the list";
    ASSERT_EQ(ui.Press(matchPage()->historyButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialogShows("Ok"); }));
    EXPECT_EQ(TopDialogMessage(), "موردی برای نمایش وجود نداره");
    EXPECT_FALSE(matchPage()->groupGameHistoryUI->isOpen());
    EXPECT_TRUE(matchPage()->isOpen());
}

// ---- the rules as tables

GroupGameServiceOutput Match(std::vector<GroupGameRoundServiceModel> rounds,
                             std::vector<std::int64_t> users = {me, coLeader, 2101, 2102}) {
    GroupGameServiceOutput game;
    game.categories = {{1, "تاریخ", "history"}, {2, "جغرافیا", "geography"}, {3, "علوم", "science"}};
    for (auto id : users) game.groupGameUsers.push_back({std::nullopt, "u" + std::to_string(id), id, 1});
    game.groupGameRounds = std::move(rounds);
    return game;
}

GroupGameRoundServiceModel Round(std::int64_t id, std::int32_t category, std::optional<UserRoundModel> teammate,
                                 std::optional<UserRoundModel> competitor = std::nullopt) {
    GroupGameRoundServiceModel round;
    round.id = id;
    round.category = Domain::Enums::Category{category, std::nullopt, std::nullopt};
    round.teammateRound = teammate;
    round.competitorRound = competitor;
    return round;
}

UserRoundModel Turn(std::int64_t user, std::int32_t answered, std::int32_t stars, bool finished) {
    return UserRoundModel{answered, stars, finished, user};
}

TEST(GroupMatchBoardRules, PlayButtonsFollowThePlayersTurns) {
    using S = Status::GroupGameStatusPlayState;
    struct Case {
        const char* name;
        GroupGameServiceOutput game;
        GroupGameStatusViewMode mode;
        std::vector<S> states;
    };
    const Case cases[] = {
        {"no turn yet", Match({}), GroupGameStatusViewMode::CurrentGame, {S::Start, S::Start, S::Start}},
        {"history", Match({}), GroupGameStatusViewMode::History, {S::Disable, S::Disable, S::Disable}},
        {"not a participant", Match({}, {coLeader, 2101}), GroupGameStatusViewMode::CurrentGame,
         {S::Disable, S::Disable, S::Disable}},
        {"an open turn resumes in its row only", Match({Round(1, 2, Turn(me, 2, 1, false))}),
         GroupGameStatusViewMode::CurrentGame, {S::Disable, S::Resume, S::Disable}},
        {"one finished turn: a second anywhere", Match({Round(1, 2, Turn(me, 5, 3, true))}),
         GroupGameStatusViewMode::CurrentGame, {S::Start, S::Start, S::Start}},
        {"two turns: nothing more", Match({Round(1, 2, Turn(me, 5, 3, true)), Round(2, 2, Turn(me, 5, 1, true))}),
         GroupGameStatusViewMode::CurrentGame, {S::Disable, S::Disable, S::Disable}},
        {"a teammate's turns count for nothing", Match({Round(1, 1, Turn(coLeader, 5, 3, true)), Round(2, 1, Turn(coLeader, 5, 3, true))}),
         GroupGameStatusViewMode::CurrentGame, {S::Start, S::Start, S::Start}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<S> states;
        for (const auto& row : Status::CreateDataModelList(c.game, me, c.mode, 20)) states.push_back(row.playState);
        EXPECT_EQ(states, c.states);
    }
}

TEST(GroupMatchBoardRules, StarsShowWhatEachSideMayKnowAndSplitAtTheSidesBestTurn) {
    struct Case {
        const char* name;
        std::vector<GroupGameRoundServiceModel> rounds;
        GroupGameStatusViewMode mode;
        // Per sub-round: teammate (start, half, full), competitor (start, half, full); -1: no side.
        std::vector<std::array<int, 6>> stars;
    };
    const Case cases[] = {
        {"own unfinished turn shows its answers, the opponent's unfinished none",
         {Round(1, 1, Turn(me, 2, 1, false), Turn(2101, 3, 2, false))}, GroupGameStatusViewMode::CurrentGame,
         {{2, 0, 1, 0, 0, 0}}},
        {"another member's unfinished turn shows none", {Round(1, 1, Turn(coLeader, 2, 2, false))},
         GroupGameStatusViewMode::CurrentGame, {{0, 0, 0, -1, -1, -1}}},
        {"history shows finished turns only", {Round(1, 1, Turn(me, 2, 1, false), Turn(2101, 5, 4, true))},
         GroupGameStatusViewMode::History, {{0, 0, 0, 5, 0, 4}}},
        {"a second turn of 3 after one of 2 is 2 half and 1 full",
         {Round(1, 1, Turn(me, 5, 2, true)), Round(2, 1, Turn(me, 5, 3, true))}, GroupGameStatusViewMode::CurrentGame,
         {{5, 0, 2, -1, -1, -1}, {5, 2, 1, -1, -1, -1}}},
        {"a weaker second turn is all half", {Round(1, 1, Turn(coLeader, 5, 4, true)), Round(2, 1, Turn(coLeader, 5, 1, true))},
         GroupGameStatusViewMode::CurrentGame, {{5, 0, 4, -1, -1, -1}, {5, 1, 0, -1, -1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto game = Match(c.rounds);
        const auto subrounds = Status::SubRounds(game, c.rounds, me, c.mode);
        ASSERT_EQ(subrounds.size(), c.stars.size());
        for (std::size_t i = 0; i < subrounds.size(); ++i) {
            const auto& s = subrounds[i];
            const auto side = [](const std::optional<Status::GroupGameUserInfoViewParams>& p) {
                return p ? std::array<int, 3>{p->startCount, p->halfStars, p->fullStars} : std::array<int, 3>{-1, -1, -1};
            };
            const auto t = side(s.teammateParams);
            const auto o = side(s.competitorParams);
            EXPECT_EQ((std::array<int, 6>{t[0], t[1], t[2], o[0], o[1], o[2]}), c.stars[i]) << "sub-round " << i;
        }
    }
}

TEST(GroupMatchBoardRules, AStarsPressOpensOnlyWhatMayBeSeenAndNeverReadsPastTheMatch) {
    using P = Status::StarsPress;
    const auto game = Match({Round(1, 1, Turn(me, 5, 3, true), Turn(2101, 2, 1, false)),
                             Round(2, 1, Turn(coLeader, 5, 2, true), Turn(2102, 5, 4, true)),
                             Round(3, 2, Turn(coLeader, 5, 2, true), Turn(2101, 1, 0, false))});
    struct Case {
        const char* name;
        std::int64_t round, user;
        GroupGameStatusViewMode mode;
        P expected;
    };
    const Case cases[] = {
        {"own finished turn", 1, me, GroupGameStatusViewMode::CurrentGame, P::Open},
        {"an unfinished turn", 1, 2101, GroupGameStatusViewMode::CurrentGame, P::Unfinished},
        {"both finished", 2, 2102, GroupGameStatusViewMode::CurrentGame, P::Open},
        {"a teammate's turn before the opponent finished", 3, coLeader, GroupGameStatusViewMode::CurrentGame, P::BothSidesFirst},
        {"the same in history", 3, coLeader, GroupGameStatusViewMode::History, P::Open},
        {"a member without a turn in the round", 2, me, GroupGameStatusViewMode::CurrentGame, P::NotAvailable},
        {"a round not in the match", 99, me, GroupGameStatusViewMode::History, P::NotAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Status::CheckStarsPress(game, c.round, c.user, me, c.mode), c.expected);
    }
}

TEST(GroupMatchBoardRules, TheRewardIsTheOwnStarsTimesTheStatesPerStarCoinsOfTheResult) {
    struct Case {
        const char* name;
        std::int32_t ours, theirs;
        std::vector<GroupGameRoundServiceModel> rounds;
        std::int32_t reward;
    };
    const Case cases[] = {
        {"won", 9, 6, {Round(1, 1, Turn(me, 5, 3, true)), Round(2, 2, Turn(me, 5, 2, true)), Round(3, 1, Turn(coLeader, 5, 4, true))}, 5 * 40},
        {"tied", 6, 6, {Round(1, 1, Turn(me, 5, 3, true))}, 3 * 17},
        {"lost", 2, 6, {Round(1, 1, Turn(me, 5, 2, true))}, 2 * 5},
        {"an unfinished turn counts nothing", 2, 6, {Round(1, 1, Turn(me, 3, 2, false))}, 0},
        {"no own turns", 9, 6, {Round(1, 1, Turn(coLeader, 5, 4, true))}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = Match(c.rounds);
        game.currentGroup.totalPoints = c.ours;
        game.opponentGroup.totalPoints = c.theirs;
        EXPECT_EQ(Status::CalculateReward(game, me, {40, 17, 5}), c.reward);
    }
}

TEST(GroupMatchParticipants, ReadyFirstThenByScoreThenById) {
    const auto user = [](std::int64_t id, bool ready, std::int32_t score) {
        GroupStateUserModel u;
        u.id = id;
        u.readyForGroupGame = ready;
        u.score = score;
        return u;
    };
    struct Case {
        const char* name;
        std::vector<GroupStateUserModel> users;
        std::vector<std::int64_t> order;
    };
    const Case cases[] = {
        {"ready before score", {user(1, false, 900), user(2, true, 10)}, {2, 1}},
        {"score among the ready", {user(1, true, 10), user(2, true, 900)}, {2, 1}},
        {"ties by ascending id", {user(9, true, 50), user(3, true, 50), user(5, false, 50), user(4, false, 50)}, {3, 9, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> order;
        for (const auto& u : Games::SelectUsers::OrderMembers(c.users)) order.push_back(u.id);
        EXPECT_EQ(order, c.order);
    }
    const std::optional<std::vector<std::int64_t>> none;
    EXPECT_TRUE(Games::SelectUsers::InitiallySelected(user(1, true, 0), none));
    EXPECT_FALSE(Games::SelectUsers::InitiallySelected(user(1, false, 0), none));
    EXPECT_TRUE(Games::SelectUsers::InitiallySelected(user(1, false, 0), std::vector<std::int64_t>{1}));
    EXPECT_FALSE(Games::SelectUsers::InitiallySelected(user(2, true, 0), std::vector<std::int64_t>{1}));
    EXPECT_EQ(Games::SelectUsers::InvalidNumberOfParticipantsText({3, 5}),
              "تعداد افرادی که برای شرکت در رقابت گروهی انتخاب کردی باید 3 یا 5 باشه");
}

TEST(GroupMatchPanels, TheStateMapsToItsPanelAndAnUnknownOneToNone) {
    using Domain::Enums::GroupGameState;
    EXPECT_EQ(Games::StatusOf(GroupGameState::Idle), Games::GroupGameStatus::SelectUsers);
    EXPECT_EQ(Games::StatusOf(GroupGameState::Searching), Games::GroupGameStatus::Search);
    EXPECT_EQ(Games::StatusOf(GroupGameState::HasGame), Games::GroupGameStatus::ActiveGame);
    EXPECT_EQ(Games::StatusOf(static_cast<GroupGameState>(7)), std::nullopt);
}

TEST(GroupMatchPanels, TheCountdownShowsTotalHoursAndNeverANegativeTime) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    struct Case {
        seconds remaining;
        const char* text;
    };
    const Case cases[] = {
        {hours(26) + minutes(5), "زمان باقیمانده\n26:05"},
        {minutes(59) + seconds(59), "زمان باقیمانده\n0:59"},
        {seconds(-30), "زمان باقیمانده\n0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Games::GroupGameTotalStatus::CountdownText(c.remaining), c.text);
    }
}

TEST(GroupMatchPanels, OpponentsShorterThanTheTeamLeaveAnEmptySeatInPlaceOfReadingPastTheList) {
    using Services::Models::GroupGames::Users::ActiveGameUserModel;
    ActiveGameUserModel a;
    a.id = 1;
    a.playedTime = 2;
    ActiveGameUserModel b;
    b.id = 2;
    ActiveGameUserModel x;
    x.id = 9;
    const auto pairs = Games::Active::PairMembers({a, b}, {x});
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].opponent.id, 9);
    EXPECT_EQ(pairs[1].opponent.id, 0);
    EXPECT_EQ(pairs[1].teammate.id, 2);
}

}  // namespace
}  // namespace Palquin
