#pragma once

// The review of a past answer from the match page: a tap on an answer circle
// of a round row opens that question with that player's answer on the
// question page in View mode; closing it shows the match page again.
//
//   review->ShowQuestionInViewMode(roundNumber, circleIndex, ownerId);
//
// A round whose questions are not on the device is asked for once more; if it
// still has none, an error box says so and nothing opens. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "Domain/Enums/Category.h"
#include "Domain/Games/Questions/Question.h"
#include "Platform/Engine/Component.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

class RoundAnswerReview : public Platform::Engine::Component {
public:
    static constexpr const char* noQuestionsMessage = "سوال‌های این دور پیدا نشد";

    // The match shown on the page.
    std::function<Services::GamePtr()> game;
    // Hides the match page and opens the question page in View mode; `onHide` runs when it closed.
    std::function<void(std::shared_ptr<Domain::Games::Questions::Question>, std::shared_ptr<MiniGames::Answer>,
                       const Domain::Enums::Category&, std::function<void(bool)> onHide)>
        openQuestion;
    std::function<void()> showPage;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGameHelperService& gameHelperService,
                        Applications::IApplicationService& applicationService);

    // Throws std::out_of_range for an index outside 0..2.
    void ShowQuestionInViewMode(std::int32_t roundNumber, int questionIndex, std::int64_t userId);

private:
    void Show(std::int32_t roundNumber, int questionIndex, std::int64_t userId, bool askedAgain);
    void LoadQuestionsForViewMode(std::int32_t roundNumber, std::function<void()> onDone);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
