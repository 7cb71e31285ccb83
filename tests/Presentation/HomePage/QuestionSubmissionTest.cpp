// Proposing questions from the settings tab against the local world: the menu, the
// categories the server takes questions for, the form with the right answer first,
// the dialog that completes a question and its send rule, the questions sent with
// their review state, the back key one level at a time, and a failed list fetch. Also
// the tab's how-to-play video.

#include "HomeSceneFixture.h"

#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Platform/Video/VideoClip.h"
#include "Platform/Video/VideoPlayer.h"
#include "Presentation/HomePage/Dialogs/AddInformativeGameDialogBox.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/Settings/CreateQuizSettingsUI.h"
#include "Presentation/HomePage/Settings/SettingsUI.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IStartupService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::AddInformativeGameDialogBox;
using Presentation::HomePage::HomePageUI;
namespace S = Presentation::HomePage::Settings;
using Page = S::CreateQuizSettingsUI;

namespace {

// Each test starts signed in, on the home screen, with the settings tab open and its SettingsUI in
// `settings`. The helpers share one rhythm: act on a control, let the service runner's queue
// empty, run two frames, then let the test look at the page. Traffic is checked from the other
// side, by asking the local server which requests it received.
class QuestionSubmissionTest : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(0.5);
        // The tab is opened through its real button. A failed assertion in SetUp keeps googletest
        // from running the test body, so the tests can use `settings` without checking it again.
        ASSERT_EQ(UiDriver::Press(home().bottomNavigation()->buttons[HomePageUI::settingsTabIndex]
                                      ->GetComponent<Platform::UI::Button>()),
                  UiDriver::PressResult::Pressed);
        RunFor(1.0);
        settings = home().pageNavigation()->pages[HomePageUI::settingsTabIndex]->GetComponentInChildren<S::SettingsUI>();
        ASSERT_NE(settings, nullptr);
    }
    // True when the service runner has no entry left in its queue. Press and Back wait on this, so
    // that the line after them sees the state the server's answer led to and not the one before
    // it.
    bool Idle() { return Resolve<Presentation::ServiceRunners::ServiceRunner>().queue().count() == 0; }
    // Finds the binding by the name of the button's game object, or returns null. The result
    // points into `settings->buttonBindings`, so it holds only while that container is left
    // unchanged.
    const S::ButtonBinding* Binding(const std::string& name) {
        for (const auto& b : settings->buttonBindings)
            if (b.button->gameObject()->name() == name) return &b;
        return nullptr;
    }
    // Goes through the menu button and returns the page bound to it. Null means that the button
    // was not found or that its bound page has another type, which is why each test asserts on the
    // result first. Unlike Press, this runs two frames without waiting for the service runner.
    Page* OpenPage() {
        const auto* binding = Binding("CreateQuiz SettingButton");
        if (!binding) return nullptr;
        EXPECT_EQ(UiDriver::Press(binding->button), UiDriver::PressResult::Pressed);
        RunFrames(2);
        return dynamic_cast<Page*>(binding->boundPage);
    }
    // Presses and then waits for all queued service calls, so a test can compare request counts
    // directly afterwards. The assertions here leave this helper and not the calling test, which
    // goes on with the failure recorded.
    void Press(Platform::UI::Button* button) {
        ASSERT_EQ(UiDriver::Press(button), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return Idle(); }));
        RunFrames(2);
    }
    // One press of the back key, meant to go up one level. It waits like Press does because going
    // back can itself cause a request: leaving a question's detail fetches the list again.
    void Back() {
        UiDriver::PressBack();
        ASSERT_TRUE(RunUntilDelivered([&] { return Idle(); }));
        RunFrames(2);
    }
    AddInformativeGameDialogBox* Dialog() const {
        // Looks at the top dialog alone. The cast gives null both for no dialog and for a dialog
        // of another type, so a warning box on top also reads as "no completing dialog"; the
        // blank-field test depends on that.
        auto* box = dynamic_cast<AddInformativeGameDialogBox*>(Core::Dialogs::DialogBoxManager::current()->top());
        return box && box->opened() ? box : nullptr;
    }
    // Fills the form of the question and its choices (right answer first).
    void Fill(Page& page, const std::string& question, const std::array<std::string, 4>& choices) {
        // Writes all five fields every time, so nothing typed for an earlier case is left over in
        // a loop. choices[0] goes to choice1InputField, the one sent as choiceA and named by the
        // answer key.
        page.questionInputField->SetText(question);
        Platform::UI::InputField* fields[] = {page.choice1InputField, page.choice2InputField, page.choice3InputField,
                                              page.choice4InputField};
        for (int i = 0; i < 4; ++i) fields[i]->SetText(choices[static_cast<std::size_t>(i)]);
    }
    std::vector<std::string> Bodies(const std::string& path) const {
        std::vector<std::string> out;
        // Collects the raw bodies of the requests the local server received on this path. An empty
        // result is how the tests show that nothing was sent.
        for (const auto& r : world->server().RequestsTo("/api/v2/" + path)) out.push_back(r.body);
        return out;
    }
    // A running total of list requests. Tests take it before a step and compare the difference, so
    // that requests made earlier do not matter.
    std::size_t Fetches() const { return world->server().RequestsTo("/api/v2/Contents/GetTriviaQuestions").size(); }
    void ShootIfAsked(const std::string& name) {
        // Without the environment variable this returns at once and the test runs no extra frame.
        // With it, a window that cannot be opened is passed over without failing the test; only a
        // shot that fails in an open window is reported.
        if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
        std::string error;
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            // One frame runs with the window open before the picture is taken.
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, name));
        }
    }

    // Found in SetUp after the tab was opened; not owned by the test.
    S::SettingsUI* settings = nullptr;
};

