#pragma once

// The page on which one multiple-choice question is answered (mode Answer),
// answers are reviewed (View) and the boosters are taught (Tutorial). It holds
// no game logic: it records the mode, hands the question to the player,
// refuses to close while a question or the tutorial runs, and reports through
// `onSaveAnswer` (the answer record was written) and `onHide(forciblyClosed)`
// (once, after the page closed).
//
//   questionUI->Open(matchPage, [&] { Store(answer); }, [&](bool forced) { Next(forced); },
//                    question, answer, category, QuestionViewMode::Answer);
//
// The review and the tutorial are children of their own; the page reaches them
// through `showGameDetails` and `createTutorial`. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Games/Questions/Question.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Services/ITutorialService.h"

namespace Palquin::Presentation::MiniGames {

// The record of the question being answered, made by the caller and filled by the player.
struct Answer {
    bool rightAnswered = false;
    std::optional<Domain::Enums::MultipleChoice> answer;
};

class QuestionUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(QuestionUI)
    using Question = Domain::Games::Questions::Question;
    using Category = Domain::Enums::Category;

    std::function<void(bool)> onHide;
    CategoriesController* SelectCategory = nullptr;
    // The answer review of one question or of a whole round.
    std::function<void(const Category&, const std::vector<Answer>&, const std::vector<Question>&)> showGameDetails;
    std::function<void()> createTutorial;

    void InjectServices(Services::ITutorialService& tutorialService) { _tutorialService = &tutorialService; }

    void Open(Core::Page::IPage* parent, std::function<void()> onSaveAnswer, std::function<void(bool)> hide,
              std::shared_ptr<Question> question, std::shared_ptr<Answer> answer, Category category,
              QuestionViewMode viewMode);
    void Open(Core::Page::IPage* parent, std::function<void()> onSaveAnswer, std::function<void(bool)> hide);
    void OpenAllInViewMode(Core::Page::IPage* parent, std::function<void()> onSaveAnswer,
                           std::function<void(bool)> hide, std::vector<Question> questions,
                           std::vector<Answer> answers, Category category);
    void OpenTutorial(Core::Page::IPage* parent, std::function<void(bool)> hide);

    void SetQuestion(std::shared_ptr<Question> question, std::shared_ptr<Answer> answer, Category category,
                     QuestionViewMode viewMode);
    void SetQuestion(const std::vector<Question>& questions, const std::vector<Answer>& answers, Category category,
                     QuestionViewMode viewMode);
    void ShowTutorial();
    void SaveAnswer();
    void ForceClose();

    const std::shared_ptr<Answer>& answer() const { return answer_; }
    const std::shared_ptr<Question>& question() const { return question_; }
    Category category() const { return category_; }
    std::optional<QuestionViewMode> viewMode() const { return viewMode_; }
    bool IsPlaying = false;

    void OnOpen(bool initial) override;

protected:
    void CloseQuery() override;
    void OnClose() override;

private:
    bool _forciblyClosed = false;
    std::function<void()> _onSaveAnswer;
    Services::ITutorialService* _tutorialService = nullptr;
    std::shared_ptr<Answer> answer_;
    std::shared_ptr<Question> question_;
    Category category_{};
    std::optional<QuestionViewMode> viewMode_;
};

}  // namespace Palquin::Presentation::MiniGames
