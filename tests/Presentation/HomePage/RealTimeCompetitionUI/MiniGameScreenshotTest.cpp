// Each mini-game view drawn off screen in the middle of a round, so its look
// can be checked by eye: with PALQUIN_SCREENSHOT_DIR set, the frames are
// written there as PNGs. Without fonts the drawing cannot be made and the
// tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "MiniGameFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/RealtimeMemoryMatchGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/RealTimeMemoryMatrixGame.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/RealtimeMakingWordGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheel.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/RealtimeSymmetryGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/RealtimeThreeAddendsGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"
#include "support/OffscreenShot.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using Platform::UI::UiDriver;
namespace Render = Platform::Render;

// Adds an off-screen window to the fixture. The tests assert the steps that lead to the picture
// and that something was drawn; they compare no pixels.
class MiniGameScreenshotTest : public MiniGameFixture {
protected:
    void SetUp() override {
        std::string error;
        window = Testing::OpenOffscreenWindow(&error);
        // Skipping in SetUp keeps the test body from running, so the bodies can use the window
        // without a null check. TearDown still runs, and resetting an empty pointer there does
        // nothing.
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
    }
    void TearDown() override {
        // The window goes first, while the UI it draws still exists.
        window.reset();
        MiniGameFixture::TearDown();
    }

    // Draws the frame; writes it when a folder is named. True when something was drawn.
    bool Shoot(const std::string& name) {
        // A frame is run first so that the picture includes the changes made since the last one.
        // The call below is qualified because this method hides the free function of the same
        // name.
        RunFrame();
        return Testing::Shoot(*window, name);
    }

    std::unique_ptr<Render::DesktopWindow> window;
};

// The right choice is index 1, OptionB, and the test presses OptionA, so the picture shows a wrong
// pick next to the revealed answer.
TEST_F(MiniGameScreenshotTest, Trivia) {
    auto* game = Show(MiniGames::RealtimeInformativeChallengeGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::Trivia,
                      R"({"correctAnswer":1,"choiceA":"تهران","choiceB":"اصفهان","choiceC":"شیراز","choiceD":"تبریز",)"
                      R"("question":"پایتخت ایران در دوران شاه عباس صفوی کدام شهر بود؟","time":10})"));
    RunFor(6);
    ASSERT_EQ(UiDriver::Press("/Canvas/Travia/OptionA"), UiDriver::PressResult::Pressed);
    // The recording hub sends no reply, so the test itself makes the call that ends the round.
    game->AnswerResult();
    EXPECT_TRUE(Shoot("trivia"));
}

TEST_F(MiniGameScreenshotTest, MemoryMatrix) {
    auto* game = Show(MiniGames::RealTimeMemoryMatrixGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::MemoryMatrix,
                      R"({"picture":4,"places":[1,5,6,10],"timeToShow":1.5,"x":4,"y":4,"time":15})"));
    // The pictures show for 1.5 seconds; waiting 2.5 puts the presses after that phase.
    RunFor(2.5);
    // Cards 1 and 6 are among the places and card 3 is not, so the frame holds both right and
    // wrong picks. One place is enough to keep the round open: 5 and 10 are still unfound.
    for (int i : {1, 6, 3}) {
        ASSERT_EQ(UiDriver::Press("/Canvas/MemoryMatrix/Page/Cards/Card" + std::to_string(i)),
                  UiDriver::PressResult::Pressed);
    }
    RunFor(0.5);
    EXPECT_TRUE(Shoot("memory_matrix"));
}

// The twelve places fill the 3 by 4 board, and each picture appears twice, six places apart. Items
// 0 and 6 therefore make a pair of picture 0, while item 1 stays as a single open card.
TEST_F(MiniGameScreenshotTest, MemoryMatch) {
    auto* game = Show(MiniGames::RealtimeMemoryMatchGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::MemoryMatch,
                      R"({"placesPictures":[0,1,2,3,4,5,0,1,2,3,4,5],"timeToShow":1,"x":3,"y":4,"time":30})"));
    // Waits on the view's own state instead of a fixed time, since presses count once selection is
    // open.
    ASSERT_TRUE(RunUntil([&] { return game->canSelect(); }, 4 * 60));
    for (int i : {0, 6, 1}) {
        ASSERT_EQ(UiDriver::Press("/Canvas/MemoryMatch/Page/Cards/Item" + std::to_string(i)),
                  UiDriver::PressResult::Pressed);
        // Time between presses lets the view react to one card before the next is pressed.
        RunFor(0.3);
    }
    EXPECT_TRUE(Shoot("memory_match"));
}