TEST_F(QuestionSubmissionTest, TheMenuLeadsToTheCategoriesAndTheFormAndTheBackKeyWalksBackOneLevel) {
    // The walk goes menu, categories, form and back up again, twice, because the second visit is
    // what shows whether the page kept anything from the first.
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->gameObject()->activeInHierarchy());
    EXPECT_EQ(settings->titleText->text(), "طرح سوال");
    EXPECT_EQ(page->activePage(), Page::PageType::Menu);
    EXPECT_TRUE(page->menuPanel->activeSelf());
    ShootIfAsked("quiz_menu");

    Press(page->createMenuButton);
    EXPECT_EQ(page->activePage(), Page::PageType::Creator);
    EXPECT_EQ(page->activeCreatorPage(), Page::CreatorPageType::CategoryList);
    // The server's own default table is the expected list. Size and order both count: row i must
    // carry the title of category i.
    const auto& categories = Testing::LocalServer::DefaultTables().categories;
    ASSERT_NE(page->categoryList(), nullptr);
    ASSERT_EQ(page->categoryList()->size(), categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        SCOPED_TRACE(categories[i].title);
        EXPECT_EQ(page->categoryList()->views()[i]->titleText->text(), categories[i].title);
    }
    EXPECT_FALSE(page->creatorZeroResultFoundObject->activeSelf());
    ShootIfAsked("quiz_categories");

    // A row other than the first is chosen, so a page that ignored the pressed row and took the
    // first category would not pass the check of `categoryId`.
    Press(page->categoryList()->views()[1]->button);
    EXPECT_EQ(page->categoryId, categories[1].id);
    EXPECT_EQ(page->activeCreatorPage(), Page::CreatorPageType::QuizDefinition);
    EXPECT_TRUE(page->quizDefinitionPanel->activeInHierarchy());
    // Half a question is left in the field on purpose. It gives the later check for an empty form
    // something that must have been cleared.
    page->questionInputField->SetText("نیمه‌کاره");

    // Back from the form, back from the categories, then the creator again shows the categories.
    Back();
    EXPECT_EQ(page->activeCreatorPage(), Page::CreatorPageType::CategoryList);
    Back();
    EXPECT_EQ(page->activePage(), Page::PageType::Menu);
    Press(page->createMenuButton);
    EXPECT_EQ(page->activeCreatorPage(), Page::CreatorPageType::CategoryList) << "not the last form";
    // The form is reached again through a different category; the text left behind above must be
    // gone whichever row opens it.
    Press(page->categoryList()->views()[0]->button);
    EXPECT_EQ(page->questionInputField->text(), "") << "the form opens empty";
    // Three levels, three presses: form to categories, categories to menu, menu to the settings
    // list. A press that skipped a level would close the page one step early.
    Back();
    Back();
    Back();
    EXPECT_FALSE(page->gameObject()->activeInHierarchy()) << "back from the menu closes the page";
    EXPECT_TRUE(settings->contentPanel->activeSelf());
}

