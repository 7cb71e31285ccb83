// The answer review and the booster tutorial on the question page, and the
// review of a finished round from the match page, against the local world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestionPageFixture.h"

#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundAnswerReview.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundItemView.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/AnswerResultIndicator.h"
#include "Presentation/MiniGames/Tutorial/Tutorial.h"
#include "Presentation/MiniGames/View/MultiChoiceView.h"
#include "Presentation/MiniGames/View/ViewController.h"

namespace Palquin {
namespace {

using Domain::Enums::MultipleChoice;
using Domain::Games::Questions::Question;
using Platform::UI::UiDriver;
using Presentation::MiniGames::Answer;
using Presentation::MiniGames::View::MultiChoiceView;
using Testing::LocalServer::MatchSeed;

// Plays the question page through simulated presses and frames and reads back what is drawn, first
// for reviews built from made-up questions, then for a match seeded in the local world. Each
// review is opened, given a frame to appear, inspected, and closed before the next one opens on
// the same page. Closing reports through a callback whose forced flag the tests collect, so the
// order and number of closings can be checked at the end. Requests that go to the local world are
// awaited with a bounded wait, because their message boxes appear only some frames after the
// press.
Question Sample(std::int32_t id, MultipleChoice right) {
    Question q;
    q.id = id;
    q.question = "کدام شهر پایتخت است؟";
    q.choiceA = "تهران";
    q.choiceB = "تبریز";
    q.choiceC = "شیراز";
    q.choiceD = "مشهد";
    q.correctAnswer = right;
    return q;
}

// The two parts are not checked against each other, so the caller keeps them in step with the
// question. With B correct, Given(D, false) is a wrong choice, and no choice together with false
// is a question whose time ran out.
Answer Given(std::optional<MultipleChoice> choice, bool right) {
    Answer a;
    a.answer = choice;
    a.rightAnswered = right;
    return a;
}

class AnswerReviewTest : public Testing::QuestionPageFixture {
protected:
    // The base set-up runs first, then the review parts are injected from the root's container,
    // before any test opens the page.
    void SetUp() override {
        QuestionPageFixture::SetUp();
        Presentation::MiniGames::QuestionPage::InjectReview(page, root->container());
    }
    Presentation::MiniGames::View::ViewController& review() { return *page.viewController; }
    // Looked up afresh on each call, so after a step it gives the view now on screen. It is null
    // when nothing is shown or when the shown view is of another kind.
    MultiChoiceView* view() { return dynamic_cast<MultiChoiceView*>(review().shownView()); }
    // Each option's look: "+" right, "-" wrong, "." plain.
    std::string Marks() {
        // The characters follow the order of the options, and a sprite other than the two named
        // ones counts as plain. The view is used without a null check, so one must be on screen.
        // With B correct and D chosen the result is ".+.-".
        std::string out;
        for (const auto& o : view()->Options) {
            const auto name = o.Image->spriteName();
            out += name == "OptionCorrect" ? '+' : name == "OptionWrong" ? '-' : '.';
        }
        return out;
    }
    void OpenReview(const Question& q, const Answer& a) {
        // The page gets its own copies of the question and the answer, so callers may pass
        // temporaries. The callback only records whether the closing was forced.
        page.ui->Open(
            parent, {}, [this](bool forced) { hides.push_back(forced); }, std::make_shared<Question>(q),
            std::make_shared<Answer>(a), category, Presentation::MiniGames::QuestionViewMode::View);
        RunFrame();
    }
};

TEST_F(AnswerReviewTest, TheChoiceAndTheRightAnswerAreMarked) {
    struct Case {
        const char* name;
        Answer answer;
        // Positions run from A to D. A wrong choice marks only itself and the right answer,
        // ".+.-", while a question without a choice marks every option except the right one as
        // wrong, "-+--".
        const char* marks;
        bool timeOver;
        bool won;
    } cases[] = {
        {"right", Given(MultipleChoice::B, true), ".+..", false, true},
        {"wrong", Given(MultipleChoice::D, false), ".+.-", false, false},
        {"time over", Given(std::nullopt, false), "-+--", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one page, so each has to close its review before the next opens, or a
        // leftover view would be read as the new one.
        OpenReview(Sample(12, MultipleChoice::B), c.answer);
        // Stops the test here because Marks and the checks below use the view without testing for
        // null.
        ASSERT_NE(view(), nullptr);
        EXPECT_TRUE(review().BackgroundImage->activeInHierarchy());
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(view()->TimeIsOverObject->activeSelf(), c.timeOver);
        EXPECT_EQ(review().Win->activeSelf(), c.won);
        EXPECT_EQ(review().Lose->activeSelf(), !c.won);
        // The first option holds choice A in each case. The mark strings depend on this, since
        // they name options by position only.
        EXPECT_EQ(view()->Options[0].Text->text(), "تهران") << "fixed order";
        // A review of a single answer has no neighbours to step to, so both step buttons stay
        // hidden.
        EXPECT_FALSE(review().NextButton->gameObject()->activeSelf());
        EXPECT_FALSE(review().PreviousButton->gameObject()->activeSelf());
        // Looking at an answer does not count as playing, unlike the tutorial, which sets this
        // flag.
        EXPECT_FALSE(page.ui->IsPlaying);
        // Closing the page ends the review: the caller hears first, then the view goes.
        ASSERT_EQ(ui.Press(review().CloseButton), UiDriver::PressResult::Pressed);
        RunFrame();
        EXPECT_FALSE(page.ui->isOpen());
        EXPECT_FALSE(review().BackgroundImage->activeSelf());
        EXPECT_EQ(review().shownView(), nullptr);
    }
    // One entry for each case: the close button reports exactly once per review and never as
    // forced.
    EXPECT_EQ(hides, (std::vector<bool>{false, false, false}));
}

TEST_F(AnswerReviewTest, ARoundReviewStepsThroughItsQuestions) {
    const std::vector<Question> questions = {Sample(1, MultipleChoice::A), Sample(2, MultipleChoice::B),
                                             Sample(3, MultipleChoice::C)};
    // Answers belong to questions by index. The second question has B correct and A chosen, giving
    // "-+..", and the third has C correct and no choice, giving "--+-".
    const std::vector<Answer> answers = {Given(MultipleChoice::A, true), Given(MultipleChoice::A, false),
                                         Given(std::nullopt, false)};
    page.ui->OpenAllInViewMode(parent, {}, {}, questions, answers, category);
    RunFrame();
    // The first character stands for the previous button and the second for the next one, with a
    // dash when hidden. The first question gives "-N", the middle one "PN" and the last "P-". The
    // std::string around the first part is needed because two plain literals cannot be added.
    auto buttons = [&] {
        return std::string(review().PreviousButton->gameObject()->activeSelf() ? "P" : "-") +
               (review().NextButton->gameObject()->activeSelf() ? "N" : "-");
    };
    EXPECT_EQ(buttons(), "-N");
    EXPECT_EQ(Marks(), "+...");
    ASSERT_EQ(ui.Press(review().NextButton), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_EQ(buttons(), "PN");
    EXPECT_EQ(Marks(), "-+..");
    EXPECT_TRUE(review().Lose->activeSelf());
    ASSERT_EQ(ui.Press(review().NextButton), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_EQ(buttons(), "P-");
    EXPECT_EQ(Marks(), "--+-");
    // Two steps have been made by now, so views that were not removed would make this three.
    EXPECT_EQ(review().Parent->childCount(), 1u) << "one view at a time";
    ASSERT_EQ(ui.Press(review().PreviousButton), UiDriver::PressResult::Pressed);
    RunFrame();
    // The index counts from zero: two steps forward reach 2 and one step back gives 1.
    EXPECT_EQ(review().index(), 1u);

    // An empty round shows nothing rather than failing.
    page.ui->Close();
    RunFrame();
    // The same page is used again after closing, so this also shows that nothing of the
    // three-question review comes back.
    page.ui->OpenAllInViewMode(parent, {}, {}, {}, {}, category);
    RunFrame();
    EXPECT_EQ(review().shownView(), nullptr);
    EXPECT_FALSE(review().BackgroundImage->activeSelf());
}

// The button needs both a non-zero question id and a match outside a group. Each refused case
// changes one of these two conditions against the offered case in the middle.
TEST_F(AnswerReviewTest, TheReportButtonIsOfferedOnlyOutsideGroupsForARealQuestion) {
    std::vector<std::int32_t> reported;
    // Takes the place of the real report action and records the id it receives, which is how the
    // test tells that the question on screen is the one reported.
    review().openQuestionReport = [&](std::int32_t id) { reported.push_back(id); };
    OpenReview(Sample(0, MultipleChoice::A), Given(MultipleChoice::A, true));
    EXPECT_FALSE(view()->ReportButton->gameObject()->activeSelf()) << "id 0";
    page.ui->Close();
    RunFrame();
    OpenReview(Sample(44, MultipleChoice::A), Given(MultipleChoice::A, true));
    ASSERT_TRUE(view()->ReportButton->gameObject()->activeSelf());
    ASSERT_EQ(ui.Press(view()->ReportButton), UiDriver::PressResult::Pressed);
    // Read without running a frame, so the report action has to be called within the press itself.
    EXPECT_EQ(reported, (std::vector<std::int32_t>{44}));
    page.ui->Close();
    RunFrame();
    // Changed while the page is closed, so that the next opening sees it. The question is again
    // 44, which leaves the group as the only difference.
    page.player->match.isInGroup = [] { return true; };
    OpenReview(Sample(44, MultipleChoice::A), Given(MultipleChoice::A, true));
    EXPECT_FALSE(view()->ReportButton->gameObject()->activeSelf()) << "in a group match";
}

TEST_F(AnswerReviewTest, TheDescriptiveAnswerShowsItsPriceAndTheServersText) {
    // Only the id is taken from this row. The sample keeps its own wording and choices, so the
    // text expected below can come only from the server's row.
    const auto row = Testing::LocalServer::DefaultTables().questions.front();
    OpenReview(Sample(row.id, MultipleChoice::A), Given(MultipleChoice::A, true));
    const auto price = Get<Services::IStartupService>().gameData()->settings.descriptiveAnswerCoins;
    EXPECT_EQ(view()->DescriptiveAnswerCoinsText->text(), std::to_string(price));
    const auto coins = Coins();
    ASSERT_EQ(ui.Press(view()->DescriptiveAnswerButton), UiDriver::PressResult::Pressed);
    Core::Dialogs::WarningMessageBox* box = nullptr;
    // The condition assigns the box and tests it for null in one step, so once the wait succeeds
    // the pointer is ready for use.
    ASSERT_TRUE(RunUntil([&] { return (box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox")); }, 3000));
    EXPECT_EQ(box->title(), std::optional<std::string>("تشریح پاسخ"));
    // The row's correct answer serves as an index into its choices. It is the row's own answer
    // that counts here, not the A given to the sample.
    EXPECT_EQ(box->message(), std::optional<std::string>("پاسخ درست: " + row.choices[static_cast<std::size_t>(row.correct)] +
                                                         "\nمنبع: پالکین"));
    EXPECT_EQ(Coins(), coins) << "the server charges, the device does not";
}

TEST_F(AnswerReviewTest, AFailedDescriptiveAnswerOffersRetryOrCancel) {
    // The request for this id fails without any fault being set in the local world.
    OpenReview(Sample(987654, MultipleChoice::A), Given(MultipleChoice::A, true));
    ASSERT_EQ(ui.Press(view()->DescriptiveAnswerButton), UiDriver::PressResult::Pressed);
    Core::Dialogs::WarningMessageBox* box = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox")); }, 3000));
    // Only the ending is compared, since the reason before it is not the subject here. A box
    // without a message gives an empty string and fails the check instead of reading an empty
    // optional.
    EXPECT_TRUE(box->message().value_or("").ends_with("\nتلاش مجدد؟"));
    // Counted once the box is up, so the failed request is already included and the retry has to
    // add exactly one.
    const auto asked = Sent("TurnBasedGames/GetDescriptiveAnswer");
    auto* retry = box->gameObject()->FindChild("Form/Yes");
    ASSERT_NE(retry, nullptr);
    ASSERT_EQ(UiDriver::Press(retry->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Sent("TurnBasedGames/GetDescriptiveAnswer") == asked + 1; }, 3000));
    EXPECT_TRUE(page.ui->isOpen()) << "the review stays";
}

// The first three presses each bring up one booster screen and the fourth closes the page, so the
// sample question and the three screens make four steps.
TEST_F(AnswerReviewTest, TheTutorialTakesFourPressesAndThenClosesThePage) {
    page.ui->OpenTutorial(parent, [this](bool forced) { hides.push_back(forced); });
    RunFrame();
    auto& tutorial = *page.tutorial;
    ASSERT_TRUE(tutorial.BackgroundImage->activeInHierarchy());
    ASSERT_NE(tutorial.tutorialObject(), nullptr);
    EXPECT_TRUE(page.ui->IsPlaying);
    // These are compared with the objects' own names, so the spelling has to match theirs. After
    // press 0 HintObject is active and the other two are not; after press 2 only ExtraTimeObject
    // is.
    const char* expected[] = {"HintObject", "AllowAnseringObject", "ExtraTimeObject"};
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        ASSERT_EQ(ui.Press(tutorial.SelectButton), UiDriver::PressResult::Pressed);
        RunFrame();
        if (press == 0) { EXPECT_EQ(tutorial.tutorialObject(), nullptr) << "the sample question is gone"; }
        for (auto* screen : {tutorial.HintObject, tutorial.AllowAnseringObject, tutorial.ExtraTimeObject})
            EXPECT_EQ(screen->activeSelf(), screen->name() == expected[press]) << screen->name();
        EXPECT_TRUE(page.ui->isOpen());
    }
    ASSERT_EQ(ui.Press(tutorial.SelectButton), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_FALSE(page.ui->isOpen());
    EXPECT_FALSE(tutorial.BackgroundImage->activeSelf());
    // The tutorial reports its closing once, at the last press, and not as forced.
    EXPECT_EQ(hides, (std::vector<bool>{false}));
}

// A finished round reviewed from the match page: a circle tap opens that answer.
class RoundReviewTest : public Testing::MatchScreenFixture {
protected:
    // The base needs the tables while it is being constructed, before this class's own members
    // exist, so Tables is static.
    RoundReviewTest() : MatchScreenFixture(Tables()) {}
    static Testing::LocalServer::WorldTables Tables() {
        auto t = Testing::LocalServer::DefaultTables();
        // Replaces the default matches with a single one and leaves the other tables alone, so
        // SetUp can take the first match without searching.
        t.matches = {{701, 2001, Domain::Enums::GameType::FriendlyMatch, MatchSeed::Won, 6, true}};
        return t;
    }
    void SetUp() override {
        OpenHome();
        questions = gameStatus->questionPageParts;  // the match page's own question page
        // The status page is opened before it is given a match, and the frame after that lets the
        // round rows appear, which Circle depends on.
        gameStatus->Open(gameMenu);
        game = Get<Services::IGameHelperService>().games().value()[0];
        gameStatus->game(game);
        RunFrame();
    }
    // Follows the object tree: the first child of a half is its view, the view's children are the
    // slots in question order, and a slot's first child carries the indicator. The left half is
    // the player's own and the right one the competitor's. Nothing is checked on the way, so the
    // row must already be drawn, and a change to this nesting has to be repeated here.
    Platform::UI::Button* Circle(int round, bool left, int index) {
        auto* row = gameStatus->roundListUI->roundListView->rowView(static_cast<std::size_t>(round));
        auto* half = left ? row->leftPlaceholder : row->rightPlaceholder;
        auto* view = half->GetChild(0);
        auto* slot = view->GetChild(static_cast<std::size_t>(index));
        return slot->GetChild(0)
            ->GetComponent<Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates::AnswerResultIndicator>()
            ->button();
    }
    MultiChoiceView* view() { return dynamic_cast<MultiChoiceView*>(questions.viewController->shownView()); }

    // Refers to the match page's own question page, so opening and closing seen through it are
    // what a tap on that page causes.
    Presentation::MiniGames::QuestionPage::Parts questions;
    // Shared with the status page, so a change a test makes to its rounds is what the page works
    // with.
    Services::GamePtr game;
};

TEST_F(RoundReviewTest, ATappedCircleOfAFinishedRoundOpensThatAnswer) {
    const auto me = Get<Services::IAccountService>().userId();
    // Found by round number and not by position in the list. The result is used without a check,
    // so the seeded match has to contain this round.
    const auto& round = *std::find_if(game->rounds.begin(), game->rounds.end(), [](const auto& r) { return r.roundNumber == 0; });
    ASSERT_EQ(round.GetQuestions().size(), 3u);
    // Sorted answers line up with the round's questions, so index 1 here belongs to question 1,
    // the one whose circle is pressed below.
    const auto mine = game->GetTurnByRound(&round, me)->GetSortedAnswers();
    const auto competitor = game->GetCompetitor(me)->id;
    const auto theirs = game->GetTurnByRound(&round, competitor)->GetSortedAnswers();
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "mine" : "theirs");
        // Both lists are const and of one type, so the choice between them refers to the list
        // itself and copies nothing.
        const auto& answer = (left ? mine : theirs)[1];
        ASSERT_EQ(ui.Press(Circle(0, left, 1)), UiDriver::PressResult::Pressed);
        RunFrame();
        ASSERT_TRUE(questions.ui->isOpen());
        ASSERT_NE(view(), nullptr);
        // The question is the same in both passes; only the verdict comes from the player whose
        // half was pressed.
        EXPECT_EQ(view()->Question->text(), round.GetQuestions()[1].question.value_or(""));
        EXPECT_EQ(questions.viewController->Win->activeSelf(), answer.rightAnswered);
        EXPECT_LT(gameStatus->gameObject()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 1.0f) << "hidden under it";
        ASSERT_EQ(ui.Press(questions.viewController->CloseButton), UiDriver::PressResult::Pressed);
        RunFrame();
        EXPECT_FALSE(questions.ui->isOpen());
        EXPECT_EQ(gameStatus->gameObject()->GetComponent<Platform::UI::CanvasGroup>()->alpha, 1.0f);
    }
}

TEST_F(RoundReviewTest, ARoundWithoutItsQuestionsIsAskedForOnceThenTheErrorShows) {
    // Taken by reference, because the questions have to be emptied on the match itself and not on
    // a copy.
    auto& round = *std::find_if(game->rounds.begin(), game->rounds.end(), [](const auto& r) { return r.roundNumber == 2; });
    round.SetQuestions({});  // as after a restart: questions are not stored with the match
    ASSERT_EQ(ui.Press(Circle(2, true, 0)), UiDriver::PressResult::Pressed);
    Core::Dialogs::WarningMessageBox* box = nullptr;
    // The wait is much shorter than the 3000 used for other boxes, so a review that goes on asking
    // without an error fails here.
    ASSERT_TRUE(RunUntil([&] { return (box = UiDriver::FindComponent<Core::Dialogs::WarningMessageBox>("WarningMessageBox")); }, 600))
        << "the review keeps asking";
    EXPECT_EQ(box->message(), std::optional<std::string>("سوال‌های این دور پیدا نشد"));
    EXPECT_FALSE(questions.ui->isOpen());
    RunFrames(10);
    // The ten frames before this give a further request the chance to be queued, so an empty queue
    // shows that the asking has ended.
    EXPECT_EQ(Get<Presentation::ServiceRunners::ServiceRunner>().queue().count(), 0u) << "nothing more is asked";
}

}  // namespace
}  // namespace Palquin
