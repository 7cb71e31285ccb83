// The small dialogs of the home scene: what the out-of-coins dialog reports for
// each way out, the new challenge's player count within 2 and 20 at 100 coins
// each, and the cooldown texts of rewarded videos and support reports.

#include "MatchScreenFixture.h"

#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Dialogs/RunOutOfCoinDialogBox.h"
#include "Presentation/HomePage/Dialogs/SmallDialogs.h"
#include "Presentation/Utilities/CountdownText.h"
#include "Services/IVideoService.h"

#include <gtest/gtest.h>

using namespace Palquin;
using Platform::UI::UiDriver;
namespace D = Presentation::HomePage::Dialogs;

namespace {

// Opens the home scene's small dialogs, works them through their buttons or the back key, and
// reads what they report. SetUp registers the three dialog types with the manager, and Make then
// creates one from the template its type names. A dialog's outcome is awaited over further frames,
// through a close handler or an event, not read right after the press. The countdown test needs no
// dialog and only compares texts.
class SmallDialogsTest : public Testing::MatchScreenFixture {
protected:
    void SetUp() override {
        D::RunOutOfCoinDialogBox::Register(*manager);
        D::NewChallengeDialogBox::Register(*manager);
        D::RunOutOfVideoDialogBox::Register(*manager);
    }
    template <class Box>
    Box* Make() {
        // The type alone picks the template. The callers check the result for null before they
        // open it.
        return D::CreateDialog<Box>(Box::templateName, root->container());
    }
};

TEST_F(SmallDialogsTest, TheOutOfCoinsDialogReportsTheButtonThatClosedIt) {
    struct Case {
        const char* way;
        int selected;
    };
    // The back key must report the same value as Cancel, 4, so leaving that way counts as
    // cancelling.
    const Case cases[] = {{"Buy", 1}, {"Ads", 2}, {"Cancel", 4}, {"back", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        auto* box = Make<D::RunOutOfCoinDialogBox>();
        ASSERT_NE(box, nullptr);
        // None of the expected values is negative, so -1 tells the wait below that the handler has
        // not run yet.
        int seen = -1;
        // The button is read inside the handler, while the dialog is at hand; the test does not
        // touch the box after it closes.
        box->AddCloseHandler([&seen](Core::Dialogs::DialogBox* d) { seen = static_cast<D::RunOutOfCoinDialogBox*>(d)->selectedButton(); });
        box->Open();
        RunFrame();
        if (std::string(c.way) == "back") {
            UiDriver::PressBack();
        } else {
            auto* b = std::string(c.way) == "Buy" ? box->buyButton.Get() : std::string(c.way) == "Ads" ? box->adsButton.Get() : box->cancelButton.Get();
            ASSERT_EQ(UiDriver::Press(b), UiDriver::PressResult::Pressed);
        }
        ASSERT_TRUE(RunUntil([&] { return seen >= 0; }, 120));
        EXPECT_EQ(seen, c.selected);
    }
}

TEST_F(SmallDialogsTest, TheNewChallengeCountsTwoToTwentyPlayersAtAHundredCoinsEach) {
    auto* box = Make<D::NewChallengeDialogBox>();
    ASSERT_NE(box, nullptr);
    box->Open();
    RunFrame();
    EXPECT_EQ(box->numberOfPlayers(), 4);
    EXPECT_EQ(box->price(), 400);
    // From 4 players, 16 presses reach 20 and the other 14 must change nothing; 20 players at 100
    // coins make 2000.
    for (int i = 0; i < 30; ++i) box->IncreaseButton();
    EXPECT_EQ(box->numberOfPlayers(), 20);
    EXPECT_EQ(box->priceText->text(), "2000");
    // From 20, 18 presses reach 2 and the remaining 12 must change nothing.
    for (int i = 0; i < 30; ++i) box->DecreaseButton();
    EXPECT_EQ(box->numberOfPlayers(), 2);
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_TRUE(box->opened()) << "the back key leaves it open";
    bool started = false;
    auto sub = box->onNewChallenge.Subscribe([&] { started = true; });
    Platform::Engine::Weak<D::NewChallengeDialogBox> open = box;
    ASSERT_EQ(UiDriver::Press(box->newChallengeButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return started; }, 120));
}

TEST_F(SmallDialogsTest, CooldownTextsShowTotalHoursMinutesAndSeconds) {
    using namespace std::chrono;
    struct Case {
        milliseconds remaining;
        const char* text;
    };
    // Hours are not turned into days, so 51 stays 51. Zero minutes are left out after the hours,
    // but zero seconds are kept, and a negative rest counts as 0. Spaces are part of the
    // comparison.
    const Case cases[] = {
        {seconds(7), "7 ثانیه تا نمایش ویدیوی دیگر"},
        {hours(1) + seconds(5), " 1 ساعت و5 ثانیه تا نمایش ویدیوی دیگر"},
        {hours(51) + minutes(4), " 51 ساعت و 4 دقیقه و 0 ثانیه تا نمایش ویدیوی دیگر"},
        {-seconds(3), "0 ثانیه تا نمایش ویدیوی دیگر"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Presentation::Utilities::CountdownText(c.remaining, " تا نمایش ویدیوی دیگر"), c.text);
    }
}

}  // namespace
