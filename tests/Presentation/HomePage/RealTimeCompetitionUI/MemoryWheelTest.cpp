// The memory wheel mini-game played through the UI driver: the first set comes
// out, the wheel spins, and the new pictures are picked.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheel.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using MiniGames::MemoryWheel;
using MiniGames::MemoryWheelButtonState;
using MiniGames::MemoryWheelItemView;
using Platform::UI::UiDriver;

// The ring has a radius of 220 and its items stand 360 / count degrees apart. With four items,
// index 1 is a quarter turn from the top, at (-220, 0) on the left. A single item stays at the
// top. The tolerance absorbs the rounding of the float positions.
TEST(MemoryWheelRing, ItemsSitOnTheRingCounterClockwiseFromTheTop) {
    struct Case {
        int count, index;
        Platform::UI::Vector2 at;
    } cases[] = {{4, 0, {0, 220}}, {4, 1, {-220, 0}}, {4, 2, {0, -220}}, {4, 3, {220, 0}}, {1, 0, {0, 220}}};
    for (const auto& c : cases) {
        const auto at = MemoryWheel::EndPosition(c.count, c.index);
        EXPECT_NEAR(at.x, c.at.x, 0.01) << c.count << "/" << c.index;
        EXPECT_NEAR(at.y, c.at.y, 0.01) << c.count << "/" << c.index;
    }
}

// Builds a new wheel for each test. The items are numbered by their place on the ring, and both
// picture sets use the same items, so Item(1) may show a different picture before and after the
// spin.
class MemoryWheelTest : public MiniGameFixture {
protected:
    MemoryWheel* game = nullptr;
    void SetUp() override { game = Show(MemoryWheel::Build(canvas)); }

    bool StartWheel(const std::string& json, std::int32_t index = 3) {
        return Start(*game, MiniGameType::MemoryWheel, json, index);
    }
    static std::string Path(int i) { return "/Canvas/MemoryWheel/Contents/Item" + std::to_string(i); }
    // Looked up by path on each call, and null while the item has not been made.
    static MemoryWheelItemView* Item(int i) { return UiDriver::FindComponent<MemoryWheelItemView>(Path(i)); }
    static UiDriver::PressResult Pick(int i) { return UiDriver::Press(Path(i)); }
    // Until the spin has brought the second set.
    void RunToPicking() {
        // The title changes once picks are taken, so it serves as the signal. A new round sets it
        // back to rememberTitle, which lets this wait work again on a reused wheel.
        ASSERT_TRUE(RunUntil([&] { return game->Discription() == MemoryWheel::pickTitle; }, 10 * 60));
    }
    // Memorise 1, 2; then 1, 7, 2, 8 on the ring: 7 and 8 are new.
    static constexpr const char* wheel =
        R"({"totalPictures":[1,7,2,8],"primaryPictures":[1,2],"timeToShow":1.5,"time":30})";
};

// Follows a won round: the first set moves out, the spin replaces it with the second, and the
// pictures that were not in the first set are picked.
TEST_F(MemoryWheelTest, TheFirstSetComesOutThenTheSpinBringsTheSecondAndTheNewOnesWin) {
    ASSERT_TRUE(StartWheel(wheel));
    EXPECT_EQ(game->Discription(), MemoryWheel::rememberTitle);
    // The answers are the total pictures without the primary ones, in ring order: {1, 7, 2, 8}
    // less {1, 2} leaves {7, 8}.
    EXPECT_EQ(game->Answers(), (std::vector<std::int32_t>{7, 8}));
    RunFrame();
    ASSERT_NE(Item(0), nullptr);
    // Items start fully transparent and fade in on their way out.
    EXPECT_EQ(Item(0)->canvasGroup->alpha, 0);
    RunFor(1.0);  // out on the ring
    EXPECT_NEAR(Item(1)->gameObject()->rectTransform().anchoredPosition.y, -220, 0.5);  // two items: top and bottom
    EXPECT_EQ(Item(1)->canvasGroup->alpha, 1);
    EXPECT_EQ(Item(1)->PictureId(), 2);
    // Two pictures need two items; the others are not made before the second set.
    EXPECT_FALSE(UiDriver::Find(Path(2)));
    // One move sound for each item of the first set.
    EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), "AudioMemoryWheelMoveItem"), 2);
    ASSERT_EQ(Pick(0), UiDriver::PressResult::Pressed);  // the first set takes no picks
    EXPECT_TRUE(game->UserAnswers().empty());

    RunToPicking();
    // The same item showed picture 2 before the spin.
    EXPECT_EQ(Item(1)->PictureId(), 7);
    EXPECT_EQ(Item(3)->PictureId(), 8);
    EXPECT_EQ(Item(1)->state(), MemoryWheelButtonState::Active);
    EXPECT_NEAR(Item(3)->gameObject()->rectTransform().anchoredPosition.x, 220, 0.5);

    // Drops the sounds of the way out and the spin, so that only picks are compared below.
    audio.played.clear();
    ASSERT_EQ(Pick(1), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(hub.answers.empty());
    ASSERT_EQ(Pick(1), UiDriver::PressResult::Pressed);  // picked once
    ASSERT_EQ(Pick(3), UiDriver::PressResult::Pressed);
    // Answered on the second new picture, within the pick.
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));
    // Three presses were made but only two count; the repeated pick adds no sound.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"AudioCard", "AudioTrue", "AudioCard"}));
    RunFor(0.3);
    EXPECT_EQ(Item(3)->state(), MemoryWheelButtonState::Correct);

    game->AnswerResult();
    EXPECT_FALSE(game->timer->isRunning());
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

