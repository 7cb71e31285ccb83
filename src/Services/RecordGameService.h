#pragma once

// The one IRecordGameService over IRecordGameApi. Keeps no state between calls;
// the references are owned by the composition root and must outlive every task
// it hands out. Main thread only.

#include "Services/IAccountService.h"
#include "Services/IRecordGameService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IRecordGameApi.h"

namespace Palquin::Services {

class RecordGameService final : public IRecordGameService {
public:
    RecordGameService(WebApi::IRecordGameApi& recordGameApi,
                      const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                      Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                      IAccountService& accountService, const IStartupService& startupService)
        : recordGameApi_(recordGameApi),
          _internetReachabilityChecker(internetReachabilityChecker),
          _serviceResponseHandler(serviceResponseHandler),
          _accountService(accountService),
          _startupService(startupService) {}

    Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                   One<Models::RecordGame::AnswerServiceOutput> callback) override;
    Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                             One<Models::RecordGame::CorrectAnswerServiceOutput> callback) override;
    Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                    One<Models::RecordGame::GetStepServiceOutput> callback) override;
    Routine GetLastGameState(std::int64_t gameId,
                             One<Models::RecordGame::GetLastGameStateServiceOutput> callback) override;
    Routine NewRecordGame(std::optional<std::int32_t> categoryId,
                          One<Models::RecordGame::NewGameServiceOutput> callback) override;
    Routine NewRecordGame(std::optional<std::int32_t> categoryId, std::optional<std::int64_t> missionTaskId,
                          One<Models::RecordGame::NewGameServiceOutput> callback) override;
    Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                         One<Models::RecordGame::UseExtraTimeServiceOutput> callback) override;
    Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex, Many<MultipleChoice> callback) override;
    Routine GetCagetories(Many<Models::RecordGame::GetCategoriesServiceOutput> callback) override;
    Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, Plain callback) override;
    Routine Continue(std::int64_t gameId, Plain callback) override;
    Routine Finish(std::int64_t gameId, std::int32_t stepIndex, Plain callback) override;
    Routine GetTopUsers(Many<Models::RecordGame::TopUserServiceOutput> callback) override;

private:
    template <typename StartApi>
    Routine Plainly(StartApi start, Plain callback);

    WebApi::IRecordGameApi& recordGameApi_;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    IAccountService& _accountService;
    const IStartupService& _startupService;
};

}  // namespace Palquin::Services
