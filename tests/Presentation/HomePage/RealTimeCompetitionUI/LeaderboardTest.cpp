// The standings between the mini-games of a real-time match: rows in the
// server's order with the player's own row marked, the countdown to the next
// mini-game or the result, the pip strip, and the end-of-match questions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StandInAccountService.h"
#include "support/OffscreenShot.h"
#include "support/UiFixture.h"

#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeItemView.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/LeaderboardRealtimeMiniGameChallengeUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/QuestionCompetition.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"

namespace Palquin::Testing {
namespace {

namespace RT = Presentation::HomePage::Home::RealTimeCompetitionUI;
using Model = RT::LeaderboardRealtimeMiniGameChallengeUI::Model;
using Presentation::WebSocket::Models::InformativeGameLeaderboardUserModel;

// The account service and the generated standings share this id, which is how a row counts as the
// player's own. Other generated ids start at 900, so they cannot collide with it.
constexpr std::int64_t me = 501;

// Points, right answers and remaining time are all derived from `points` but come out different:
// 80 points give 8 right answers and 26 seconds. A row that shows one figure in another's place
// therefore fails the test.
InformativeGameLeaderboardUserModel User(std::int64_t id, std::int32_t points) {
    InformativeGameLeaderboardUserModel u;
    u.userId = id;
    u.points = points;
    u.displayName = "بازیکن " + std::to_string(id);
    u.level = static_cast<std::int32_t>(id % 20);
    u.rightAnsweredCount = points / 10;
    u.totalRemainingTimeInSeconds = points / 3;
    u.avatar = "1003-2010";
    return u;
}

// The server's order; `mine` is the position of the player's own row (none: no own row).
Model Standings(int players, std::optional<int> mine, float seconds = 5, bool finished = false,
                std::optional<std::int32_t> next = 2, std::int32_t total = 7) {
    Model m;
    for (int i = 0; i < players; ++i) {
        // The empty check comes first, so `mine` is dereferenced only when it is set. With four
        // players and `mine` 2 the ids are 900, 901, 501, 903 and the points 100, 80, 60, 40. A
        // position outside the list gives standings without an own row.
        const std::int64_t id = mine && *mine == i ? me : 900 + i;
        m.users.push_back(User(id, 100 - i * 20));
    }
    m.leaderboardTimeInSeconds = seconds;
    m.miniGamesFinished = finished;
    m.nextminiGameIndex = next;
    m.totalminiGameCount = total;
    return m;
}

// Builds the board alone on the fixture's canvas, with no world behind it. Each test plays the
// server by calling SetData, then lets time pass with RunFrame or RunFor.
class LeaderboardTest : public UiFixture {
protected:
    // The bindings must come before the injections that resolve them. The row list gets the
    // container in a call of its own, before a test hands over standings. The board is made active
    // last, because its blink does not run while it is hidden.
    LeaderboardTest() {
        container.BindInstance<Services::IAccountService>(account);
        container.BindInstance<Presentation::Avatars::AvatarService>(avatars);
        board = RT::LeaderboardRealtimeMiniGameChallengeUI::Build(canvas);
        container.Inject(*board);
        board->usersInformativeChallenge->Inject(container);
        board->gameObject()->SetActive(true);
    }

    std::string TimerText() const { return board->timerText->text(); }
    // Returns the live list, which also holds the views that are hidden at the moment. A test that
    // compares before and after has to copy it first.
    const std::vector<RT::DetailsRealtimeMiniGameChallengeItemView*>& Rows() const {
        return board->usersInformativeChallenge->itemViews();
    }
    std::string PipSprite(int i) const { return board->questionCompetition->questions[i]->sprite->name; }
    bool PipShown(int i) const { return board->questionCompetition->questions[i]->gameObject()->activeSelf(); }