// One wrong pick sends false and marks both new pictures at once, while the picked item turns
// Wrong a little later. The round still goes on taking picks.
TEST_F(MemoryWheelTest, AnOldPictureSendsFalseRevealsTheNewOnesAndIsNeverMadeUp) {
    ASSERT_TRUE(StartWheel(wheel));
    RunToPicking();
    ASSERT_EQ(Pick(0), UiDriver::PressResult::Pressed);  // 1 was in the first set
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    EXPECT_EQ(Item(1)->state(), MemoryWheelButtonState::Correct);
    EXPECT_EQ(Item(3)->state(), MemoryWheelButtonState::Correct);
    EXPECT_EQ(audio.played.back(), "AudioFalse");
    RunFor(0.3);
    EXPECT_EQ(Item(0)->state(), MemoryWheelButtonState::Wrong);
    // Two picks for two new pictures, one of them wrong: not a win.
    ASSERT_EQ(Pick(1), UiDriver::PressResult::Pressed);
    // The picks are now 1 and 7: as many as there are new pictures, but 8 is missing, so nothing
    // more is sent.
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    ASSERT_EQ(Pick(3), UiDriver::PressResult::Pressed);
    // True is sent when 7 and 8 are both among the picks, whatever else was picked. Items already
    // marked Correct by the reveal still take a pick.
    EXPECT_EQ(Sent(), (std::vector<bool>{false, true}));
    // Picks are kept in order, the wrong one included.
    EXPECT_EQ(game->UserAnswers(), (std::vector<std::int32_t>{1, 7, 8}));
}

// The first round leaves one pick and four items behind. The second has fewer pictures, so it must
// clear the picks, hide the spare items and react only once to each press.
TEST_F(MemoryWheelTest, TheNextWheelReusesTheItemsAndDropsTheLastHandlers) {
    ASSERT_TRUE(StartWheel(wheel));
    RunToPicking();
    ASSERT_EQ(Pick(1), UiDriver::PressResult::Pressed);
    game->MiniGameTimeFinished();
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());

    // The view hid itself after the time end and has to be active again to play.
    game->gameObject()->SetActive(true);
    ASSERT_TRUE(StartWheel(R"({"totalPictures":[4,5,6],"primaryPictures":[4],"timeToShow":1,"time":30})", 4));
    EXPECT_TRUE(game->UserAnswers().empty());
    // The item list never shrinks: four are kept although three are needed.
    EXPECT_EQ(game->ItemsView.size(), 4u);
    // The first set has one picture, so only item 0 is in use.
    EXPECT_FALSE(Item(1)->gameObject()->activeSelf());
    RunToPicking();
    // The second set has three pictures, which leaves item 3 unused.
    EXPECT_FALSE(Item(3)->gameObject()->activeSelf());
    ASSERT_EQ(Pick(1), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Pick(2), UiDriver::PressResult::Pressed);
    // One answer with the new index. A handler left from the first round would react to these
    // presses as well.
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 4, true}}));
}

// With a show time of 0 the spin is due before the four items have arrived. All six must end up
// able to take a press, and 5 and 6, at places 4 and 5, are the new pictures.
TEST_F(MemoryWheelTest, AShowShorterThanTheWayOutStillSpinsAndPlays) {
    ASSERT_TRUE(StartWheel(R"({"totalPictures":[1,2,3,4,5,6],"primaryPictures":[1,2,3,4],"timeToShow":0,"time":30})"));
    RunToPicking();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Item(i)->canvasGroup->blocksRaycasts) << i;
    ASSERT_EQ(Pick(4), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Pick(5), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{true});
}

// A round with a picture that cannot be shown is given up before it begins: the start returns
// false, the reason is logged and the view is hidden.
TEST_F(MemoryWheelTest, AnUnknownPictureSkipsTheRound) {
    EXPECT_FALSE(StartWheel(R"({"totalPictures":[1,99],"primaryPictures":[1],"timeToShow":1,"time":30})"));
    EXPECT_TRUE(LoggedAnywhere("a picture is unknown"));
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Palquin::Testing
