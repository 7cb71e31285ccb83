// The record game played against the local world: the start page, the steps
// with their hints, the end dialog with its paid continue, and the way back.

#include <gtest/gtest.h>

#include <algorithm>

#include "Presentation/HomePage/Home/SelectGameCategory/CategoryCard.h"
#include "Core/Dialogs/YesNoDialog.h"
#include "Platform/Engine/Application.h"
#include "Presentation/HomePage/RecordGameDialogbox.h"
#include "RecordGameFixture.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;

// Plays whole record games through button presses and compares three things: what the pages show,
// which requests the local world received, and the coins on the device and in the world. A test
// opens the start page with NewGame, goes to step 0 with Start and then answers by key, with
// RightOf giving the right choice of a step and Other a wrong one. Nothing moves unless frames are
// run, so each press is followed by RunUntil or RunFrames before its effect is checked. The tests
// that loop over cases play several games in one world, so each pass has to close its pages before
// the next NewGame.
class RecordGamePlay : public RecordGameFixture {
protected:
    // Waits out the pause after a right answer until the next step shows.
    void NextStep(std::int32_t index) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // its next line.
        ASSERT_TRUE(RunUntil([&] { return play->model().index == index && Idle(); }, 200)) << "no step " << index;
        RunFrames(2);
    }
    // Looks at sprite and button together: a step is clean only if no mark is left from the last
    // one and each choice can be pressed again.
    bool AllNeutral() const {
        return std::all_of(play->options.begin(), play->options.end(), [](auto* o) {
            return o->image->spriteName() == "OptionDefault" && o->button->interactable();
        });
    }
};

