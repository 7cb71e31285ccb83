// The making-words mini-game played through the pointer: words drawn over the
// tiles on virtual time, judged at the release.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/MousePositionW.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/RealtimeMakingWordGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using MiniGames::LetterHouse;
using MiniGames::RealtimeMakingWordGame;
using Platform::UI::Input;
using Platform::UI::UiDriver;

class MakingWordsTest : public MiniGameFixture {
protected:
    RealtimeMakingWordGame* game = nullptr;
    void SetUp() override { game = Show(RealtimeMakingWordGame::Build(canvas)); }

    bool StartWords(const std::string& json, std::int32_t index = 3) {
        if (!Start(*game, MiniGameType::MakingWords, json, index)) return false;
        RunFor(0.6);  // the tiles come in after the opening
        return true;
    }
    LetterHouse* Tile(const std::string& letter) const {
        for (auto* tile : game->letters) {
            if (tile->char_() == letter) return tile;
        }
        return nullptr;
    }
    static Platform::UI::Vector2 Centre(const LetterHouse& tile) {
        return Platform::UI::RectGeometry::GetWorldBounds(tile.gameObject()->rectTransform()).center();
    }
    // Presses on the first tile, slides over the others frame by frame, releases on the last.
    void Draw(const std::vector<std::string>& path) {
        std::vector<Platform::UI::Vector2> points;
        for (const auto& letter : path) {
            auto* tile = Tile(letter);
            ASSERT_NE(tile, nullptr) << letter;
            points.push_back(Centre(*tile));
        }
        Input::QueuePointerDown(points.front());
        RunFrame();
        for (std::size_t i = 1; i < points.size(); ++i) {
            Input::QueuePointerMove(points[i]);
            RunFrame();
        }
        Input::QueuePointerUp(points.back());
        RunFrame();
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* w : game->words) out.push_back(w->word());
        return out;
    }

    // The tiles: Arabic kaf, te, alef, be. The right words write the Persian kaf.
    static constexpr const char* record =
        R"({"characters":["ك","ت","ا","ب"],"maximumWordLength":4,"minimumWordLength":3,"mustGuess":2,)"
        R"("rightWords":["کتاب","تاب","باک","کاب"],"time":60})";
};

TEST_F(MakingWordsTest, ThreeRightWordsSendTrueOnceAndTheFourthSendsNothing) {
    ASSERT_TRUE(StartWords(record));
    ASSERT_EQ(game->letters.size(), 4u);
    EXPECT_TRUE(game->letters.front()->gameObject()->activeInHierarchy());
    EXPECT_EQ(game->textMinMax->text(), "کلماتی از 3 تا 4 حرف وارد کنید ");

    Draw({"ك", "ت", "ا", "ب"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"کتاب"});  // as the right words write it
    EXPECT_EQ(game->textMinMax->text(), "");
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioTrue"});
    EXPECT_TRUE(game->word().empty());
    EXPECT_TRUE(game->lineRenderer->points().empty());
    EXPECT_TRUE(LetterHouse::SelectedLetters().empty());

    Draw({"ت", "ا", "ب"});
    EXPECT_TRUE(hub.answers.empty());
    Draw({"ب", "ا", "ك"});
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));
    Draw({"ك", "ا", "ب"});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"کتاب", "تاب", "باک", "کاب"}));
    EXPECT_EQ(hub.answers.size(), 1u);

    game->AnswerResult();
    EXPECT_FALSE(game->timer->isRunning());
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

TEST_F(MakingWordsTest, AWordFoundBeforeOrNotRightIsRefusedWithTheBackSound) {
    ASSERT_TRUE(StartWords(record));
    Draw({"ت", "ا", "ب"});
    Draw({"ت", "ا", "ب"});
    Draw({"ب", "ت"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"تاب"});
    EXPECT_EQ(audio.played, (std::vector<std::string>{"AudioTrue", "AudioBack", "AudioBack"}));
    EXPECT_TRUE(hub.answers.empty());
}

TEST_F(MakingWordsTest, ATileEntersAWordOnceAndTheLineRunsThroughTheTilesToTheFinger) {
    ASSERT_TRUE(StartWords(record));
    Input::QueuePointerDown(Centre(*Tile("ت")));
    RunFrame();
    Input::QueuePointerMove(Centre(*Tile("ا")));
    RunFrame();
    Input::QueuePointerMove(Centre(*Tile("ت")));  // back over a chosen tile
    RunFrame();
    EXPECT_EQ(game->word(), "تا");
    EXPECT_EQ(game->lineRenderer->points().size(), 3u);
    EXPECT_TRUE(game->text->gameObject()->activeInHierarchy());
    Input::QueuePointerMove(Centre(*Tile("ب")));
    RunFrame();
    Input::QueuePointerUp(Centre(*Tile("ب")));
    RunFrame();
    EXPECT_EQ(Shown(), std::vector<std::string>{"تاب"});
    EXPECT_FALSE(game->text->gameObject()->activeInHierarchy());
}

TEST_F(MakingWordsTest, ReleasingWithoutATileDoesNothing) {
    ASSERT_TRUE(StartWords(record));
    Input::QueuePointerDown({5, 5});
    RunFrame();
    Input::QueuePointerUp({5, 5});
    RunFrame();
    EXPECT_TRUE(audio.played.empty());
    EXPECT_TRUE(game->words.empty());
}

