// The three boosters of a question against the local world: each one's
// effect and debit after the server accepted it, and its refusal.
#include <gtest/gtest.h>

#include "QuestionPageFixture.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;

// Follows a booster from the press to the local world's reply on an open question. The press
// blocks buttons at once, while the effect and the change of coins wait for the reply, so the
// tests look both before and after it. Balances are compared on the device and in the world, and
// the number of requests sent shows whether a press got through. Faults are set before the press
// they should meet.
class QuestionBoostersTest : public QuestionPageFixture {
protected:
    // Changes the balance held by the device and is called before Open, so that the page shows its
    // buttons for that balance.
    void SetCoins(std::int32_t coins) { Get<Services::IAccountService>().data()->coins(coins); }
    Platform::UI::Color PriceColor(Q::QuestionBooster* b) const { return b->TextColor->color; }
};

TEST_F(QuestionBoostersTest, PricesShowAndAffordabilityDecidesTheButtons) {
    SetCoins(10);  // exactly the price of two of them
    Open();
    EXPECT_EQ(page.extraTime->Texts[0]->text(), "10");
    EXPECT_EQ(page.useTwoWrongChoicesHint->Texts[0]->text(), "10");
    EXPECT_EQ(page.allowAnsweringMultipleTimeHint->Texts[0]->text(), "15");
    // A price equal to the balance is still affordable: 10 coins pay for either booster costing
    // 10, but not for the one costing 15.
    EXPECT_TRUE(page.extraTime->Button->interactable());
    EXPECT_EQ(PriceColor(page.extraTime), Q::QuestionBooster::affordableColor);
    EXPECT_TRUE(page.useTwoWrongChoicesHint->Button->interactable());
    EXPECT_FALSE(page.allowAnsweringMultipleTimeHint->Button->interactable());
    EXPECT_TRUE(page.allowAnsweringMultipleTimeHint->DisableObject->activeSelf());
    EXPECT_EQ(PriceColor(page.allowAnsweringMultipleTimeHint), Q::QuestionBooster::unaffordableColor);
}

TEST_F(QuestionBoostersTest, TwoWrongChoicesAreTakenAwayAndPaidForOnlyOnceTheServerAccepted) {
    Open();
    const auto before = Coins();
    ASSERT_EQ(ui.Press(page.useTwoWrongChoicesHint->Button), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Coins(), before) << "nothing is debited before the server's answer";
    // The two hints exclude each other from the press on, before the server has replied.
    EXPECT_FALSE(page.allowAnsweringMultipleTimeHint->CanUse);
    ASSERT_TRUE(RunUntil([&] { return Idle() && Coins() != before; }, 3000));
    EXPECT_EQ(Coins(), before - 10);
    // The device and the world have to agree, so the debit is neither missed nor counted twice on
    // either side.
    EXPECT_EQ(WorldCoins(), before - 10);
    int removed = 0;
    // An option taken away reports itself as selected, just like a pressed one, so counting
    // selected options gives the number removed. The right one must not be among them.
    for (auto* option : page.player->options) removed += option->Selected() ? 1 : 0;
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(OptionOf(Right())->Selected());
    EXPECT_FALSE(page.useTwoWrongChoicesHint->Button->interactable());
    EXPECT_FALSE(page.allowAnsweringMultipleTimeHint->Button->interactable());
    EXPECT_TRUE(page.extraTime->Button->interactable());
    // A second press does nothing.
    ui.Press(page.useTwoWrongChoicesHint->Button);
    RunFrames(3);
    EXPECT_EQ(Sent("TurnBasedGames/UseTwoWrongChoicesHint"), 1u);
}

TEST_F(QuestionBoostersTest, ARefusedBoosterIsGivenBackWithoutADebit) {
    Open();
    const auto before = Coins();
    // The fault meets one request only and is set before the press.
    world->SetFault("TurnBasedGames/UseTwoWrongChoicesHint", {.resultCode = 40, .message = "سکه کافی نداری", .times = 1});
    ASSERT_EQ(ui.Press(page.useTwoWrongChoicesHint->Button), UiDriver::PressResult::Pressed);
    // A refusal leaves the coins as they are, so the wait looks for the request having been sent
    // and nothing being busy, not for a new balance.
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/UseTwoWrongChoicesHint") == 1; }, 3000));
    RunFrames(2);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(page.useTwoWrongChoicesHint->Used());
    EXPECT_TRUE(page.useTwoWrongChoicesHint->Button->interactable());
    for (auto* option : page.player->options) EXPECT_FALSE(option->Selected());
    // The other hint stays unusable for this question.
    EXPECT_FALSE(page.allowAnsweringMultipleTimeHint->CanUse);
    ui.Press(page.allowAnsweringMultipleTimeHint->Button);
    RunFrames(3);
    EXPECT_EQ(Sent("TurnBasedGames/AllowAnsweringMultipleTime"), 0u);
}