// One long game on purpose, since each part needs the state the part before it left. The coins go
// down by 10 for the hint and 20 for the first continue, and up by 4 at the end; the step index
// goes from 0 to 1 by a right answer and from 1 to 2 by the paid continue.
TEST_F(RecordGamePlay, AGameOfSeveralStepsWithAHintAWrongAnswerAPaidContinueAndTheEnd) {
    NewGame();
    EXPECT_EQ(ready->coinText->text(), "25") << "the entry price";
    EXPECT_EQ(ready->categoryCard->title(), "تاریخ");
    EXPECT_FLOAT_EQ(ready->startButton->transform().localScale.x, 1.8f);
    // The base for the hint's price below. It has to equal the world's balance here, or the later
    // comparisons of the two would prove nothing about the hint.
    const auto entered = Coins();
    EXPECT_EQ(entered, WorldCoins());

    Start();
    EXPECT_FALSE(ready->isOpen());
    EXPECT_EQ(leftWithoutStarting, 0) << "a started game is not a leave";
    EXPECT_TRUE(category->isPlaying);
    ASSERT_EQ(play->model().index, 0);
    EXPECT_EQ(play->recordText->text(), "0");
    EXPECT_TRUE(AllNeutral());

    // Step 0 with the two-wrong-choices hint, then the right answer.
    ASSERT_EQ(ui.Press(play->useTwoWrongChoicesHint->Button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 200));
    int greyed = 0;
    for (auto* option : play->options) {
        // The hint marks the choices it takes away as selected, so Selected() tells them from the
        // two still open. The right key must not be among them.
        if (option->Selected()) {
            ++greyed;
            EXPECT_NE(option->key(), RightOf(0)) << "only wrong choices go";
            EXPECT_EQ(option->image->spriteName(), "OptionWrong");
        }
    }
    EXPECT_EQ(greyed, 2);
    EXPECT_EQ(Coins(), entered - 10) << "the hint's price, once the server took it";
    EXPECT_EQ(Coins(), WorldCoins());
    EXPECT_FALSE(play->allowAnsweringMultipleTimeHint->Button->interactable()) << "the hints exclude each other";

    // Drops the sounds of the start and the hint, so that index 0 below is the first sound of this
    // answer.
    audio.played.clear();
    Answer(RightOf(0));
    EXPECT_EQ(Look(RightOf(0)), "OptionCorrect");
    ASSERT_GE(audio.played.size(), 2u);
    EXPECT_EQ(audio.played[0], "AudioTrue");
    // rfind with position 0 can match only at the beginning, so a result of 0 means "starts with
    // AudioTrue". Together with the next check, the second sound must have a longer name with that
    // beginning.
    EXPECT_EQ(audio.played[1].rfind("AudioTrue", 0), 0u);
    EXPECT_NE(audio.played[1], "AudioTrue");
    // Stops 0.2 s short of the pause, to show that the step does not change early; NextStep then
    // waits out the rest.
    RunFor(2.3);
    EXPECT_EQ(play->model().index, 0) << "the next step waits 2.5 s";
    NextStep(1);
    EXPECT_EQ(play->recordText->text(), "1");
    EXPECT_TRUE(AllNeutral()) << "a new step starts clean";
    EXPECT_TRUE(play->useTwoWrongChoicesHint->Button->interactable()) << "the hints are back for the new step";

    // Step 1 answered wrong: both marks, then the end dialog with a paid continue.
    Answer(Other(RightOf(1)));
    // Other is called again with the same key instead of storing its result, so these lines rely
    // on it giving the same wrong choice each time.
    EXPECT_EQ(Look(Other(RightOf(1))), "OptionWrong");
    EXPECT_EQ(Look(RightOf(1)), "OptionCorrect");
    // Searches the whole list, because it still holds the sounds of step 0: it was last cleared
    // before that answer.
    EXPECT_NE(std::find(audio.played.begin(), audio.played.end(), "AudioFalse"), audio.played.end());
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr; }, 100));
    auto* end = EndDialog();
    EXPECT_EQ(end->message(), RecordGameDialogbox::canContinueText);
    EXPECT_TRUE(end->continueButton->gameObject()->activeSelf());
    EXPECT_EQ(end->coinText->text(), "20");
    EXPECT_EQ(end->stepCountText->text(), "رکورد شما : 1");
    const auto beforeContinue = Coins();
    ASSERT_EQ(ui.Press(end->continueButton), UiDriver::PressResult::Pressed);
    NextStep(2);  // the missed question is skipped
    EXPECT_EQ(EndDialog(), nullptr);
    EXPECT_EQ(Coins(), beforeContinue - 20);
    EXPECT_EQ(Coins(), WorldCoins());

    // Step 2 wrong again: the next continue costs more; this time the game ends.
    Answer(Other(RightOf(2)));
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr; }, 100));
    // Fetched anew, as the first end dialog went away with the continue and the old pointer must
    // not be used.
    end = EndDialog();
    EXPECT_EQ(end->coinText->text(), "40");
    // The record follows the step index, not the number of right answers: only step 0 was answered
    // rightly, but the paid continue moved the game on to index 2.
    EXPECT_EQ(end->stepCountText->text(), "رکورد شما : 2");
    const auto beforeEnd = WorldCoins();
    ASSERT_EQ(ui.Press(end->cancellButton), UiDriver::PressResult::Pressed);
    // Waits for Idle as well as for the closed page, so that the finish request has been dealt
    // with before the requests and coins are counted.
    ASSERT_TRUE(RunUntil([&] { return !play->isOpen() && Idle(); }, 200));
    RunFrames(2);
    EXPECT_EQ(EndDialog(), nullptr);
    EXPECT_EQ(category->shown, 1) << "back to the category page";
    EXPECT_FALSE(category->isPlaying);
    EXPECT_FALSE(play->gameObject()->activeSelf());
    EXPECT_EQ(Sent("RecordGames/Finish"), 1u);
    EXPECT_EQ(Sent("RecordGames/Continue"), 1u);
    // The game ended at index 2, and at 2 coins a step that is 4. The base was read from the world
    // after the continue was paid, so the 20 coins do not enter into it.
    EXPECT_EQ(WorldCoins(), beforeEnd + 2 * 2) << "the world credits the steps reached";
}

// Only the first press has to land. The results of the later two are dropped, because it does not
// matter whether the button refuses them or ignores them, as long as one game comes of it.
TEST_F(RecordGamePlay, ADoubleTapOnStartStartsOneGame) {
    NewGame();
    ASSERT_EQ(ui.Press(ready->startButton), UiDriver::PressResult::Pressed);
    // The second tap of a double tap, in the frame the button starts to shrink.
    (void)ui.Press(ready->startButton, UiDriver::Cover::Ignore);
    RunFrames(2);
    (void)ui.Press(ready->startButton, UiDriver::Cover::Ignore);
    ASSERT_TRUE(RunUntil([&] { return play->isOpen() && Idle(); }, 400));
    // Half a second more gives a second start time to send its request; counting at once could
    // miss it.
    RunFor(0.5);
    EXPECT_EQ(Sent("RecordGames/GetStep"), 1u);
    EXPECT_EQ(play->model().index, 0);
}