TEST_F(MakingWordsTest, SevenLettersShowNoTilesAndTheNextRecordReplacesTheBoard) {
    ASSERT_TRUE(StartWords(
        R"({"characters":["a","b","c","d","e","f","g"],"maximumWordLength":4,"minimumWordLength":3,"mustGuess":3,)"
        R"("rightWords":["abc"],"time":60})"));
    EXPECT_TRUE(game->letters.empty());
    EXPECT_EQ(game->lettersParnet->childCount(), 2u);  // the line and the follower

    ASSERT_TRUE(StartWords(record, 4));
    RunFrame();
    EXPECT_EQ(game->letters.size(), 4u);
    Draw({"ت", "ا", "ب"});
    Draw({"ك", "ت", "ا", "ب"});
    Draw({"ك", "ا", "ب"});
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 4, true}}));
}

TEST_F(MakingWordsTest, AfterTheCountdownAWordBeingDrawnIsDropped) {
    ASSERT_TRUE(StartWords(R"({"characters":["ت","ا","ب","ك"],"maximumWordLength":4,"minimumWordLength":3,)"
                           R"("mustGuess":3,"rightWords":["تاب"],"time":2})"));
    Input::QueuePointerDown(Centre(*Tile("ت")));
    RunFrame();
    Input::QueuePointerMove(Centre(*Tile("ا")));
    RunFrame();
    Input::QueuePointerMove(Centre(*Tile("ب")));
    RunFrame();
    ASSERT_TRUE(RunUntil([&] { return !game->isGameRun(); }, 3 * 60));
    Input::QueuePointerUp(Centre(*Tile("ب")));
    RunFrame();
    EXPECT_TRUE(game->words.empty());
    EXPECT_TRUE(hub.answers.empty());
}

// The tiles of a word being drawn are one list shared by every game. A runtime
// that goes away mid-word (the app quits, a test ends) frees its tiles without
// their destroy hooks; each must still leave the list, or the next game in the
// same process clears a list of freed tiles.
TEST_F(MakingWordsTest, TilesFreedWithTheirRuntimeMidWordLeaveTheSharedWord) {
    {
        VirtualRuntime other;  // current until it goes
        auto* otherCanvas = UiBuild::RootCanvas();
        Platform::Engine::GameObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
        auto* otherGame = Show(RealtimeMakingWordGame::Build(otherCanvas));
        ASSERT_TRUE(Start(*otherGame, MiniGameType::MakingWords, record));
        other.RunFor(0.6);
        ASSERT_EQ(otherGame->letters.size(), 4u);
        Input::QueuePointerDown(Centre(*otherGame->letters[0]));
        other.RunFrame();
        Input::QueuePointerMove(Centre(*otherGame->letters[1]));
        other.RunFrame();
        ASSERT_EQ(LetterHouse::SelectedLetters().size(), 2u);
        Input::ResetForTests();
    }
    // Asserted, not expected: going on with freed tiles in the list would touch freed memory.
    ASSERT_TRUE(LetterHouse::SelectedLetters().empty());

    ASSERT_TRUE(StartWords(record));
    Draw({"ت", "ا", "ب"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"تاب"});
    EXPECT_TRUE(LetterHouse::SelectedLetters().empty());
}

// The second follower: at its fixed rate it goes where the pointer is and
// makes that the line's second point.
class MousePositionWTest : public UiFixture {};

TEST_F(MousePositionWTest, WritesThePointerAsTheLinesSecondPoint) {
    using ::Palquin::MiniGames::MakingWord::MousePositionW;
    auto* board = UiBuild::Object(canvas, "Board", {0, 0}, {800, 800});
    auto* lineObject = UiBuild::Object(board, "Line", {0, 0}, {800, 800});
    auto* line = lineObject->AddComponent<Platform::UI::UILineRenderer>();
    auto* follower = UiBuild::Object(board, "Follower", {0, 0}, {1, 1})->AddComponent<MousePositionW>();
    follower->line = line;
    line->SetPoints({{-100, 50}, {0, 0}});

    const Platform::UI::Vector2 screen{640, 1100};
    const auto local = *Platform::UI::RectGeometry::ScreenPointToLocalPointInRectangle(board->rectTransform(), screen);
    Input::QueuePointerMove(screen);
    RunFrame();  // 1/60 s: no fixed step yet
    EXPECT_EQ(line->points()[1], (Platform::UI::Vector2{0, 0}));
    RunFrame();
    EXPECT_EQ(follower->gameObject()->rectTransform().anchoredPosition, local);
    EXPECT_EQ(line->points(), (std::vector<Platform::UI::Vector2>{{-100, 50}, local}));
    EXPECT_EQ(follower->positions, line->points());

    line->SetPoints({{-100, 50}});  // a line of one point is left alone
    Input::QueuePointerMove({300, 300});
    RunFor(0.1);
    EXPECT_EQ(line->points(), (std::vector<Platform::UI::Vector2>{{-100, 50}}));
}

}  // namespace
}  // namespace Palquin::Testing