TEST_F(QuestionSubmissionTest, AQuestionGoesOutWithTheFirstChoiceAsItsAnswerAndTheDialogsTexts) {
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Press(page->createMenuButton);
    // Taken as a copy, since the title and id are needed to the end of the test, long after the
    // category list has been left.
    const auto category = Testing::LocalServer::DefaultTables().categories[0];
    Press(page->categoryList()->views()[0]->button);
    // The question ends in an emoji. The submission and the request body are both expected without
    // it, while the Persian text before it stays whole.
    Fill(*page, "بلندترین کوه ایران کدام است؟😀", {"دماوند", "سبلان", "دنا", "علم‌کوه"});
    ShootIfAsked("quiz_form");
    // This press only moves the form's content into a submission held by the dialog. The request
    // comes from the dialog's own send button further down.
    Press(page->submitQuestionButton);
    auto* box = Dialog();
    ASSERT_NE(box, nullptr) << "the dialog completes the question";
    EXPECT_TRUE(Bodies("Contents/AddTriviaQuestion").empty()) << "nothing sent before the dialog";
    EXPECT_EQ(box->submission().question, std::optional<std::string>("بلندترین کوه ایران کدام است؟")) << "emoji dropped";
    EXPECT_EQ(box->submission().categoryId, category.id);
    // The form never asks which choice is right. The first one is the answer by position, so the
    // key is A, which appears as 0 in the request body.
    EXPECT_EQ(box->submission().answerKey, Domain::Enums::MultipleChoice::A);
    EXPECT_FALSE(box->sendButton->interactable()) << "nothing typed yet";

    // The send button started out disabled; after these three fields it must accept the press
    // below, which would otherwise not return Pressed.
    box->inputFieldDescriptive->SetText("دماوند ۵۶۱۰ متر بلندی دارد.");
    box->inputFieldSource->SetText("کتاب جغرافی");
    box->inputFieldTime->SetText("۲۰");
    EXPECT_EQ(box->time(), std::optional<std::int32_t>(20)) << "Persian digits read as typed";
    ShootIfAsked("quiz_dialog");
    // Sending may destroy the dialog, so it is watched through a weak reference taken before the
    // press. From then on the raw `box` pointer must not be used. The check asks IsGone first, so
    // `opened` is never called on a dialog that no longer exists.
    Platform::Engine::Weak<AddInformativeGameDialogBox> dialog(box);
    Press(box->sendButton.Get());
    EXPECT_TRUE(dialog.IsGone() || !dialog->opened());
    const auto bodies = Bodies("Contents/AddTriviaQuestion");
    ASSERT_EQ(bodies.size(), 1u);
    // Each part is searched for on its own, so the order of the keys in the body does not matter.
    // Together they cover the first and last choices, the answer key, the category, the cleaned
    // question and the three fields of the dialog, with the Persian "۲۰" sent as the plain number
    // 20.
    const std::vector<std::string> parts = {
        "\"answerKey\":0", "\"categoryId\":" + std::to_string(category.id), "\"choiceA\":\"دماوند\"",
        "\"choiceD\":\"علم‌کوه\"", "\"question\":\"بلندترین کوه ایران کدام است؟\"", "\"source\":\"کتاب جغرافی\"",
        "\"time\":20", "\"descriptiveAnswer\":\"دماوند ۵۶۱۰ متر بلندی دارد.\""};
    for (const auto& part : parts) {
        SCOPED_TRACE(part);
        EXPECT_NE(bodies[0].find(part), std::string::npos) << bodies[0];
    }
    EXPECT_EQ(page->activePage(), Page::PageType::Menu) << "back on the menu once the server took it";

    // The new question heads the list of the questions sent, waiting for review.
    Press(page->viewMenuButton);
    ASSERT_NE(page->quizList(), nullptr);
    // At least one and not exactly one: the server already holds seeded questions, and the new one
    // is added to them.
    ASSERT_GE(page->quizList()->size(), 1u);
    const auto& first = page->quizList()->items().front();
    // The text is compared as it came back from the server, so this also shows that the question
    // was stored without the emoji.
    EXPECT_EQ(first.question, std::optional<std::string>("بلندترین کوه ایران کدام است؟"));
    EXPECT_EQ(first.state, Domain::Enums::VerificationStatus::Pending);
    EXPECT_EQ(page->quizList()->views().front()->titleText->text(), category.title) << "a row shows its category";
}

