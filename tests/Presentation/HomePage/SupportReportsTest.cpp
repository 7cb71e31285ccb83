// The support page of the settings tab against the local world: a type's
// conversation with the operator's reply, a report too short refused at home,
// a report sent and its cooldown, and deleting a report after the question.

#include "HomeSceneFixture.h"

#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Settings/ReportSettingsUI.h"
#include "Presentation/MiniGames/View/QuestionReportDialogBox.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IContentService.h"
#include "Presentation/HomePage/Settings/SettingsUI.h"
#include "Presentation/Widgets/SharedWidgets.h"

#include <gtest/gtest.h>

using namespace Palquin;
using Core::Dialogs::WarningMessageBox;
using Platform::UI::UiDriver;
using Presentation::HomePage::HomePageUI;
namespace S = Presentation::HomePage::Settings;

namespace {

// Plays the support page from the list of report types to a conversation, checking the page's
// state against the requests the server received. SetUp walks from home to the settings tab,
// presses the report button and keeps the page bound to it in `reports`, which the helpers and
// tests rely on. OpenType then enters a conversation, Send submits a text, and Box gives the
// prompt that is open on top, if there is one. Sending and deleting finish later, so the tests
// wait for the list or the prompt to change before they read anything.
class SupportReportsTest : public Testing::HomeSceneFixture {
protected:
    using Testing::HomeSceneFixture::HomeSceneFixture;
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(0.5);
        home().bottomNavigation()->Select(home().bottomNavigation()->buttons[HomePageUI::settingsTabIndex], false);
        RunFor(1.0);
        auto* settings = home().pageNavigation()->pages[HomePageUI::settingsTabIndex]->GetComponentInChildren<S::SettingsUI>();
        ASSERT_NE(settings, nullptr);
        // The page is reached through the button's own binding. It stays null if no button has the
        // name or the bound page is of another type; the assertion after the loop catches both,
        // and a fatal failure in SetUp keeps the test body from running.
        for (const auto& b : settings->buttonBindings)
            if (b.button->gameObject()->name() == S::SettingsUI::reportButtonName) {
                ASSERT_EQ(UiDriver::Press(b.button), UiDriver::PressResult::Pressed);
                reports = dynamic_cast<S::ReportSettingsUI*>(b.boundPage);
            }
        ASSERT_NE(reports, nullptr);
        RunFrames(2);
    }
    void OpenType(Domain::Enums::ReportType type) {
        for (const auto& map : reports->categoryMaps) {
            if (map.category == type) {
                ASSERT_EQ(UiDriver::Press(map.button), UiDriver::PressResult::Pressed);
            }
        }
        // Call this from the list of types: with a conversation already open the wait ends at
        // once. If no button stands for the type, nothing is pressed and this wait is what fails.
        ASSERT_TRUE(RunUntilDelivered([&] { return reports->activePage() == S::ReportSettingsUI::PageType::Viewer; }));
        RunFrames(2);
    }
    WarningMessageBox* Box() const {
        // Only the topmost dialog counts. Another kind of dialog on top, or a box that has not
        // opened yet, gives null, so callers can wait on this.
        auto* box = dynamic_cast<WarningMessageBox*>(Core::Dialogs::DialogBoxManager::current()->top());
        return box && box->opened() ? box : nullptr;
    }
    std::size_t Sent(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    void Send(const std::string& text) {
        // Fills the field and presses its button as a player would. It does not wait for the
        // outcome; the caller does.
        reports->reportSubmitInputField->inputField->SetText(text);
        ASSERT_EQ(UiDriver::Press(reports->reportSubmitInputField->submitButton), UiDriver::PressResult::Pressed);
    }

    S::ReportSettingsUI* reports = nullptr;
};

TEST_F(SupportReportsTest, AConversationShowsTheRepliesAndTheBackKeyReturnsToTheTypes) {
    EXPECT_EQ(reports->activePage(), S::ReportSettingsUI::PageType::Category);
    OpenType(Domain::Enums::ReportType::ContactUs);
    // The local world starts with one contact report that has been answered, which the deletion
    // test uses too.
    ASSERT_EQ(reports->reports.size(), 1u);
    auto* cell = reports->reportListViewContainer->GetComponentInChildren<S::ReportItemView>();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->replyPanel->activeSelf());
    // Only a fragment is compared, so the rest of the reply may be reworded.
    EXPECT_NE(cell->replyText->text().find("نسخه تازه"), std::string::npos);
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_EQ(reports->activePage(), S::ReportSettingsUI::PageType::Category);
    // The back key goes up one level only: the conversation closes and the support page stays
    // open.
    EXPECT_TRUE(reports->isOpen());
}

