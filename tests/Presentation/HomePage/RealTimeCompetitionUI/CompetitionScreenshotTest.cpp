// Pictures of a real-time competition for a person to look at: the lobby, the
// wait, a trivia round, the standings, the end of the match and its result, drawn off
// screen from the home scene and written to PALQUIN_SCREENSHOT_DIR when set.
// Skipped where this machine cannot draw.
#include <gtest/gtest.h>

#include "CompetitionFixture.h"
#include "support/OffscreenShot.h"

namespace Palquin::Testing {
namespace {

class CompetitionScreenshotTest : public CompetitionFixture {
protected:
    // Slow enough to see the wait page and the standings between rounds.
    static LocalServer::LocalWorldOptions ShotWorld() {
        auto o = MatchWorld();
        o.botDelay = std::chrono::milliseconds(800);
        o.leaderboardTime = std::chrono::milliseconds(1500);
        return o;
    }
    CompetitionScreenshotTest() : CompetitionFixture(ShotWorld()) {}

    void Shot(const std::string& name) {
        RunFrames(2);
        EXPECT_TRUE(Shoot(*window, name)) << name;
    }
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(CompetitionScreenshotTest, LobbyWaitRoundStandingsEndAndResult) {
    std::string error;
    window = OpenOffscreenWindow(&error);
    if (!window) GTEST_SKIP() << error;
    OpenLobby();
    RunFor(0.5);
    Shot("realtime_lobby");
    StartAtTable(0);
    ASSERT_TRUE(RunUntilDelivered([&] { return search().isOpen(); }));
    RunFor(0.5);
    Shot("realtime_wait");
    ASSERT_TRUE(WaitForMatchPage());
    ASSERT_TRUE(RunUntilDelivered([&] { return match().travia->isGameRun() && ShownQuestion().has_value(); }));
    RunFor(0.5);
    Shot("realtime_trivia");
    PlayRound(0, true);
    RunFor(1.2);  // the round's view hides
    Shot("realtime_standings");
    PlayRound(1, false);
    PlayRound(2, true);
    ASSERT_TRUE(RunUntilDelivered([&] { return !match().isPlaying(); }));
    RunFor(1.2);
    Shot("realtime_end");
    ASSERT_TRUE(RunUntilDelivered([&] { return lobby().realtimeInformativeChallengeRewardUI->isOpen(); }));
    RunFor(1);
    Shot("realtime_reward");
    DismissReward();
    RunFor(0.5);
    Shot("realtime_match_after_reward");
    window.reset();
}

}  // namespace
}  // namespace Palquin::Testing
