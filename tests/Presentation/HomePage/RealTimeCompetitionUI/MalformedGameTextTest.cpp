// A game text that does not serve its mini-game is skipped: nothing is built,
// nothing sent, the view stays hidden, and the log tells why without quoting
// the text.
#include <gtest/gtest.h>

#include <functional>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/RealtimeMemoryMatchGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/RealTimeMemoryMatrixGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/RealtimeThreeAddendsGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;

// Feeds four mini-game views one unusable text after another and then a good one, all through
// ExpectSkipped. Each test builds a single view and keeps it for all its cases, so every text
// meets whatever the one before left behind, and the good text at the end proves that the view
// recovered. Many of the bad texts carry the word secret-marker, which must not turn up in the
// log.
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
            // Cleared for each case, so that the count of exactly one error belongs to this text
            // alone.
            engine.logs.clear();
            // The case before left the view hidden. Switching it on makes the hidden state checked
            // below the work of this refusal.
            game.gameObject()->SetActive(true);
            EXPECT_FALSE(Start(game, type, c.gameJson));
            EXPECT_FALSE(game.isGameRun());
            EXPECT_FALSE(game.gameObject()->activeSelf());
            EXPECT_FALSE(game.timer->isRunning());
            // Asserted, because the next line reads the first entry.
            ASSERT_EQ(Logs(Platform::Engine::LogType::Error).size(), 1u);
            EXPECT_NE(Logs(Platform::Engine::LogType::Error)[0].find("skipped"), std::string::npos);
            // Leaves out texts of up to two characters: an empty text is contained in any log
            // line, so the check could not pass.
            if (c.gameJson.size() > 2) { EXPECT_FALSE(LoggedAnywhere(c.gameJson)); }
            // Catches a log line that quotes only a part of the text, which the search for the
            // whole text would miss.
            EXPECT_FALSE(LoggedAnywhere("secret-marker"));
            RunFrames(2);
        }
        // Read once after the loop, so it covers all the refused texts together.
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
    // The cases go from broken JSON through valid JSON of the wrong shape to a well-shaped record
    // whose answer, 7, matches no option.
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

TEST_F(MalformedGameTextTest, MemoryMatrix) {
    auto* game = Show(MiniGames::RealTimeMemoryMatrixGame::Build(canvas));
    // Places count from 0, so a board of 3 by 3 ends at 8 and place 9 is the first one outside.
    // The largest board would need 100000 * 100000 tiles, more than a 32-bit number can hold.
    ExpectSkipped(*game, MiniGameType::MemoryMatrix,
                  {
                      {"not JSON", R"({"picture":"secret-marker)"},
                      {"a list where a number goes", R"({"picture":[1],"places":[0],"x":1,"y":1})"},
                      {"a place outside the board", R"({"picture":1,"places":[0,9],"x":3,"y":3,"time":5})"},
                      {"an unknown picture", R"({"picture":99,"places":[0],"x":3,"y":3,"time":5})"},
                      {"no board", R"({"picture":1,"places":[0],"x":0,"y":3,"time":5})"},
                      {"a board too large", R"({"picture":1,"places":[0],"x":100000,"y":100000,"time":5})"},
                  },
                  R"({"picture":1,"places":[0],"timeToShow":1,"x":2,"y":2,"time":5})");
}

TEST_F(MalformedGameTextTest, MemoryMatch) {
    auto* game = Show(MiniGames::RealtimeMemoryMatchGame::Build(canvas));
    // A board of 2 by 2 needs four pictures and the second case gives three. The last case has the
    // right count for its 1 by 1 board, so only the type of its entry is wrong.
    ExpectSkipped(*game, MiniGameType::MemoryMatch,
                  {
                      {"not JSON", "secret-marker"},
                      {"fewer pictures than cards", R"({"placesPictures":[1,2,1],"x":2,"y":2,"time":5})"},
                      {"an unknown picture", R"({"placesPictures":[1,77,1,77],"x":2,"y":2,"time":5})"},
                      {"texts for pictures", R"({"placesPictures":["secret-marker"],"x":1,"y":1})"},
                  },
                  R"({"placesPictures":[1,1],"timeToShow":1,"x":2,"y":1,"time":5})");
}

TEST_F(MalformedGameTextTest, ThreeAddends) {
    auto* game = Show(MiniGames::RealtimeThreeAddendsGame::Build(canvas));
    // The last case has all nine numbers, so its count is right and only 99999999999, too large
    // for 32 bits, makes it unusable.
    ExpectSkipped(*game, MiniGameType::ThreeAddends,
                  {
                      {"not JSON", R"({"numbers":[1,2,)"},
                      {"fewer numbers than buttons", R"({"numbers":[1,2,3],"result":6,"time":5})"},
                      {"no numbers", R"({"result":6,"time":5})"},
                      {"a number out of range", R"({"numbers":[1,2,3,4,5,6,7,8,99999999999],"result":6})"},
                  },
                  R"({"numbers":[1,2,3,4,5,6,7,8,9],"result":6,"time":5})");
}

}  // namespace
}  // namespace Palquin::Testing