TEST_F(SupportReportsTest, AShortReportIsRefusedAtHomeAndASentOneStartsTheCooldown) {
    OpenType(Domain::Enums::ReportType::Bug);
    // One character is below the minimum of two.
    Send("x");
    ASSERT_TRUE(RunUntilDelivered([&] { return Box() != nullptr; }));
    EXPECT_EQ(Box()->message(), std::optional<std::string>("حداقل دو کاراکتر وارد کن"));
    EXPECT_EQ(Sent("Supports/SendReport"), 0u);
    // Held weakly because the box goes away once it is closed; IsGone can then be asked where a
    // plain pointer would dangle.
    Platform::Engine::Weak<WarningMessageBox> box = Box();
    ASSERT_EQ(UiDriver::Press(box->okButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return box.IsGone(); }));

    Send("دکمه شروع کار نمی‌کند");
    // A size of one also shows that the refused "x" was not added to the list.
    ASSERT_TRUE(RunUntilDelivered([&] { return reports->reports.size() == 1; }));
    EXPECT_EQ(Sent("Supports/SendReport"), 1u);
    RunFrames(2);
    EXPECT_TRUE(reports->cooldownTimerContainer->activeSelf());
    EXPECT_FALSE(reports->reportSubmitInputField->interactable()) << "no second report during the cooldown";
    EXPECT_NE(reports->cooldownTimerText->text().find("تا ارسال گزارش بعدی"), std::string::npos);
}

// Checks the wording alone, through a static function, so no report has to be sent and no cooldown
// waited for.
TEST_F(SupportReportsTest, TheCooldownTextShowsTotalHoursMinutesAndSeconds) {
    using namespace std::chrono;
    struct Case {
        milliseconds remaining;
        const char* text;
    };
    // Hours are not folded into days: 25 hours stays "25". The texts with minutes or hours begin
    // with a space and the one with seconds alone does not; the comparison is exact, so that space
    // counts.
    const Case cases[] = {
        {seconds(30), "30 ثانیه تا ارسال گزارش بعدی"},
        {minutes(2) + seconds(5), " 2 دقیقه و 5 ثانیه تا ارسال گزارش بعدی"},
        {hours(25) + minutes(1) + seconds(2), " 25 ساعت و 1 دقیقه و 2 ثانیه تا ارسال گزارش بعدی"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(S::ReportSettingsUI::CooldownText(c.remaining), c.text);
    }
}

TEST_F(SupportReportsTest, DeletingAsksFirstAndAReportTheServerDoesNotKnowIsRemovedToo) {
    OpenType(Domain::Enums::ReportType::ContactUs);
    // The request itself gets through but is answered with result code 2, once. The report must
    // still leave the list.
    world->SetFault("Supports/DeleteReport", {.resultCode = 2, .message = "x", .times = 1});
    auto* cell = reports->reportListViewContainer->GetComponentInChildren<S::ReportItemView>();
    ASSERT_EQ(UiDriver::Press(cell->deleteButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Box() != nullptr; }));
    // The box is already up here, so a request sent before the question would have been counted.
    EXPECT_EQ(Sent("Supports/DeleteReport"), 0u) << "nothing before the answer";
    Platform::Engine::Weak<WarningMessageBox> box = Box();
    ASSERT_EQ(UiDriver::Press(box->yesButton.Get()), UiDriver::PressResult::Pressed);
    // The type held a single report, so an empty list means that this one was removed.
    ASSERT_TRUE(RunUntilDelivered([&] { return reports->reports.empty(); }));
    EXPECT_EQ(Sent("Supports/DeleteReport"), 1u);
}