TEST_F(RecordGamePlay, LeavingTheStartPageWithoutStartingLetsTheCategoryPageCloseAgain) {
    NewGame();
    // The category page is marked as playing as soon as the start page is open, before any step is
    // fetched. Closing the start page therefore has to clear the mark.
    ASSERT_TRUE(category->isPlaying);
    ready->Close();  // the back key closes the tab's top page
    RunFrames(2);
    EXPECT_FALSE(ready->isOpen());
    EXPECT_EQ(leftWithoutStarting, 1);
    EXPECT_FALSE(category->isPlaying);
    EXPECT_FALSE(play->isOpen());
    EXPECT_EQ(Sent("RecordGames/GetStep"), 0u);
}

TEST_F(RecordGamePlay, AContinueThePlayerCannotAffordIsRefusedOnTheDevice) {
    NewGame();
    Start();
    Answer(Other(RightOf(0)));
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr; }, 100));
    EXPECT_EQ(EndDialog()->stepCountText->text(), "رکورد شما : 0");
    // One coin below the 20 asked for a first continue. Only the device's account data is changed,
    // so the refusal has to come from the device, and no Continue request may reach the world.
    Get<Services::IAccountService>().data()->coins(19);
    ASSERT_EQ(ui.Press(EndDialog()->continueButton), UiDriver::PressResult::Pressed);
    RunFrames(3);
    EXPECT_EQ(Prompt(), std::optional<std::string>(RG::RecordGameGameplayUI::notEnoughCoinsText));
    EXPECT_NE(EndDialog(), nullptr) << "the end dialog stays";
    EXPECT_EQ(Sent("RecordGames/Continue"), 0u);
    EXPECT_EQ(Coins(), 19);
}

TEST_F(RecordGamePlay, AStepThatRunsOutShowsTheRightChoiceAndEnds) {
    NewGame();
    Start();
    // Long enough for the step's countdown to run out with no choice pressed.
    RunFor(20.5);
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr && Idle(); }, 200));
    EXPECT_EQ(Sent("RecordGames/GetCorrectAnswer"), 1u);
    for (auto* option : play->options) {
        // After a time-out the whole row is marked, not just one choice: the right key gets
        // OptionCorrect and each other key OptionWrong. The right key comes from GetCorrectAnswer,
        // since no answer was sent whose reply could tell it.
        EXPECT_EQ(option->image->spriteName(), option->key() == RightOf(0) ? "OptionCorrect" : "OptionWrong");
    }
    EXPECT_EQ(Sent("RecordGames/Answer"), 0u);
}

TEST_F(RecordGamePlay, WithTheAnswerAgainHintAWrongAnswerKeepsTheStepAndItsCountdown) {
    NewGame();
    Start();
    ASSERT_EQ(ui.Press(play->allowAnsweringMultipleTimeHint->Button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 200));
    EXPECT_FALSE(play->useTwoWrongChoicesHint->Button->interactable());
    const auto wrong = Other(RightOf(0));
    Answer(wrong);
    EXPECT_EQ(Look(wrong), "OptionWrong");
    // The wrong choice is switched off, so the player's second try has to be a different one.
    EXPECT_FALSE(OptionOf(wrong)->button->interactable());
    EXPECT_EQ(EndDialog(), nullptr);
    // The countdown goes on from where it was; the run of 21 s below is longer than what can be
    // left of it.
    EXPECT_TRUE(play->timer->isRunning());
    // The time then runs out: the accepted answer of this step stands, nothing more is asked.
    RunFor(21);
    EXPECT_EQ(Sent("RecordGames/GetCorrectAnswer"), 0u);
    EXPECT_EQ(EndDialog(), nullptr);
}

TEST_F(RecordGamePlay, AHintReplyAfterTheStepEndedLeavesTheHintsOff) {
    NewGame();
    Start();
    // Answer, and in the same moment ask for extra time: the answer goes first.
    ASSERT_EQ(Press(RightOf(0)), UiDriver::PressResult::Pressed);
    // Cover::Ignore lets the press through even if something lies over the button after the
    // answer. Both presses come with no frame between them, so the help request is made while the
    // answer is still open.
    ASSERT_EQ(ui.Press(play->extraTime->Button, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 200));
    RunFrames(2);
    EXPECT_EQ(play->model().index, 0) << "still in the pause before the next step";
    // A braced list in a range-for needs one element type, hence the casts to the common base.
    for (auto* hint : {static_cast<Presentation::MiniGames::QuestionBooster*>(play->useTwoWrongChoicesHint),
                       static_cast<Presentation::MiniGames::QuestionBooster*>(play->allowAnsweringMultipleTimeHint),
                       static_cast<Presentation::MiniGames::QuestionBooster*>(play->extraTime)}) {
        EXPECT_FALSE(hint->Button->interactable()) << "a late reply switched a hint back on";
    }
    EXPECT_EQ(Coins(), WorldCoins()) << "the server refused the help for a step already over";
    // The hints were off only for the step that had ended; the new step switches them on again.
    NextStep(1);
    EXPECT_TRUE(play->extraTime->Button->interactable());
}

