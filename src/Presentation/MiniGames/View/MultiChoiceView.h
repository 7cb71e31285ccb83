#pragma once

// The view of one reviewed question: the question and its four choices in
// their fixed order, the player's choice and the right one marked, the price
// of the descriptive answer with its button, and the report button.
//
//   auto* view = reviewTemplate.Instantiate<MultiChoiceView>(parent);
//   container.Inject(*view);
//   view->Set(answer, question);
//
// A choice the player did not make keeps the plain look; with the time run
// out every choice is marked wrong but the right one. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "Domain/Games/Questions/Question.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Sprite.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::MiniGames::View {

// What a reviewed question's view offers.
class GameView : public Platform::Engine::Component {
public:
    virtual void Set(const Answer& answer, const Domain::Games::Questions::Question& questionModel) = 0;
    virtual bool TimeIsOver() const = 0;
};

class MultiChoiceView : public GameView {
public:
    static constexpr const char* descriptiveAnswerTitle = "تشریح پاسخ";

    struct Option {
        Domain::Enums::MultipleChoice AnswerKey = Domain::Enums::MultipleChoice::A;
        Platform::UI::SpritePtr False;
        Platform::UI::Image* Image = nullptr;
        Platform::UI::Text* Text = nullptr;
        Platform::UI::SpritePtr True;
        void IsAnswer(bool value);
    };

    Platform::UI::Button* DescriptiveAnswerButton = nullptr;
    Platform::UI::Text* DescriptiveAnswerCoinsText = nullptr;
    std::array<Option, 4> Options;
    Platform::UI::Text* Question = nullptr;
    Platform::UI::Button* ReportButton = nullptr;
    // The time-over sign of the review.
    Platform::Engine::GameObject* TimeIsOverObject = nullptr;
    // Whether the review is of a group match (no reports there); none: not.
    std::function<bool()> isInGroup;
    // Opens the report dialog for a question id; none: the button is not offered.
    std::function<void(std::int32_t)> openQuestionReport;

    void InjectServices(Platform::DI::DiContainer& diContainer, Services::IGameService& gameService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService);

    void Set(const Answer& answer, const Domain::Games::Questions::Question& questionModel) override;
    bool TimeIsOver() const override { return !_answer.answer.has_value(); }
    void SetValues();
    void ShowCompleteAnswer();
    void OpenQuestionReportDialogBox();

    // The view, shown, filling `parent`.
    static MultiChoiceView* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;

private:
    Answer _answer;
    Domain::Games::Questions::Question _questionModel;
    Services::IGameService* _gameService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Platform::Engine::Subscription descriptiveClick_, reportClick_;
};

}  // namespace Palquin::Presentation::MiniGames::View