TEST_F(QuestionSubmissionTest, AFormWithABlankFieldIsRefusedAtHome) {
    // All the cases run on one opening of the form. Each refusal must therefore leave the form in
    // place and able to take the next attempt.
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Press(page->createMenuButton);
    Press(page->categoryList()->views()[0]->button);
    struct Case {
        const char* question;
        std::array<std::string, 4> choices;
    };
    // Three kinds of blank: spaces alone, an empty string, and an emoji that leaves nothing once
    // it is dropped. They sit in the question, a middle choice and the last choice, so a check
    // that stops early would let one through.
    const Case cases[] = {
        {"   ", {"یک", "دو", "سه", "چهار"}},
        {"سوال؟", {"یک", "", "سه", "چهار"}},
        {"سوال؟", {"یک", "دو", "سه", "😀"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        Fill(*page, c.question, c.choices);
        Press(page->submitQuestionButton);
        // A dialog is open at this point, but it is the warning and not the one that completes a
        // question, so Dialog returns null.
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(TopDialogMessage(), Page::fillEveryFieldText);
        // The warning has to be closed before the next round, or it would still be the top dialog
        // when that round looks for its own.
        ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
        RunFrames(3);
    }
    EXPECT_TRUE(Bodies("Contents/AddTriviaQuestion").empty());
}

TEST_F(QuestionSubmissionTest, TheDialogSendsOnlyWithAnExplanationASourceAndAWholeNumberOfSeconds) {
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Press(page->createMenuButton);
    Press(page->categoryList()->views()[2]->button);
    Fill(*page, "سوال؟", {"یک", "دو", "سه", "چهار"});
    Press(page->submitQuestionButton);
    auto* box = Dialog();
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* descriptive;
        const char* source;
        const char* time;
        bool sendable;
    };
    // Each row differs from the sendable first one in a single field, so a wrong result points at
    // the rule for that field. The order matters too: the last row leaves the time that is read
    // after the loop.
    const Case cases[] = {
        {"توضیح", "منبع", "30", true},
        {"😀😀", "منبع", "30", false},  // only emoji counts as empty
        {"توضیح", "  ", "30", false},
        {"توضیح", "منبع", "", false},  // clearing the time disables send
        {"توضیح", "منبع", "٤٥", true},  // Arabic-Indic digits
        {"توضیح", "منبع", "12345", true},  // cut to the field's four digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.descriptive) + "|" + c.source + "|" + c.time);
        // No frame runs between the typing and the check below, so the button has to follow each
        // change of a field at once.
        box->inputFieldDescriptive->SetText(c.descriptive);
        box->inputFieldSource->SetText(c.source);
        box->inputFieldTime->SetText(c.time);
        EXPECT_EQ(box->sendButton->interactable(), c.sendable);
    }
    // Left by the last row above: "12345" is cut to four characters and reads as 1234. A row added
    // after it would change the expected value.
    EXPECT_EQ(box->time(), std::optional<std::int32_t>(1234));
    // Send is called directly here, past the disabled button, to show that the dialog itself also
    // refuses to submit without a time. It has to be still open afterwards.
    box->inputFieldTime->SetText("");
    box->Send();
    RunFrames(2);
    EXPECT_NE(Dialog(), nullptr) << "no submission without a time";

    // As with sending, the dialog may be destroyed when it closes, so its end is observed through
    // a weak reference and `box` is not touched after Escape.
    Platform::Engine::Weak<AddInformativeGameDialogBox> dialog(box);
    box->Escape();
    RunFrames(3);
    EXPECT_TRUE(dialog.IsGone() || !dialog->opened());
    EXPECT_TRUE(Bodies("Contents/AddTriviaQuestion").empty());
    EXPECT_EQ(page->activeCreatorPage(), Page::CreatorPageType::QuizDefinition) << "the form stays";
}

TEST_F(QuestionSubmissionTest, TheQuestionsSentShowTheirReviewAndARejectedOneItsReason) {
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Counted after the page was opened but before its list is asked for, so the difference
    // belongs to the menu button alone.
    const auto before = Fetches();
    Press(page->viewMenuButton);
    EXPECT_EQ(Fetches(), before + 1);
    ASSERT_NE(page->quizList(), nullptr);
    ASSERT_EQ(page->quizList()->size(), 2u) << "the seeded accepted and rejected questions";
    EXPECT_FALSE(page->viewerZeroResultFoundObject->activeSelf());
    ShootIfAsked("quiz_list");

    struct Case {
        Domain::Enums::VerificationStatus state;
        const char* title;
        bool reason;
    };
    // In the order of the list: the rejected question is row 0 and the accepted one row 1.
    // `reason` tells whether the text with the reviewer's reason should be visible for that state.
    const Case cases[] = {{Domain::Enums::VerificationStatus::Rejected, "رد شد", true},
                          {Domain::Enums::VerificationStatus::Accepted, "پذیرفته شد", false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title);
        // A copy of the item, because going back fetches the list again and may replace the items
        // while the loop still needs this one's values.
        const auto quiz = page->quizList()->items()[i];
        ASSERT_EQ(quiz.state, c.state);
        // The list tells the state by colour alone; the words for it appear on the detail page.
        // The expected colour comes from the page's own look, so changing the palette does not
        // break the test.
        EXPECT_EQ(page->quizList()->views()[i]->titleText->color, page->look.ColorOf(c.state));
        Press(page->quizList()->views()[i]->button);
        EXPECT_EQ(page->activeViewerPageType(), Page::ViewerPageType::QuizDetail);
        EXPECT_EQ(page->verificationStatusText->text(), c.title);
        // The detail is one text of five lines: the question, then the choices numbered 1 to 4 in
        // the order A to D. Any change to the separators or the numbering shows up here.
        EXPECT_EQ(page->questionText->text(), *quiz.question + "\n1. " + *quiz.choiceA + "\n2. " + *quiz.choiceB +
                                                  "\n3. " + *quiz.choiceC + "\n4. " + *quiz.choiceD);
        EXPECT_FALSE(page->questionText->richText()) << "a player's text is shown as typed";
        EXPECT_EQ(page->rejectedReasonText->gameObject()->activeSelf(), c.reason);
        if (c.reason) ShootIfAsked("quiz_detail");
        // Taken with the detail open, so the difference counts only what the back key causes.
        const auto fetched = Fetches();
        Back();
        EXPECT_EQ(page->activeViewerPageType(), Page::ViewerPageType::QuizList);
        EXPECT_EQ(Fetches(), fetched + 1) << "back to the list fetches it again";
    }
    Back();
    EXPECT_EQ(page->activePage(), Page::PageType::Menu);
}

TEST_F(QuestionSubmissionTest, AFailedListFetchReturnsToTheMenuAndItsRetryShowsTheList) {
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // The fault answers a single request. The first fetch fails and the retry gets the real list,
    // with no need to lift the fault in between.
    world->SetFault("Contents/GetTriviaQuestions", {.status = 503, .times = 1});
    Press(page->viewMenuButton);
    // The page is already back on the menu while the question about retrying is still open, so
    // cancelling would leave the player somewhere usable.
    EXPECT_EQ(page->activePage(), Page::PageType::Menu);
    ASSERT_TRUE(TopDialogShows("Yes")) << "retry or cancel";
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    // The list may not exist yet when the retry starts, so the null check has to come before the
    // size. Two is the number of seeded questions.
    ASSERT_TRUE(RunUntilDelivered([&] { return page->quizList() && page->quizList()->size() == 2; }));
    EXPECT_EQ(page->activePage(), Page::PageType::Viewer);
    EXPECT_TRUE(page->quizListViewPanel->activeInHierarchy());

    // After a cancelled failure the next visit fetches anew.
    world->SetFault("Contents/GetTriviaQuestions", {.status = 503, .times = 1});
    Back();
    Press(page->viewMenuButton);
    // Cancelling gives up this fetch for good. The page must stay on the menu and keep nothing
    // that would hold up the next visit.
    ASSERT_EQ(PressOnTopDialog("Cancel"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    EXPECT_EQ(page->activePage(), Page::PageType::Menu);
    const auto fetched = Fetches();
    Press(page->viewMenuButton);
    // Exactly one more request: the cancelled one is neither repeated along with the new one nor
    // taken for an answer.
    EXPECT_EQ(Fetches(), fetched + 1);
    EXPECT_EQ(page->activePage(), Page::PageType::Viewer);
}

TEST_F(QuestionSubmissionTest, WithoutOpenCategoriesTheCreatorShowsOnlyItsNoticeAndIsNotRebuiltLater) {
    // A reference to the live game data, so that the page sees the change. The categories are
    // copied first, then cleared before the creator is opened, because the list is built on that
    // first visit.
    auto& data = *Resolve<Services::IStartupService>().gameData();
    const auto allowed = data.allowedCategoriesToSubmitQuestions;
    data.allowedCategoriesToSubmitQuestions.clear();
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Press(page->createMenuButton);
    EXPECT_EQ(page->categoryList()->size(), 0u);
    EXPECT_TRUE(page->creatorZeroResultFoundObject->activeSelf());
    // Putting the categories back before the second visit is what gives the last check its
    // meaning. A creator that built its list again would now show rows.
    data.allowedCategoriesToSubmitQuestions = allowed;
    Back();
    Press(page->createMenuButton);
    EXPECT_EQ(page->categoryList()->size(), 0u) << "built once, on the first visit";
}

TEST_F(QuestionSubmissionTest, APersianLetterMakesTheQuestionLineShapedRightToLeft) {
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Press(page->createMenuButton);
    Press(page->categoryList()->views()[0]->button);
    // The label that draws the typed text, not the field itself: the shaping flag sits on the
    // label.
    auto* label = page->questionInputField->textComponent.Get();
    ASSERT_NE(label, nullptr);
    struct Case {
        const char* text;
        bool forced;
    };
    // The rows build on one another. The Latin text gives false, the added Persian letter turns
    // the flag on, and the empty text keeps the value of the row before it. Moved to the front,
    // the empty row would not be expected to be true.
    const Case cases[] = {{"Who wrote Hamlet?", false}, {"Who wrote Hamlet? ب", true}, {"", true}};  // empty: unchanged
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        page->questionInputField->SetText(c.text);
        // The flag is read after one frame, which gives the label its turn to update.
        RunFrame();
        EXPECT_EQ(label->forceFix, c.forced);
    }
}

TEST_F(QuestionSubmissionTest, TheTutorialButtonPlaysTheGameDataVideoAndThePanelClosesAtItsEnd) {
    // The button is looked up by the name the settings class itself uses, so renaming it there
    // does not break the lookup here.
    const auto* binding = Binding(S::SettingsUI::tutorialButtonName);
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(binding->button->gameObject()->activeSelf()) << "the game data names a video";
    auto* panel = settings->videoPlayer();
    ASSERT_NE(panel, nullptr);
    // Two rounds, since a panel that closed at the end of a video must open and play again on the
    // next press.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Press(binding->button);
        // Playing may start some time after the press, so the test waits for it; the title and
        // address are read only once the video runs.
        ASSERT_TRUE(RunUntilDelivered([&] { return panel->videoPlayer->isPlaying(); }));
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->titleText->text(), S::SettingsUI::tutorialVideoTitle);
        EXPECT_EQ(panel->videoPlayer->url, *Testing::LocalServer::DefaultTables().settings.tutorialVideoUrl);
        if (round == 0) ShootIfAsked("settings_tutorial_video");
        // Jumps to the end, which spares the test the running time of the video. The panel must
        // close by itself, as nothing else closes it here.
        panel->videoPlayer->ReachEnd();
        RunFrames(3);
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "closed at the end";
    }
}

