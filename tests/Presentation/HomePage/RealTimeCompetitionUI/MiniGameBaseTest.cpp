// The countdown every mini-game carries, the card-fitting rule, clip lengths,
// and the base view's hide schedule.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Platform/Animation/Animator.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/AnimationTime.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardSize.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"

namespace Palquin::Testing {
namespace {

using MiniGames::CardSize;
using Presentation::MiniGames::MiniGameChallengeTimer;

// Tests the countdown on a bare view without any game around it. The end action of each test adds
// to a counter, which shows both that it ran and that it did not run twice.
class MiniGameTimerTest : public MiniGameFixture {
protected:
    Presentation::MiniGames::MiniGameChallengeTimer* timer = nullptr;
    int ended = 0;

    void SetUp() override {
        auto* view = GameObject::Create("View", canvas);
        timer = Presentation::MiniGames::MiniGameStyle::BuildTimer(view);
        // Must come before Beginning, since the countdown plays its sounds through this service.
        timer->InjectServices(audio);
    }
    std::string Seconds() const { return timer->Text->text(); }
    // The bar shrinks by its width; 639 is the full one.
    float BarWidth() const { return timer->TimerImage->rectTransform().sizeDelta.x; }
    using GameObject = Platform::Engine::GameObject;
};

// The end action runs inside Beginning, so ended is 1 before any frame. A negative time is held at
// 0 and does not show as -3. The three later frames prove that the countdown has really stopped
// and does not end again.
TEST_F(MiniGameTimerTest, ACountdownOfNoTimeEndsOnItsFirstStep) {
    for (int time : {0, -3}) {
        SCOPED_TRACE(time);
        // Counter and sounds are cleared so that each time is judged on its own.
        ended = 0;
        audio.played.clear();
        timer->Beginning(time, [this] { ++ended; });
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(audio.played, std::vector<std::string>{"AudioEndOfTime"});
        EXPECT_EQ(timer->RemainingTime(), 0);
        EXPECT_EQ(BarWidth(), 0);
        RunFrames(3);
        EXPECT_EQ(ended, 1);
    }
}

// With 10 s the ring turns yellow below 5 s and red below 3.5 s. The waits stop a little past each
// limit, at 4.8 s and 3.3 s, so a frame more or less does not matter.
TEST_F(MiniGameTimerTest, PhasesFollowTheTimeLeftAndTheClockLoopsFromRed) {
    timer->Beginning(10, [this] { ++ended; });
    EXPECT_EQ(timer->RingImage->color, Presentation::MiniGames::MiniGameChallengeTimer::green);
    EXPECT_EQ(Seconds(), "10");
    EXPECT_FLOAT_EQ(BarWidth(), 639);

    RunFor(5.2);  // 4.8 s left: below half
    EXPECT_EQ(timer->RingImage->color, Presentation::MiniGames::MiniGameChallengeTimer::yellow);
    EXPECT_EQ(timer->TimerImage->spriteName(), "TimerYellow");
    // The clock stays silent through yellow.
    EXPECT_FALSE(timer->AudioSource->isPlaying());

    RunFor(1.5);  // 3.3 s left: below 35 %
    EXPECT_EQ(timer->RingImage->color, Presentation::MiniGames::MiniGameChallengeTimer::red);
    EXPECT_EQ(timer->TimerImage->spriteName(), "TimerRed");
    EXPECT_TRUE(timer->AudioSource->isPlaying());
    EXPECT_EQ(timer->AudioSource->clip, audio.clock);
    EXPECT_TRUE(timer->AudioSource->loop);
    EXPECT_EQ(timer->AudioSource->volume, 1);
    // The width follows the exact time left: at 3.3 s about 639 * 0.33 = 211. It is computed from
    // RemainingTime() because the frames do not land exactly on 3.3.
    EXPECT_NEAR(BarWidth(), 639 * timer->RemainingTime() / 10, 0.01);
    RunFor(1.5);  // past the clip's own length: it loops
    EXPECT_TRUE(timer->AudioSource->isPlaying());

    ASSERT_TRUE(RunUntil([&] { return ended == 1; }));
    // The loop would go on for ever if the end did not stop it.
    EXPECT_FALSE(timer->AudioSource->isPlaying());
    EXPECT_EQ(Seconds(), "0");
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioEndOfTime"});
    // A further second shows that the end action is not repeated.
    RunFor(1);
    EXPECT_EQ(ended, 1);
}

// Only the value 1 counts as on; 0 and 2 both mute the clock. It still plays when muted, so
// isPlaying() is true in all three cases and the volume makes the difference.
TEST_F(MiniGameTimerTest, TheClockPlaysSilentUnlessSoundEffectsAreOn) {
    for (int volume : {0, 2, 1}) {
        SCOPED_TRACE(volume);
        audio.volume = volume;
        timer->Beginning(2, [] {});
        // Leaves 0.6 s of 2 s, which is 30 % and so inside the red phase where the clock runs.
        RunFor(1.4);
        ASSERT_TRUE(timer->AudioSource->isPlaying());
        EXPECT_EQ(timer->AudioSource->volume, volume == 1 ? 1.0f : 0.0f);
        timer->Stop();
        EXPECT_FALSE(timer->AudioSource->isPlaying());
    }
}

// Stop freezes the time left. The 4 s afterwards are longer than the 2 s remaining, so a countdown
// that was still running would have ended and played its sound.
TEST_F(MiniGameTimerTest, StopEndsTheCountdownWithoutItsEndAction) {
    timer->Beginning(3, [this] { ++ended; });
    RunFor(1);
    timer->Stop();
    const double left = timer->RemainingTime();
    RunFor(4);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(timer->RemainingTime(), left);
    EXPECT_TRUE(audio.played.empty());
}

// The text is rounded up so that 0 appears only when the time is really over: 0.3 shows as 1,
// while 3.0 stays 3. The bar is not rounded: 9.2 of 20 s gives 639 * 0.46, about 294.
TEST_F(MiniGameTimerTest, TheSecondsShownAreTheTimeLeftRoundedUp) {
    // Sets the full time without starting the countdown, so the test can place the time left by
    // hand.
    timer->SetDefaultValues(20);
    struct Case {
        double left;
        const char* shown;
    } cases[] = {{9.2, "10"}, {0.3, "1"}, {3.0, "3"}, {0, "0"}, {20, "20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        timer->RemainingTime(c.left);
        EXPECT_EQ(Seconds(), c.shown);
        EXPECT_FLOAT_EQ(BarWidth(), static_cast<float>(639 * c.left / 20));
    }
    // The table ends on the full 20 s, so the ring is read here with all the time left.
    EXPECT_EQ(timer->RingImage->color, Presentation::MiniGames::MiniGameChallengeTimer::green);
}

// The room needed on an axis is n cards plus n + 1 paddings. For the exact fit that is 2 * 201 + 3
// * 10 = 432 by 252 + 2 * 10 = 272, and a spare of 0 still counts as fitting. Otherwise the axis
// with the larger overflow, in percent of the page, is filled exactly and the other follows from
// the card's ratio. Too wide: (1000 - 120) / 5 = 176, and 176 / 201 * 252 is about 220.7.
TEST(CardSize, CardsKeepTheirSizeWhenTheyFitAndElseShrinkByTheWorseOverflow) {
    struct Case {
        const char* what;
        int x, y;
        float padX, padY;
        Platform::UI::Vector2 page;
        float width, height;
    } cases[] = {
        {"3 x 4 fits", 3, 4, 20, 20, {1000, 1200}, 201, 252},
        {"exact fit", 2, 1, 10, 10, {432, 272}, 201, 252},
        // spareW = 1000 - (5*201 + 6*20) = -125 (12.5 %); height fits.
        {"too wide", 5, 2, 20, 20, {1000, 1200}, (1000 - 6 * 20) / 5.0f, (1000 - 6 * 20) / 5.0f / 201 * 252},
        // spareH = 800 - (4*252 + 5*20) = -308; width fits.
        {"too tall", 2, 4, 20, 20, {1000, 800}, (800 - 5 * 20) / 4.0f / 252 * 201, (800 - 5 * 20) / 4.0f},
        // Both overflow: width by 76 of 1200 (6.3 %), height by 20 of 1300 (1.5 %): fit by width.
        {"both, width worse", 6, 5, 10, 10, {1200, 1300}, (1200 - 7 * 10) / 6.0f, (1200 - 7 * 10) / 6.0f / 201 * 252},
        // Both overflow: width by 99 of 1000 (9.9 %), height by 260 of 1000 (26 %): fit by height.
        {"both, height worse", 4, 5, 59, 0, {1000, 1000}, 200.0f / 252 * 201, 200},
        // Equal percentages: width by 402 of 402, height by 504 of 504: by width.
        {"tie fits by width", 4, 4, 0, 0, {402, 504}, 402.0f / 4, 402.0f / 4 / 201 * 252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 201 by 252 is the natural card size; the result holds both sides under their keys.
        auto size = CardSize::GetSize(201, 252, c.x, c.y, c.padX, c.padY, c.page);
        EXPECT_NEAR(size[CardSize::keyWidth], c.width, 0.01);
        EXPECT_NEAR(size[CardSize::keyHeight], c.height, 0.01);
    }
}

// One clip name begins with the other, so the lookup must compare whole names: 0.4 is right and
// 0.25 would be a match on the prefix. The only state is Idle, so the length comes from the
// controller's clips and not from what is playing.
TEST_F(MiniGameTimerTest, AClipLengthIsFoundByNameAndAMissingOneIsLogged) {
    auto controller = std::make_shared<Platform::Animation::AnimatorController>();
    controller->AddClip({"Rotate", 0.25f, false, {}}).AddClip({"Rotate Back", 0.4f, false, {}});
    controller->AddState("Idle");
    auto* animator = GameObject::Create("Card", canvas)->AddComponent<Platform::Animation::Animator>();
    animator->SetController(controller);
    EXPECT_FLOAT_EQ(MiniGames::AnimationTime::Time(animator, "Rotate Back"), 0.4f);
    // Checked before the missing clip is asked for, because that call adds the message.
    EXPECT_FALSE(LoggedAnywhere("Not Found"));
    // A missing clip counts as no time, so a caller that waits for it goes on at once.
    EXPECT_EQ(MiniGames::AnimationTime::Time(animator, "Spin"), 0);
    EXPECT_TRUE(LoggedAnywhere("Not Found"));
}

// Adds nothing to the fixture; it gives the view tests a suite name of their own.
class MiniGameViewTest : public MiniGameFixture {};

// AnswerResult plans a hide one second later. The second start comes after 0.5 s, so the old hide
// would fall in the middle of the new round unless the start cancels or outdates it.
TEST_F(MiniGameViewTest, AViewStartedAgainWithinASecondOfItsAnswerIsNotHidden) {
    auto* game = Show(MiniGames::RealtimeInformativeChallengeGame::Build(canvas));
    const std::string text = R"({"correctAnswer":0,"question":"q","time":10})";
    ASSERT_TRUE(Start(*game, Domain::Enums::MiniGameType::Trivia, text, 1));
    game->AnswerResult();
    EXPECT_FALSE(game->isGameRun());
    RunFor(0.5);
    ASSERT_TRUE(Start(*game, Domain::Enums::MiniGameType::Trivia, text, 2));
    // Reaches 2 s after the first answer, well past the old hide time, but stays within the new 10
    // s countdown.
    RunFor(1.5);
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_TRUE(game->isGameRun());

    // Hiding must still work for the second round: visible after 0.9 s, gone after 1.1 s, which
    // pins the delay to about one second.
    game->MiniGameTimeFinished();
    RunFor(0.9);
    EXPECT_TRUE(game->gameObject()->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Palquin::Testing
