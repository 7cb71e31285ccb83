// A game text that does not serve its mini-game is skipped: nothing is built,
// nothing sent, the view stays hidden, and the log tells why without quoting
// the text.
#include <gtest/gtest.h>

#include <functional>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;

class MalformedGameTextTest : public MiniGameFixture {
protected:
    struct Case {
        const char* what;
        std::string gameJson;
    };

    void ExpectSkipped(MiniGames::MiniGameChallengeGame& game, MiniGameType type, const std::vector<Case>& cases,
                       const std::string& wellFormed) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            engine.logs.clear();
            game.gameObject()->SetActive(true);
            EXPECT_FALSE(Start(game, type, c.gameJson));
            EXPECT_FALSE(game.isGameRun());
            EXPECT_FALSE(game.gameObject()->activeSelf());
            EXPECT_FALSE(game.timer->isRunning());
            ASSERT_EQ(Logs(Platform::Engine::LogType::Error).size(), 1u);
            EXPECT_NE(Logs(Platform::Engine::LogType::Error)[0].find("skipped"), std::string::npos);
            if (c.gameJson.size() > 2) EXPECT_FALSE(LoggedAnywhere(c.gameJson));
            EXPECT_FALSE(LoggedAnywhere("secret-marker"));
            RunFrames(2);
        }
        EXPECT_TRUE(hub.answers.empty());
        // The view still plays the next mini-game that reads.
        engine.logs.clear();
        game.gameObject()->SetActive(true);
        EXPECT_TRUE(Start(game, type, wellFormed));
        EXPECT_TRUE(game.isGameRun());
        EXPECT_TRUE(Logs(Platform::Engine::LogType::Error).empty());
    }
};

TEST_F(MalformedGameTextTest, Trivia) {
    auto* game = Show(MiniGames::RealtimeInformativeChallengeGame::Build(canvas));
    ExpectSkipped(*game, MiniGameType::Trivia,
                  {
                      {"not JSON", R"({"question":"secret-marker",)"},
                      {"empty", ""},
                      {"null", "null"},
                      {"an array", R"(["secret-marker"])"},
                      {"a text where a number goes", R"({"correctAnswer":"secret-marker","time":5})"},
                      {"no such option", R"({"correctAnswer":7,"question":"secret-marker","time":5})"},
                  },
                  R"({"correctAnswer":2,"question":"q","time":5})");
}

}  // namespace
}  // namespace Palquin::Testing
