// Whole real-time competitions against the local world: from the home list's
// button through the lobby, the wait and the match's mini-games to the
// standings, the result and back to the lobby; and the match when a hub drops
// while waiting or during a round, or closes for good.
#include <gtest/gtest.h>

#include "CompetitionFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/UI/Text.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "support/OffscreenShot.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;

class CompetitionTest : public CompetitionFixture {};

// The bots take a while to be found, so a dropped game hub is back before the call to join.
class SlowMatchmakingTest : public CompetitionFixture {
protected:
    static LocalServer::LocalWorldOptions SlowWorld() {
        auto o = MatchWorld();
        o.botDelay = std::chrono::milliseconds(1500);
        return o;
    }
    SlowMatchmakingTest() : CompetitionFixture(SlowWorld()) {}
};

TEST_F(CompetitionTest, AWholeCompetitionFromTheLobbyToTheResult) {
    OpenLobby();
    ASSERT_EQ(lobby().itemViews().size(), 2u);
    StartAtTable(0);
    ASSERT_TRUE(RunUntilDelivered([&] { return search().isOpen() || match().isOpen(); }));
    ASSERT_TRUE(WaitForMatchPage()) << "the match page never opened";
    EXPECT_FALSE(search().isOpen());
    EXPECT_FALSE(lobby().gameObject()->activeSelf()) << "the lobby hides behind the match";
    EXPECT_EQ(OnStack(match()), 1);
    EXPECT_TRUE(Resolve<Presentation::WebSocket::HubCloseHandler>().IsRegistered(miniGameHub()));

    // Three rounds: trivia right, three addends wrong, trivia right. The back key does not leave
    // a running match.
    PlayRound(0, true);
    EXPECT_EQ(match().leaderboard->data().users.size(), 3u);
    UiDriver::PressBack();
    RunFrames(3);
    EXPECT_TRUE(match().isOpen()) << "the back key left a running match";
    PlayRound(1, false);
    EXPECT_EQ(match().threeAddends->miniGameModel().index, 1) << "the second mini-game was not the three addends";
    PlayRound(2, true);

    // The final standings end the match: the hub is let go, the finish button shows.
    ASSERT_TRUE(RunUntilDelivered([&] { return !match().isPlaying(); }));
    EXPECT_TRUE(match().leaderboard->data().miniGamesFinished);
    const auto& users = match().leaderboard->data().users;
    const auto mine = std::find_if(users.begin(), users.end(), [&](const auto& u) { return u.userId == world->mainPlayerId(); });
    ASSERT_NE(mine, users.end());
    EXPECT_EQ(mine->rightAnsweredCount, 2) << "two right answers of three";
    EXPECT_TRUE(RunUntilDelivered([&] { return !MiniGameHubConnected(); }));
    EXPECT_FALSE(Resolve<Presentation::WebSocket::HubCloseHandler>().IsRegistered(miniGameHub()));
    ASSERT_TRUE(RunUntilDelivered([&] { return UiDriver::Find("RealtimeCompetitionUI/FinishButton")->activeInHierarchy(); }));

    // The server's result opens the reward page once, over the match.
    auto& reward = *lobby().realtimeInformativeChallengeRewardUI;
    ASSERT_TRUE(RunUntilDelivered([&] { return reward.isOpen(); })) << "no reward page";
    EXPECT_EQ(reward.youWin(), match().leaderboard->AreYouWin()) << "the outcome is the last standings'";
    EXPECT_FALSE(lobby().connected());
    EXPECT_EQ(Requests("RealtimeMiniGames/StopSearching"), 1u) << "the wait page's close stops the search once";
    EXPECT_EQ(Requests("RealtimeMiniGames/StartSearching"), 1u);
    DismissReward();

    ASSERT_EQ(ui.Press("RealtimeCompetitionUI/FinishButton"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_FALSE(match().isOpen());
    EXPECT_TRUE(lobby().isOpen());
    EXPECT_TRUE(lobby().gameObject()->activeSelf()) << "the lobby is back";
    EXPECT_EQ(OnStack(match()), 0);
}

// A reconnect runs the connect action again; the match page stays the one page
// on the stack and the search is not stopped a second time.
TEST_F(CompetitionTest, AMiniGameHubDroppedDuringARoundReconnectsAndTheMatchGoesOn) {
    OpenLobby();
    StartAtTable(0);
    ASSERT_TRUE(WaitForMatchPage());
    ASSERT_TRUE(RunUntilDelivered([&] { return match().travia->isGameRun(); }));
    const auto handshakes = world->miniGameHub().Connections().size();

    ASSERT_TRUE(world->DropHub("realtimeMiniGame"));
    ASSERT_TRUE(RunUntilDelivered([&] { return world->miniGameHub().Connections().size() > handshakes && MiniGameHubConnected(); }))
        << "the mini-game hub did not come back";
    RunForDelivered(0.1);
    EXPECT_TRUE(match().isOpen());
    EXPECT_EQ(OnStack(match()), 1) << "the reconnect opened the match page a second time";
    EXPECT_EQ(Requests("RealtimeMiniGames/StopSearching"), 1u);

    // The round goes on over the new connection, and the match to its end.
    PlayRound(0, true);
    PlayRound(1, true);
    PlayRound(2, true);
    ASSERT_TRUE(RunUntilDelivered([&] { return !match().isPlaying(); }));
    ASSERT_TRUE(RunUntilDelivered([&] { return lobby().realtimeInformativeChallengeRewardUI->isOpen(); }));
    DismissReward();
    ASSERT_EQ(ui.Press("RealtimeCompetitionUI/FinishButton"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_TRUE(lobby().isOpen() && lobby().gameObject()->activeSelf());
    EXPECT_EQ(OnStack(match()), 0) << "a second match page was left on the stack";
}

// The mini-game hub drops and stays down a while: the player is told the
// connection is being restored, answers meanwhile, and the answer is sent once
// the hub is back (once, for that round) and scores.
TEST_F(CompetitionTest, AnAnswerGivenWhileTheMiniGameHubIsDownIsSentAfterTheReconnectAndScores) {
    std::string error;
    auto window = OpenOffscreenWindow(&error);  // for the screenshot, where this machine draws
    OpenLobby();
    StartAtTable(0);
    ASSERT_TRUE(WaitForMatchPage());
    ASSERT_TRUE(RunUntilDelivered([&] { return match().travia->isGameRun() && ShownQuestion().has_value(); }));
    auto* notice = UiDriver::Find("RealtimeCompetitionUI/Reconnecting");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeInHierarchy());
    const auto answersBefore = [&] {
        std::size_t n = 0;
        for (const auto& m : world->miniGameHub().Invocations())
            if (m.target == "Answer") ++n;
        return n;
    };
    const std::size_t before = answersBefore();

    ASSERT_TRUE(world->DropHub("realtimeMiniGame", /*refusedStarts=*/2));
    ASSERT_TRUE(RunUntilDelivered([&] { return !MiniGameHubConnected(); }));
    ASSERT_TRUE(RunUntilDelivered([&] { return notice->activeInHierarchy(); }))
        << "the player is not told the connection is being restored";
    EXPECT_EQ(Platform::UI::UiDriver::Find("RealtimeCompetitionUI/Reconnecting/Notice/Text")
                  ->GetComponent<Platform::UI::Text>()
                  ->text(),
              Presentation::HomePage::Home::RealTimeCompetitionUI::RealtimeCompetitionUI::reconnectingText);
    if (window) {
        window->Frame();
        Shoot(*window, "realtime_reconnecting");
    }
    const int correct = static_cast<int>(ShownQuestion()->correct);
    ASSERT_EQ(ui.Press(std::string("Travia/Option") + static_cast<char>('A' + correct)), PressResult::Pressed);
    RunFrames(2);
    if (!MiniGameHubConnected()) {
        EXPECT_TRUE(dynamic_cast<Presentation::WebSocket::RealtimeMiniGameHub&>(miniGameHub()).hasHeldAnswer());
    }

    ASSERT_TRUE(RunUntilDelivered([&] { return MiniGameHubConnected(); }))
        << "the mini-game hub did not come back";
    ASSERT_TRUE(RunUntilDelivered([&] { return answersBefore() > before; })) << "the held answer never reached the server";
    RunForDelivered(0.1);
    EXPECT_EQ(answersBefore(), before + 1) << "sent once";
    EXPECT_FALSE(notice->activeInHierarchy());
    ASSERT_TRUE(RunUntilDelivered([&] {
        auto* board = match().leaderboard;
        return board->gameObject()->activeSelf() && board->data().nextminiGameIndex == 1;
    })) << "no standings after the round";
    const auto& users = match().leaderboard->data().users;
    const auto mine = std::find_if(users.begin(), users.end(), [&](const auto& u) { return u.userId == world->mainPlayerId(); });
    ASSERT_NE(mine, users.end());
    EXPECT_EQ(mine->rightAnsweredCount, 1) << "the answer given during the drop scored";
}

// The result comes over the game hub, the final standings over the mini-game hub, in
// either order: a result that comes first waits for the standings that end the match, so
// the reward page shows the final outcome and rank, and does not cover a running round.
TEST_F(CompetitionTest, AResultBeforeTheFinalStandingsWaitsForThem) {
    OpenLobby();
    StartAtTable(0);
    ASSERT_TRUE(WaitForMatchPage());
    PlayRound(0, true);
    PlayRound(1, true);
    ASSERT_TRUE(world->gameHub().Push("RealtimeMiniGameFinished", boost::json::array{7, 3, nullptr}));
    RunForDelivered(0.5);
    auto& reward = *lobby().realtimeInformativeChallengeRewardUI;
    EXPECT_FALSE(reward.isOpen()) << "the result opened over a running match";
    EXPECT_TRUE(match().isPlaying());

    PlayRound(2, false);
    ASSERT_TRUE(RunUntilDelivered([&] { return !match().isPlaying(); }));
    ASSERT_TRUE(reward.isOpen());
    const auto won = match().leaderboard->AreYouWin();
    EXPECT_EQ(reward.youWin(), won);
    auto* popup = won ? (*won ? reward.rewardPopup : reward.loseRewardPopup) : reward.tieRewardPopup;
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->scoreText->text().find('7') != std::string::npos, true) << "not the result that came first";
    // The world's own result for the match arrives too: one reward page, once.
    RunForDelivered(0.5);
    EXPECT_EQ(OnStack(reward), 1);
    DismissReward();
    EXPECT_FALSE(reward.isOpen());
}

// The server closes the hub without an error: nothing will reconnect it and no final
// standings can come, so the match ends there and the player can leave.
TEST_F(CompetitionTest, AHubClosedForGoodLetsThePlayerLeaveTheMatch) {
    OpenLobby();
    StartAtTable(0);
    ASSERT_TRUE(WaitForMatchPage());
    ASSERT_TRUE(RunUntilDelivered([&] { return match().travia->isGameRun(); }));

    ASSERT_TRUE(world->miniGameHub().SendClose());
    ASSERT_TRUE(RunUntilDelivered([&] { return !match().isPlaying(); })) << "the match waits for a message that cannot come";
    EXPECT_FALSE(Resolve<Presentation::WebSocket::HubCloseHandler>().IsRegistered(miniGameHub()));
    EXPECT_TRUE(UiDriver::Find("RealtimeCompetitionUI/FinishButton")->activeInHierarchy());
    UiDriver::PressBack();
    RunFrames(3);
    EXPECT_FALSE(match().isOpen());
    EXPECT_TRUE(lobby().isOpen() && lobby().gameObject()->activeSelf());
}

// While the game hub is down the wait goes on; once it is back the server's call
// to join reaches the lobby and the match starts. (A call pushed while the hub is down
// is lost, as on a real server, so the hub must be back before the bots are found: its
// retry comes within a second of virtual time, the bots after one and a half.)
TEST_F(SlowMatchmakingTest, AGameHubDroppedDuringTheWaitComesBackAndTheMatchStarts) {
    OpenLobby();
    StartAtTable(0);
    ASSERT_TRUE(RunUntilDelivered([&] { return search().isOpen(); }));
    const auto handshakes = world->gameHub().Connections().size();
    ASSERT_TRUE(world->DropHub("game", /*refusedStarts=*/1));
    ASSERT_TRUE(RunUntilDelivered([&] { return world->gameHub().Connections().size() > handshakes && GameHubConnected(); }))
        << "the game hub did not come back";
    EXPECT_TRUE(search().isOpen()) << "the wait ended while the game hub was down";
    ASSERT_TRUE(WaitForMatchPage()) << "the match did not start after the game hub came back";
    EXPECT_FALSE(search().isOpen());
    EXPECT_TRUE(RunUntilDelivered([&] { return Requests("RealtimeMiniGames/StopSearching") == 1u; }));
    PlayRound(0, true);
}

// The mini-game hub refuses its first starts: the hub retries by itself and the
// match page opens only once it is connected, the wait page staying until then.
TEST_F(CompetitionTest, AMiniGameHubThatFailsToConnectKeepsTheWaitUntilItConnects) {
    world->miniGameHub().RefuseNextStarts(2);
    OpenLobby();
    StartAtTable(1);
    ASSERT_TRUE(RunUntilDelivered([&] { return world->miniGameHub().NegotiateRequests().size() >= 1; }));
    EXPECT_TRUE(search().isOpen());
    EXPECT_FALSE(match().isOpen());
    ASSERT_TRUE(WaitForMatchPage());
    EXPECT_GE(world->miniGameHub().NegotiateRequests().size(), 3u);
    EXPECT_FALSE(search().isOpen());
    PlayRound(0, true);
}

}  // namespace
}  // namespace Palquin::Testing
