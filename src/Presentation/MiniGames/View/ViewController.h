#pragma once

// The answer review on the question page: one answered question, or every
// question of a round with next and previous buttons, each shown in a fresh
// copy of the question view with the won or lost banner over a backdrop.
// The review ends when the page closes (its `onHide`): the backdrop hides and
// the view is destroyed.
//
//   questionUI->showGameDetails = [review](auto& category, auto& answers, auto& questions) {
//       review->ShowGameDetails(category, answers, questions);
//   };
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::MiniGames::View {

class GameView;
class MultiChoiceView;
class QuestionReportDialogBox;

class ViewController : public Platform::Engine::Component {
public:
    using Question = Domain::Games::Questions::Question;
    using Category = Domain::Enums::Category;

    Platform::Engine::GameObject* BackgroundImage = nullptr;
    Platform::Engine::GameObject* Lose = nullptr;
    Platform::Engine::GameObject* Win = nullptr;
    Platform::UI::Template MultiChoiceView;
    Platform::UI::Button* NextButton = nullptr;
    Platform::UI::Button* PreviousButton = nullptr;
    Platform::Engine::GameObject* Parent = nullptr;
    MiniGames::QuestionUI* QuestionUI = nullptr;
    // Closes the page, which ends the review.
    Platform::UI::Button* CloseButton = nullptr;
    // Passed to each question view (see MultiChoiceView).
    std::function<bool()> isInGroup;
    std::function<void(std::int32_t)> openQuestionReport;

    void InjectServices(Platform::DI::DiContainer& diContainer, Services::IGameService& gameService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService);

    void ShowGameDetails(const Category& category, const Answer& answer, const Question& questionModel);
    // An empty round shows nothing; answers and questions pair up to the shorter list.
    void ShowGameDetails(const Category& category, const std::vector<Answer>& answers,
                         const std::vector<Question>& questionModels);
    void ShowDetails(const Category& category, const Answer& answer, const Question& questionModel);
    void NextQuestion();
    void PreviousQuestion();
    void Open();
    void Close();
    void Select(bool forciblyClosed);

    GameView* shownView() const { return _gameViewTemplate; }
    std::size_t index() const { return _index; }

    // The review's backdrop, banners and buttons under `page` (the question page's root), hidden;
    // wired to `questionUI`'s review hook.
    static ViewController* Build(Platform::Engine::GameObject* page, MiniGames::QuestionUI& questionUI);

protected:
    void Awake() override;

private:
    void WatchPageClose();
    void DestroyShown();
    void ShowAt(std::size_t index);

    std::vector<Answer> _answers;
    std::vector<Question> _questionModels;
    Category _category{};
    // The question views it shows and the report dialog they open.
    Platform::DI::PartInjector<View::MultiChoiceView, QuestionReportDialogBox> _diContainer;
    GameView* _gameViewTemplate = nullptr;
    std::size_t _index = 0;
    std::size_t _lastPage = 0;
    Platform::Engine::Subscription next_, previous_, close_;
};

}  // namespace Palquin::Presentation::MiniGames::View