TEST_F(SupportReportsTest, AQuestionReportIsSentOnlyWithATextAndClosesItsDialog) {
    using Presentation::MiniGames::View::QuestionReportDialogBox;
    // The dialog is made directly from its template, without playing a game up to a question.
    auto* box = Presentation::HomePage::Dialogs::CreateDialog<QuestionReportDialogBox>(QuestionReportDialogBox::templateName,
                                                                                       root->container());
    ASSERT_NE(box, nullptr);
    Platform::Engine::Weak<QuestionReportDialogBox> dialog = box;
    // The 7 is the question's id, looked for again in the request body below.
    box->Open(7);
    RunFrame();
    struct Case {
        const char* text;
        bool sendable;
    };
    // Blank text and a lone emoji keep the button off. The sendable text has to stay last, because
    // the press after the loop sends whatever the field holds then.
    const Case cases[] = {{"", false}, {"   ", false}, {"😀", false}, {"جواب درست نیست", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialog->inputField->SetText(c.text);
        // Read without running a frame, so the button must follow the text at once.
        EXPECT_EQ(dialog->sendButton->interactable(), c.sendable);
    }
    ASSERT_EQ(UiDriver::Press(dialog->sendButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return dialog.IsGone(); })) << "closed once the server took it";
    const auto sent = world->server().RequestsTo("/api/v2/Supports/ReportTriviaQuestion");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("\"id\":7"), std::string::npos) << sent[0].body;
}

// The world's operator answers a report a few seconds after it came: the app hears it on
// the game hub, the settings tab counts it unread, and the conversation opened again shows
// the answer and counts it read.
class OperatorAnswerTest : public SupportReportsTest {
protected:
    // Static because its result is passed to the base constructor, before this object exists.
    static Testing::LocalServer::LocalWorldOptions Options() {
        auto options = QuickWorld();
        options.staffDelay = std::chrono::seconds(5);
        return options;
    }
    OperatorAnswerTest() : SupportReportsTest(NoRewardDue(), Options()) {}
};

TEST_F(OperatorAnswerTest, TheAnswerIsCountedUnreadUntilTheConversationShowsIt) {
    OpenType(Domain::Enums::ReportType::Bug);
    Send("صدا وسط بازی قطع می‌شود");
    ASSERT_TRUE(RunUntilDelivered([&] { return reports->reports.size() == 1; }));
    // One second is well short of the five-second delay; with the five run below, six have passed
    // and the answer must be there.
    RunForDelivered(1.0);
    EXPECT_EQ(home().unreadCounter(HomePageUI::settingsTabIndex), 0) << "not answered yet";
    RunForDelivered(5.0);
    EXPECT_EQ(home().unreadCounter(HomePageUI::settingsTabIndex), 1) << "the answer arrived on the game hub";

    // The conversation on screen was opened before the answer came, so it is left and opened again
    // to show it.
    UiDriver::PressBack();
    RunFrames(2);
    OpenType(Domain::Enums::ReportType::Bug);
    ASSERT_EQ(reports->reports.size(), 1u);
    auto* cell = reports->reportListViewContainer->GetComponentInChildren<S::ReportItemView>();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->replyPanel->activeSelf());
    // The operator's wording is left open; only an empty reply fails.
    EXPECT_FALSE(cell->replyText->text().empty());
    EXPECT_EQ(home().unreadCounter(HomePageUI::settingsTabIndex), 0) << "read in the conversation";
}

}  // namespace