TEST_F(MiniGameScreenshotTest, ThreeAddends) {
    auto* game = Show(MiniGames::RealtimeThreeAddendsGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::ThreeAddends, R"({"numbers":[12,-3,7,5,9,-8,4,15,2],"result":20,"time":20})"));
    RunFor(1);
    // Two picks, 12 and -3, fill two of the three slots. The sum is judged at the third pick, so
    // the round is still undecided in the picture.
    for (int i : {0, 1}) ASSERT_EQ(UiDriver::Press("/Canvas/ThreeAddends/Unit" + std::to_string(i)), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(Shoot("three_addends"));
}

// The axis is column 4, so the given dot (3, 2) mirrors to (5, 2) and (2, 4) to (6, 4). Point5_2
// is one of the three answers and Point6_6 is none of them; two answers remain, so the round is
// still open when the frame is drawn.
TEST_F(MiniGameScreenshotTest, SymmetryWithARightAndAWrongDot) {
    auto* game = Show(MiniGames::RealtimeSymmetryGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::Symmetry,
                      R"({"answers":[{"x":5,"y":2},{"x":5,"y":3},{"x":6,"y":4}],"horizontalSymmetries":[],)"
                      R"("points":[{"x":3,"y":2},{"x":3,"y":3},{"x":2,"y":4}],"verticalSymmetries":[{"x":4,"y":0}],)"
                      R"("time":20})"));
    ASSERT_EQ(UiDriver::Press("/Canvas/Symmetry/Board/Point5_2"), UiDriver::PressResult::Pressed);
    ASSERT_EQ(UiDriver::Press("/Canvas/Symmetry/Board/Point6_6"), UiDriver::PressResult::Pressed);
    RunFor(2);
    EXPECT_TRUE(Shoot("symmetry"));
}

TEST_F(MiniGameScreenshotTest, MemoryWheelAfterTheSpinWithARightPick) {
    auto* game = Show(MiniGames::MemoryWheel::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::MemoryWheel,
                      R"({"totalPictures":[1,7,2,8,3,9],"primaryPictures":[1,2,3],"timeToShow":1,"time":30})"));
    // The title changes to pickTitle when the view asks for a pick, so waiting for it keeps the
    // press out of the earlier phases.
    ASSERT_TRUE(RunUntil([&] { return game->Discription() == MiniGames::MemoryWheel::pickTitle; }, 10 * 60));
    // Index 1 of totalPictures holds 7, a picture that primaryPictures does not have.
    ASSERT_EQ(UiDriver::Press("/Canvas/MemoryWheel/Contents/Item1"), UiDriver::PressResult::Pressed);
    RunFor(1);
    EXPECT_TRUE(Shoot("memory-wheel"));
}

TEST_F(MiniGameScreenshotTest, MakingWordsWhileAWordIsDrawn) {
    auto* game = Show(MiniGames::RealtimeMakingWordGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::MakingWords,
                      R"({"characters":["ک","ت","ا","ب","ر"],"maximumWordLength":4,"minimumWordLength":3,)"
                      R"("mustGuess":3,"rightWords":["کتاب","تاب","باک"],"time":60})"));
    RunFor(0.6);
    // The centre is worked out at the time of the call, after the frames above have run, so it
    // follows where the tile is by then.
    auto centre = [](MiniGames::LetterHouse* tile) {
        return Platform::UI::RectGeometry::GetWorldBounds(tile->gameObject()->rectTransform()).center();
    };
    Platform::UI::Input::QueuePointerDown(centre(game->letters[0]));
    // A frame between the queued pointer events lets the view handle the press and each move in
    // turn, as in a drag made by hand.
    RunFrame();
    Platform::UI::Input::QueuePointerMove(centre(game->letters[2]));
    RunFrame();
    // The pointer stops off the centre of the fourth tile and is not released, so the word is
    // still being drawn when the frame is taken.
    Platform::UI::Input::QueuePointerMove(centre(game->letters[3]) + Platform::UI::Vector2{40, -120});
    RunFor(0.3);
    EXPECT_TRUE(Shoot("making-words"));
}

}  // namespace
}  // namespace Palquin::Testing