TEST_F(QuestionSubmissionTest, TheTutorialLetsGoOfThePanelSoALaterRewardedVideoIsStillReported) {
    const auto* binding = Binding(S::SettingsUI::tutorialButtonName);
    ASSERT_NE(binding, nullptr);
    auto* panel = settings->videoPlayer();
    ASSERT_NE(panel, nullptr);
    // Registered under the very address given to Play below, so that the player finds this clip.
    Platform::Video::VideoClipLibrary::Register(Platform::Video::VideoClip::Create("https://videos.palquin.test/r.mp4", 4));
    struct Case {
        const char* name;
        bool tutorialToItsEnd;
    };
    // The tutorial can leave the panel in two ways, at its end or by closing early. In both,
    // whatever it attached to the panel must be gone before the next video, or it would close the
    // panel ahead of the page's own handler.
    const Case cases[] = {{"the tutorial watched to its end", true}, {"the tutorial closed early", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(binding->button);
        ASSERT_TRUE(RunUntilDelivered([&] { return panel->videoPlayer->isPlaying(); }));
        if (c.tutorialToItsEnd) panel->videoPlayer->ReachEnd();
        else panel->Close();
        RunFrames(3);
        // A rewarded video's page reads the watch at the end, before it closes the panel itself.
        std::optional<bool> enough;
        auto end = panel->onEndVideo.Subscribe([&] {
            // The order matters: the watch is read while the panel is open, and the panel is
            // closed afterwards, as a page that gives a reward would do.
            enough = panel->HasWatchedEnough();
            panel->Close();
        });
        panel->Play("https://videos.palquin.test/r.mp4", /*requireFullWatch=*/true);
        // Long enough for the registered clip to play to its end, with no jump this time, because
        // the full watch is what is being measured.
        RunFor(5);
        ASSERT_TRUE(enough.has_value());
        EXPECT_TRUE(*enough) << "the panel was still open and the video's length known when the page read it";
    }
}

}  // namespace