// The threshold is 1, so the prompt is due after the first right answer, when the record shows 1.
// Both choices are played, and both must hand the game back to the event exactly once: "back" does
// so at once, "go on" only when the game ends later.
TEST_F(RecordGamePlay, AnEventGameAsksOnceWhenItsThresholdIsReached) {
    struct Case {
        const char* name;
        bool goOn;
    };
    for (const Case c : {Case{"back to the event", false}, Case{"go on", true}}) {
        SCOPED_TRACE(c.name);
        int handedBack = 0;
        auto handBack = play->onGameFinished.Subscribe([&] { ++handedBack; });
        NewGame(/*threshold=*/1);
        Start();
        EXPECT_EQ(manager->top(), nullptr) << "no prompt before the threshold";
        Answer(RightOf(0));
        // Waits until the prompt is the top dialog; a cast that fails gives null and keeps the
        // wait going.
        ASSERT_TRUE(RunUntil([&] { return Idle() && dynamic_cast<Core::Dialogs::YesNoDialog*>(manager->top()); }, 200));
        RunFrames(2);
        auto* prompt = dynamic_cast<Core::Dialogs::YesNoDialog*>(manager->top());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->title(), std::optional<std::string>(RG::RecordGameGameplayUI::eventTitle));
        EXPECT_EQ(prompt->message(), std::optional<std::string>(RG::RecordGameGameplayUI::eventMessage));
        auto caption = [](Platform::UI::Button* b) {
            return b->gameObject()->GetComponentInChildren<Platform::UI::Text>(true)->text();
        };
        EXPECT_EQ(caption(prompt->yesBtn.Get()), "ادامه");
        EXPECT_EQ(caption(prompt->noBtn.Get()), "بازگشت به رویداد");
        EXPECT_EQ(play->recordText->text(), "1");
        // Read before the press, so that the increase by one can only come from choosing to go
        // back.
        const auto finishes = Sent("RecordGames/Finish");
        ASSERT_EQ(ui.Press(c.goOn ? prompt->yesBtn.Get() : prompt->noBtn.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return Idle(); }, 200));
        RunFrames(2);
        if (c.goOn) {
            EXPECT_TRUE(play->isOpen());
            EXPECT_TRUE(play->timer->isRunning()) << "step 1 is played";
            Answer(RightOf(1));
            NextStep(2);
            // At index 2 the record is past the threshold of 1, yet no second prompt may show.
            EXPECT_EQ(manager->top(), nullptr) << "asked once per game";
            EXPECT_EQ(handedBack, 0);
            Answer(Other(RightOf(2)));
            ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr; }, 100));
            ASSERT_EQ(ui.Press(EndDialog()->cancellButton), UiDriver::PressResult::Pressed);
            ASSERT_TRUE(RunUntil([&] { return !play->isOpen() && Idle(); }, 200));
        } else {
            EXPECT_FALSE(play->isOpen());
            EXPECT_EQ(Sent("RecordGames/Finish"), finishes + 1);
        }
        EXPECT_EQ(handedBack, 1) << "the event gets the game back";
        // An event game does not return to the category page, unlike the ordinary game, which ends
        // with shown at 1.
        EXPECT_EQ(category->shown, 0);
    }
}

TEST_F(RecordGamePlay, AStepFetchThatFoundNoInternetAsksForTheSameStepAgain) {
    using Platform::Engine::Application;
    using Platform::Engine::NetworkReachability;
    NewGame();
    Start();
    Answer(RightOf(0));
    // The answer has already been taken; the network goes away during the pause before the next
    // step, so it is the fetch of step 1 that fails.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    ASSERT_TRUE(RunUntil([&] { return Prompt().has_value(); }, 200));
    EXPECT_EQ(Prompt(), std::optional<std::string>("ارتباط با اینترنت نداری\nتلاش مجدد؟"));
    // The network must be back before Yes is pressed, or the retry would meet the same prompt.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* yes = manager->top()->gameObject()->FindChild("Form/Yes")->GetComponent<Platform::UI::Button>();
    ASSERT_EQ(ui.Press(yes), UiDriver::PressResult::Pressed);
    NextStep(1);
    EXPECT_EQ(Sent("RecordGames/GetStep"), 2u) << "step 0, then step 1 once";
}

