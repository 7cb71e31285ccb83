/*
 * Keeps the state of the question page from opening to closing. The Open variants record the mode
 * and callbacks, open the base page, then pass the question to the player, the review or the
 * tutorial. IsPlaying links this to closing: CloseQuery refuses while it is set, and ForceClose
 * goes round that. OnClose then clears the question state and reports to the caller.
 */
#include "Presentation/MiniGames/QuestionUI.h"

namespace Palquin::Presentation::MiniGames {

void QuestionUI::Open(Core::Page::IPage* parent, std::function<void()> onSaveAnswer, std::function<void(bool)> hide,
                      std::shared_ptr<Question> question, std::shared_ptr<Answer> answer, Category category,
                      QuestionViewMode viewMode) {
    viewMode_ = viewMode;
    // Dropped at each opening so that an earlier forced close can't colour the next report to the
    // caller.
    _forciblyClosed = false;
    Open(parent, std::move(onSaveAnswer), std::move(hide));
    SetQuestion(std::move(question), std::move(answer), std::move(category), viewMode);
}

void QuestionUI::Open(Core::Page::IPage* parent, std::function<void()> onSaveAnswer, std::function<void(bool)> hide) {
    // Both callbacks are in place before the base page opens. They replace those of an earlier
    // opening without calling them.
    _onSaveAnswer = std::move(onSaveAnswer);
    onHide = std::move(hide);
    Page::Open(parent);
}

void QuestionUI::OpenAllInViewMode(Core::Page::IPage* parent, std::function<void()> onSaveAnswer,
                                   std::function<void(bool)> hide, std::vector<Question> questions,
                                   std::vector<Answer> answers, Category category) {
    viewMode_ = QuestionViewMode::View;
    _forciblyClosed = false;
    Open(parent, std::move(onSaveAnswer), std::move(hide));
    SetQuestion(questions, answers, std::move(category), QuestionViewMode::View);
}

void QuestionUI::OpenTutorial(Core::Page::IPage* parent, std::function<void(bool)> hide) {
    _forciblyClosed = false;
    if (_tutorialService) _tutorialService->SetQuestionTutorialAsSeen(category_);
    viewMode_ = QuestionViewMode::Tutorial;
    // The tutorial writes no answer record, so the save callback is left empty and SaveAnswer does
    // nothing.
    Open(parent, {}, std::move(hide));
    ShowTutorial();
}

void QuestionUI::SetQuestion(std::shared_ptr<Question> question, std::shared_ptr<Answer> answer, Category category,
                             QuestionViewMode viewMode) {
    // Both checks come before the first assignment, so a null argument leaves the stored question,
    // answer and category as they were. The review below also dereferences both pointers.
    if (!question) throw std::invalid_argument("Question->SetQuestion->QuestionUI is null");
    if (!answer) throw std::invalid_argument("Answer->SetQuestion->QuestionUI is null");
    question_ = std::move(question);
    answer_ = std::move(answer);
    category_ = std::move(category);
    switch (viewMode) {
        case QuestionViewMode::View:
            // The review takes lists, so the single answer and question are copied into lists of
            // one.
            if (showGameDetails) showGameDetails(category_, {*answer_}, {*question_});
            IsPlaying = false;
            break;
        case QuestionViewMode::Answer:
            // The player gets only the mode here, so question_, answer_ and category_ must be
            // stored before this call.
            if (SelectCategory) SelectCategory->SetQuestion(QuestionViewMode::Answer);
            IsPlaying = true;
            break;
        case QuestionViewMode::Tutorial: break;
    }
}

// Stores only the category: question() and answer() are not filled by a round's review, which gets
// its lists directly.
void QuestionUI::SetQuestion(const std::vector<Question>& questions, const std::vector<Answer>& answers,
                             Category category, QuestionViewMode viewMode) {
    category_ = std::move(category);
    if (viewMode == QuestionViewMode::View) {
        if (showGameDetails) showGameDetails(category_, answers, questions);
        IsPlaying = false;
    } else if (viewMode == QuestionViewMode::Answer) {
        if (SelectCategory) SelectCategory->SetQuestion(QuestionViewMode::Answer);
        IsPlaying = true;
    }
}

void QuestionUI::ShowTutorial() {
    IsPlaying = true;
    if (createTutorial) createTutorial();
}

void QuestionUI::SaveAnswer() {
    if (_onSaveAnswer) _onSaveAnswer();
}

void QuestionUI::ForceClose() {
    IsPlaying = false;
    // Set before Close because OnClose reads it to tell the caller that the page was forced shut.
    _forciblyClosed = true;
    Close();
}

void QuestionUI::CloseQuery() {
    // A question or the tutorial still running keeps the page.
    if (IsPlaying) return;
    Page::CloseQuery();
}

void QuestionUI::OnOpen(bool initial) {
    if (initial) gameObject()->SetActive(true);
}

void QuestionUI::OnClose() {
    gameObject()->SetActive(false);
    // Whatever closed the page, the question ends here: late replies are dropped.
    if (SelectCategory && SelectCategory->MultiChoice) SelectCategory->MultiChoice->Abandon();
    Page::OnClose();
    question_.reset();
    answer_.reset();
    viewMode_.reset();
    // The callback is moved out and all state reset before it runs, so it is called once and may
    // open this page again without its new callbacks or mode being wiped afterwards.
    auto hide = std::move(onHide);
    onHide = {};
    const bool forced = _forciblyClosed;
    _forciblyClosed = false;
    _onSaveAnswer = {};
    if (hide) hide(forced);
}

}  // namespace Palquin::Presentation::MiniGames