TEST_F(QuestionBoostersTest, ExtraTimeRestartsARedCountdownGreenAndFullAndIsPaidOnce) {
    Open();
    const auto before = Coins();
    const double total = page.player->timer->gameTime();
    // Leaves a fifth of the time, below the 35 percent at which the countdown turns red, whatever
    // the length of the question.
    RunFor(total * 0.8);
    ASSERT_EQ(page.player->timer->TimerImage->spriteName(), "QuestionTimerRed");
    ASSERT_EQ(ui.Press(page.extraTime->Button), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(page.extraTime->Button->interactable());
    ASSERT_TRUE(RunUntil([&] { return Coins() != before; }, 3000));
    EXPECT_EQ(Coins(), before - 10);
    EXPECT_EQ(page.player->timer->TimerImage->spriteName(), "QuestionTimerGreen");
    RunFrame();
    // The total itself becomes 20, so the red limit and the bar are measured against the new time
    // and not the question's own.
    EXPECT_EQ(page.player->timer->gameTime(), 20) << "the seconds the server gave";
    EXPECT_GT(page.player->timer->RemainingTime(), 19.8);
    EXPECT_EQ(audio.played.back(), "AudioClick");
    ui.Press(page.extraTime->Button);
    RunFrames(3);
    EXPECT_EQ(Sent("TurnBasedGames/UseExtraTime"), 1u);
    // Extra time is independent of the two hints, so using it blocks neither of them.
    EXPECT_TRUE(page.useTwoWrongChoicesHint->Button->interactable());
}

TEST_F(QuestionBoostersTest, AnswerAgainIsPaidAndBlocksTheOtherHint) {
    Open();
    const auto before = Coins();
    ASSERT_EQ(ui.Press(page.allowAnsweringMultipleTimeHint->Button), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(page.allowAnsweringMultipleTimeHint->Button->interactable());
    // The exclusion works in this direction too, and it outlasts the accepted reply, as the last
    // check shows.
    EXPECT_FALSE(page.useTwoWrongChoicesHint->CanUse);
    ASSERT_TRUE(RunUntil([&] { return Coins() != before; }, 3000));
    EXPECT_EQ(Coins(), before - 15);
    EXPECT_FALSE(page.useTwoWrongChoicesHint->Button->interactable());
}

TEST_F(QuestionBoostersTest, AFailedExtraTimeIsGivenBack) {
    Open();
    const auto before = Coins();
    world->SetFault("TurnBasedGames/UseExtraTime", {.resultCode = 1, .message = "خطا", .times = 1});
    ASSERT_EQ(ui.Press(page.extraTime->Button), UiDriver::PressResult::Pressed);
    // Waits for the request and for quiet, since a refused booster gives no change of coins to
    // wait for.
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/UseExtraTime") == 1; }, 3000));
    RunFrames(2);
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(page.extraTime->Button->interactable());
}

TEST_F(QuestionBoostersTest, ABoosterReplyAfterTheQuestionClosedShowsNoEffectButKeepsTheServersCharge) {
    // The delay keeps the reply back long enough for the question to be closed while the request
    // is still under way.
    world->SetFault("TurnBasedGames/UseTwoWrongChoicesHint", {.delay = std::chrono::milliseconds(200), .times = 1});
    Open();
    const auto before = Coins();
    ASSERT_EQ(ui.Press(page.useTwoWrongChoicesHint->Button), UiDriver::PressResult::Pressed);
    RunFrame();
    // Closed one frame after the press, so the reply finds no open question to act on.
    page.ui->ForceClose();
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/UseTwoWrongChoicesHint") == 1; }, 5000));
    RunFrames(3);
    for (auto* option : page.player->options) EXPECT_FALSE(option->Selected());
    // The world had accepted the booster, so the price is owed even though no option was taken
    // away.
    EXPECT_EQ(WorldCoins(), before - 10);
    EXPECT_EQ(Coins(), before - 10) << "the cached balance follows what the server charged";
}

TEST_F(QuestionBoostersTest, AfterAnswerAgainAWrongChoiceGreysOnlyItAndTheQuestionGoesOn) {
    Open();
    ASSERT_EQ(ui.Press(page.allowAnsweringMultipleTimeHint->Button), UiDriver::PressResult::Pressed);
    // The wrong choice has to come after the booster was accepted, so the test waits for that
    // reply before pressing an option.
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/AllowAnsweringMultipleTime") == 1; }, 3000));
    const auto right = Right();
    const auto wrong = Other(right);
    ASSERT_EQ(Press(wrong), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/Answer") == 1; }, 3000));
    RunFrames(2);
    EXPECT_EQ(Look(wrong), "OptionWrong");
    EXPECT_TRUE(OptionOf(wrong)->Selected());
    // Under this booster a first wrong choice is marked but not saved, and the question goes on.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(page.player->IsGameRun());
    ASSERT_EQ(Press(right), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return saves == 1; }, 3000));
    EXPECT_TRUE(answer->rightAnswered);
    // The saved answer is the second choice; the wrong first one leaves no trace in it.
    EXPECT_EQ(answer->answer, right);
}

TEST_F(QuestionBoostersTest, AfterAWrongFirstChoiceUnderAnswerAgainTheTimeOutAsksNothing) {
    Open();
    ASSERT_EQ(ui.Press(page.allowAnsweringMultipleTimeHint->Button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/AllowAnsweringMultipleTime") == 1; }, 3000));
    ASSERT_EQ(Press(Other(Right())), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle() && Sent("TurnBasedGames/Answer") == 1; }, 3000));
    // One second more than the question's full time, so the countdown passes its end whatever was
    // left. No right answer is requested, nothing is saved and the question still counts as
    // running.
    RunFor(question->time + 1);
    EXPECT_EQ(Sent("TurnBasedGames/GetCorrectAnswer"), 0u);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(page.player->IsGameRun());
}

}  // namespace
}  // namespace Palquin::Testing