TEST_F(RecordGamePlay, ATimeUpReplyToALateAnswerEndsTheStepWithoutAskingMore) {
    NewGame();
    Start();
    Testing::LocalServer::RouteFault late;
    late.resultCode = 39;  // AnswerTimeIsUp
    late.message = "وقت پاسخ تمام شد";
    late.delay = std::chrono::milliseconds(300);
    late.times = 1;
    world->SetFault("RecordGames/Answer", late);
    RunFor(19.5);
    // Press instead of Answer, because the reply has to be still on its way when the time runs
    // out.
    ASSERT_EQ(Press(RightOf(0)), UiDriver::PressResult::Pressed);
    // The countdown runs out while the answer is on its way.
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr && Idle(); }, 2000));
    // One more second, so that a request made late by the time-out would still be counted.
    RunFor(1);
    EXPECT_FALSE(play->timer->isRunning());
    EXPECT_EQ(Sent("RecordGames/GetCorrectAnswer"), 0u) << "the time-out asked about a step already over";
    EXPECT_EQ(Sent("RecordGames/GetLastGameState"), 1u);
}

// A reply that says it succeeded but carries no step or state is a failure like any
// other: the general error prompt with its retry, whichever fetch it was.
TEST_F(RecordGamePlay, AStepOrStateReplyWithoutItsContentShowsTheGeneralErrorPrompt) {
    struct Case {
        const char* name;
        const char* route;
        bool answerFirst;  // true: the fault waits for a step to be answered; false: for the start press
        // Read only with answerFirst, where it picks the route that is reached next: a right
        // answer leads to GetStep, a wrong one to GetLastGameState.
        bool right;
    };
    const Case cases[] = {
        {"the first step", "RecordGames/GetStep", false, true},
        {"the next step", "RecordGames/GetStep", true, true},
        {"the end state", "RecordGames/GetLastGameState", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        if (c.answerFirst) {
            // Start comes before the fault, because step 0 has to arrive whole for there to be
            // something to answer.
            Start();
            world->SetFault(c.route, {.resultCode = 0});
            ASSERT_EQ(Press(c.right ? RightOf(0) : Other(RightOf(0))), UiDriver::PressResult::Pressed);
        } else {
            world->SetFault(c.route, {.resultCode = 0});
            ASSERT_EQ(ui.Press(ready->startButton), UiDriver::PressResult::Pressed);
        }
        ASSERT_TRUE(RunUntil([&] { return Prompt().has_value(); }, 400));
        EXPECT_EQ(Prompt(), std::optional<std::string>("متاسفانه خطایی رخ داده\nتلاش مجدد؟"));
        // The fault goes first, then the prompt and whichever page is still open, so that the next
        // case begins with a working world and no page of this one.
        world->ClearFaults();
        manager->top()->Close();
        RunFrames(3);
        if (play->isOpen()) play->Close();
        if (ready->isOpen()) ready->Close();
        RunFrames(3);
    }
}

class RecordGameWithoutContinuePrice : public RecordGameFixture {
protected:
    // Static, because it is called for the base class's constructor argument, before this object's
    // own part exists.
    static LocalServer::WorldTables Tables() {
        auto t = LocalServer::DefaultTables();
        t.recordContinueCoinSent = false;
        return t;
    }
    RecordGameWithoutContinuePrice() : RecordGameFixture(Tables()) {}
};

// Without a price from the world the dialog hides both the button and the amount and changes its
// message; ending the game must still work.
TEST_F(RecordGameWithoutContinuePrice, AContinueWithoutAKnownPriceIsNotOffered) {
    NewGame();
    Start();
    Answer(Other(RightOf(0)));
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr; }, 100));
    auto* end = EndDialog();
    EXPECT_EQ(end->message(), RecordGameDialogbox::cannotContinueText);
    EXPECT_FALSE(end->continueButton->gameObject()->activeSelf());
    EXPECT_FALSE(end->coinText->gameObject()->activeSelf());
    ASSERT_EQ(ui.Press(end->cancellButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return !play->isOpen() && Idle(); }, 200));
    EXPECT_EQ(Sent("RecordGames/Continue"), 0u);
}

}  // namespace
}  // namespace Palquin::Testing