    // The account and the avatars are declared before the container that is bound to them. Members
    // are destroyed in reverse order, so the container goes first and never outlives its
    // instances.
    StandInAccountService account{me};
    Presentation::Avatars::AvatarService avatars{Presentation::Avatars::AvatarDescriptor{}};
    Platform::DI::DiContainer container;
    RT::LeaderboardRealtimeMiniGameChallengeUI* board = nullptr;
};

TEST_F(LeaderboardTest, RowsFollowTheServersOrderWithMedalsAndTheOwnRowMarked) {
    board->SetData(Standings(4, 2), {});
    ASSERT_EQ(Rows().size(), 4u);
    // The first three places have a sprite each; the fourth row shows what a place without a medal
    // gets.
    const std::vector<std::string> medals{"RankFirst", "RankSecond", "RankThird", "RankDefault"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* row = Rows()[i];
        const auto& sent = board->data().users[i];
        EXPECT_TRUE(row->gameObject()->activeSelf());
        // User() sets no rank, so the expected one comes from the position: the row at index 2
        // must carry rank 3.
        EXPECT_EQ(row->data().rank, i + 1);
        EXPECT_EQ(row->data().state, Domain::Enums::InformativeGameState::Playing);
        EXPECT_EQ(row->data().totalRemaningTimeInSeconds, sent.totalRemainingTimeInSeconds);
        EXPECT_EQ(row->rankText->text(), std::to_string(i + 1));
        EXPECT_EQ(row->rankImage->sprite->name, medals[i]);
        EXPECT_EQ(row->pointsText->text(), std::to_string(sent.points));
        EXPECT_EQ(row->totalRemaningTimeInSecondsText->text(), std::to_string(sent.totalRemainingTimeInSeconds));
        EXPECT_EQ(row->rightAnsweredCountText->text(), std::to_string(sent.rightAnsweredCount));
        EXPECT_EQ(row->userInfoView->displayNameView.text(), sent.displayName);
        EXPECT_EQ(row->userInfoView->levelText->text(), std::to_string(sent.level));
        EXPECT_EQ(row->userInfoView->avatar(), "1003-2010");
        EXPECT_EQ(row->Background->color, i == 2 ? row->SelfColor : Platform::UI::Color::white());
    }
    // Without this check the colour comparison in the loop would also pass if the own row's tint
    // were plain white, that is, not marked at all.
    EXPECT_NE(Rows()[2]->SelfColor, Platform::UI::Color::white());
}

TEST_F(LeaderboardTest, RowViewsAreReusedAndExtraOnesHidden) {
    board->SetData(Standings(4, 0), {});
    // `auto` makes a copy of the list here, so the later comparisons are against the original four
    // pointers and not against the list itself.
    const auto first = Rows();
    board->SetData(Standings(2, 1), {});
    ASSERT_EQ(Rows(), first);  // the same four views, none destroyed
    EXPECT_TRUE(Rows()[0]->gameObject()->activeSelf());
    EXPECT_TRUE(Rows()[1]->gameObject()->activeSelf());
    EXPECT_FALSE(Rows()[2]->gameObject()->activeSelf());
    EXPECT_FALSE(Rows()[3]->gameObject()->activeSelf());
    // The own row moved from index 0 to index 1. A reused view has to lose its old tint as well as
    // gain a new one, hence the check for white on row 0.
    EXPECT_EQ(Rows()[1]->Background->color, Rows()[1]->SelfColor);
    EXPECT_EQ(Rows()[0]->Background->color, Platform::UI::Color::white());
    // The children are counted after a frame, so a view removed during that frame would be missing
    // from the four.
    RunFrame();
    EXPECT_EQ(board->usersInformativeChallenge->itemViewContainer->childCount(), 4u);

    // Growing to five shows the two hidden views again and adds one new view behind the four old
    // ones.
    board->SetData(Standings(5, 4), {});
    ASSERT_EQ(Rows().size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Rows()[i], first[i]);
    for (auto* row : Rows()) EXPECT_TRUE(row->gameObject()->activeSelf());
}

TEST_F(LeaderboardTest, CountdownShowsWholeSecondsHalvesToEvenUnderTheWaitText) {
    struct Case {
        float seconds;
        bool finished;
        std::string shown;
    };
    // A half goes to the even neighbour: 2.5 shows 2 where rounding up would show 3, while 3.5
    // shows 4. A negative time shows 0. The finished flag changes the text under the number, not
    // the number.
    const Case cases[] = {
        {2.5f, false, "2 \n لطفا منتظر بمانید"},
        {3.5f, false, "4 \n لطفا منتظر بمانید"},
        {4.0f, true, "4 \n در انتظار نتیجه"},
        {2.5f, true, "2 \n در انتظار نتیجه"},  // finished but time left: only counts down
        {-3.0f, false, "0 \n لطفا منتظر بمانید"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        int finishedRuns = 0;
        // Switched off before each case, so finding it active afterwards proves that SetData
        // turned it on.
        board->timerContainer->SetActive(false);
        board->SetData(Standings(3, 0, c.seconds, c.finished), [&] { ++finishedRuns; });
        EXPECT_EQ(TimerText(), c.shown);
        EXPECT_TRUE(board->timerContainer->activeSelf());
        EXPECT_EQ(finishedRuns, 0);
    }
}

TEST_F(LeaderboardTest, CountdownRunsDownWithTheFramesAndStopsAtZero) {
    int finishedRuns = 0;
    board->SetData(Standings(3, 0, 4, false), [&] { ++finishedRuns; });
    RunFor(1.0);
    EXPECT_EQ(TimerText(), "3 \n لطفا منتظر بمانید");
    // Together with the first second this makes 4.5 seconds on a countdown of 4. The stored time
    // must be exactly 0; the text alone would not tell a small negative rest from zero.
    RunFor(3.5);
    EXPECT_EQ(board->Timer(), 0);
    EXPECT_EQ(TimerText(), "0 \n لطفا منتظر بمانید");
    RunFor(1.0);
    EXPECT_EQ(board->Timer(), 0);
    EXPECT_EQ(finishedRuns, 0);  // only the final standings end the match
}

TEST_F(LeaderboardTest, FinalStandingsRunTheEndActionAtOnceAndLeaveTheTimerEmpty) {
    int finishedRuns = 0;
    // Finished with no time left is the one combination that runs the end action, and it runs
    // inside SetData, before any frame. Finished with time left only counts down.
    board->SetData(Standings(3, 1, 0, true, std::nullopt), [&] { ++finishedRuns; });
    EXPECT_EQ(finishedRuns, 1);
    EXPECT_EQ(TimerText(), "");
    RunFor(1.0);
    EXPECT_EQ(TimerText(), "");
    EXPECT_EQ(finishedRuns, 1);
    // The count staying at 1 also shows that the action from the earlier call is not kept and run
    // again.
    board->SetData(Standings(3, 1, 0, true, std::nullopt), {});  // no end action given: nothing to run
    EXPECT_EQ(finishedRuns, 1);
}

TEST_F(LeaderboardTest, FinalStandingsDuringACountdownEndAtOnceWhileTheCountdownGoesOnUnderTheResultText) {
    int finishedRuns = 0;
    board->SetData(Standings(3, 0, 3, false), {});
    RunFor(0.5);
    // The new standings carry 0 seconds, yet the running countdown is not reset: about 2.5 seconds
    // are left from the first call. SetData empties the text, and the next frame writes it again
    // from the remaining time, just under 2.5, so 2 is shown.
    board->SetData(Standings(3, 0, 0, true, std::nullopt), [&] { ++finishedRuns; });
    EXPECT_EQ(finishedRuns, 1);
    EXPECT_EQ(TimerText(), "");
    RunFrame();
    EXPECT_EQ(TimerText(), "2 \n در انتظار نتیجه");
    // The countdown now reaches zero with final standings on the board, and that must not run the
    // end action a second time.
    RunFor(3);
    EXPECT_EQ(TimerText(), "0 \n در انتظار نتیجه");
    EXPECT_EQ(finishedRuns, 1);
}

TEST_F(LeaderboardTest, PipsMarkTheNextMiniGameAndBlinkIt) {
    struct Case {
        std::optional<std::int32_t> next;
        std::int32_t total;
        std::string sprites;  // per pip: e empty, c blinking, a answered, - hidden
    };
    // With next 3 of 7, pips 0 to 2 take PipEmpty, pip 3 blinks, pips 4 to 6 take PipAnswered, and
    // pips 7 to 9 are hidden because they lie beyond the total. Without a next mini-game every pip
    // within the total takes PipEmpty.
    const Case cases[] = {
        {3, 7, "eeecaaa---"},
        {0, 7, "caaaaaa---"},
        {std::nullopt, 7, "eeeeeee---"},
        {6, 10, "eeeeeecaaa"},
        {1, 3, "eca-------"},
        {9, 10, "eeeeeeeeec"},
        {std::nullopt, 0, "----------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprites);
        board->SetData(Standings(2, 0, 5, false, c.next, c.total), {});
        std::string seen;
        for (int i = 0; i < RT::LeaderboardRealtimeMiniGameChallengeUI::pipCount; ++i) {
            const auto& name = PipSprite(i);
            // Hidden is tested first, so the sprite of a hidden pip does not matter. Only
            // PipCurrent1 counts as blinking, since no frame runs after SetData and the blink is
            // still in its first state. An unexpected sprite becomes '?' and fails the comparison.
            seen += !PipShown(i) ? '-' : name == "PipEmpty" ? 'e' : name == "PipCurrent1" ? 'c' : name == "PipAnswered" ? 'a' : '?';
        }
        EXPECT_EQ(seen, c.sprites);
    }
}

TEST_F(LeaderboardTest, TheNextPipBlinksEveryHalfSecondUntilTheNextStandings) {
    board->SetData(Standings(2, 0, 5, false, 3, 7), {});
    EXPECT_EQ(PipSprite(3), "PipCurrent1");
    RunFor(0.5);
    EXPECT_EQ(PipSprite(3), "PipCurrent2");
    RunFor(0.5);
    EXPECT_EQ(PipSprite(3), "PipCurrent1");
    RunFor(0.5);
    EXPECT_EQ(PipSprite(3), "PipCurrent2");

    board->SetData(Standings(2, 0, 5, false, 4, 7), {});
    EXPECT_EQ(PipSprite(3), "PipEmpty");
    EXPECT_EQ(PipSprite(4), "PipCurrent1");
    // Two seconds are long enough for four blink steps, so a blink left over from the earlier
    // standings would have written over pip 3. The coroutine count confirms that the new blink
    // replaced the old one.
    RunFor(2.0);
    EXPECT_EQ(PipSprite(3), "PipEmpty");  // the old blink is gone
    EXPECT_EQ(board->questionCompetition->runningCoroutineCount(), 1u);

    // No next mini-game means nothing to blink: the coroutine has to end, and pip 4 must not stay
    // on a PipCurrent sprite.
    board->SetData(Standings(2, 0, 0, true, std::nullopt, 7), {});
    RunFor(1.0);
    EXPECT_EQ(PipSprite(4), "PipEmpty");
    EXPECT_EQ(board->questionCompetition->runningCoroutineCount(), 0u);
}

TEST_F(LeaderboardTest, StandingsGivenWhileHiddenBlinkOnceShown) {
    board->gameObject()->SetActive(false);
    board->SetData(Standings(2, 0, 5, false, 1, 7), {});
    // Taking standings while hidden must not log an error, so the blink has to wait until the
    // board is active. Its first step then comes half a second after the board is shown.
    EXPECT_TRUE(Logs(Platform::Engine::LogType::Error).empty());
    board->gameObject()->SetActive(true);
    RunFor(0.5);
    EXPECT_EQ(PipSprite(1), "PipCurrent2");
}

TEST_F(LeaderboardTest, OutcomeAndRankComeFromTheOwnRowOfTheLastStandings) {
    struct Case {
        int players;
        std::optional<int> mine;
        std::optional<bool> won;
        std::int32_t rank;
    };
    // First place wins at any size. Second of two loses, but in a larger match a place below the
    // first has no win or loss, and the competition tests expect the tie popup for that. Ranks
    // here count from 0, unlike the rows' ranks, and -1 means no own row.
    const Case cases[] = {
        {2, 0, true, 0},          {2, 1, false, 1},          {4, 0, true, 0},
        {4, 2, std::nullopt, 2},  {3, 1, std::nullopt, 1},   {1, 0, true, 0},
        {4, std::nullopt, std::nullopt, -1}, {0, std::nullopt, std::nullopt, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, mine " << c.mine.value_or(-1));
        board->SetData(Standings(c.players, c.mine), {});
        EXPECT_EQ(board->AreYouWin(), c.won);
        EXPECT_EQ(board->MyRank(), c.rank);
    }
}

TEST_F(LeaderboardTest, TheOwnRowIsTheFirstWithThePlayersId) {
    auto standings = Standings(3, 1);
    // The ids are now 900, 501, 501. A search that kept the last match would give rank 2 instead
    // of 1.
    standings.users[2].userId = me;  // sent twice: the first counts
    board->SetData(standings, {});
    EXPECT_EQ(board->MyRank(), 1);
    EXPECT_EQ(board->AreYouWin(), std::nullopt);
}

TEST_F(LeaderboardTest, TheDetailsPageShowsTheSameRows) {
    auto* details = RT::DetailsRealtimeMiniGameChallengeUI::Build(canvas);
    // The page has a row list of its own, separate from the board's, so it needs its own injection
    // before it gets rows.
    details->usersInformativeChallenge->Inject(container);
    std::vector<RT::UsersRealtimeMiniGameChallenge::Row> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].userId = i == 1 ? me : 10 + i;
        // Here the rank is handed in with the row, counted from 1.
        rows[i].rank = i + 1;
        rows[i].points = 30 - i;
    }
    details->SetData(rows);
    details->Open(nullptr);
    auto* canvasOfPage = details->gameObject()->GetComponent<Platform::UI::Canvas>();
    EXPECT_TRUE(details->gameObject()->activeSelf());
    EXPECT_TRUE(canvasOfPage->enabled());
    const auto& views = details->usersInformativeChallenge->itemViews();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[1]->Background->color, views[1]->SelfColor);
    EXPECT_EQ(views[2]->pointsText->text(), "28");
    details->Close();
    // Closing is checked through the canvas being disabled, not through the page's object becoming
    // inactive.
    EXPECT_FALSE(canvasOfPage->enabled());
    EXPECT_FALSE(details->isOpen());
}

TEST_F(LeaderboardTest, Screenshot) {
    std::string error;
    auto window = OpenOffscreenWindow(&error);
    // Where no window can be opened the test is skipped with the reason, so a machine without
    // drawing does not fail the suite.
    if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
    board->SetData(Standings(5, 2, 7.4f, false, 3, 7), {});
    RunFor(0.2);
    EXPECT_TRUE(Shoot(*window, "realtime_leaderboard"));
}

}  // namespace
}  // namespace Palquin::Testing
