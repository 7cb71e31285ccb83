#pragma once

// The one IGameService: the turn-based match operations over IGameApi. Keeps no
// state between calls; the references are owned by the composition root and
// must outlive every task it hands out. Main thread only.

#include "Services/IAccountService.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IGameApi.h"

namespace Palquin::Services {

class GameService final : public IGameService {
public:
    GameService(WebApi::IGameApi& gameApi, IAccountService& accountService, const IStartupService& startupService,
                Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : _gameApi(gameApi),
          _internetReachabilityChecker(internetReachabilityChecker),
          _serviceResponseHandler(serviceResponseHandler),
          _startupService(startupService),
          _accountService(accountService) {}

    Routine AcceptFriendlyGame(std::int64_t userId, Plain callback) override;
    Routine ActiveUnlimitedGame(Plain callback) override;
    Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, Plain callback) override;
    Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                   One<Models::Games::AnswerServiceOutput> callback) override;
    Routine ChangeCategories(std::int64_t gameId, Many<Models::Games::ChangeCategoriesServiceOutput> callback) override;
    Routine DeleteFinishedGames(Plain callback) override;
    Routine GetRecordGameGroups(Many<Models::Games::RecordGameServiceOutput> callback) override;
    Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                             One<Models::Games::CorrectAnswerServiceOutput> callback) override;
    Routine GetDescriptiveAnswer(std::int32_t id, One<Models::Games::GetCompleteAnswerServiceOutput> callback) override;
    Routine GetGame(std::int64_t gameId, One<GameOutput> callback) override;
    Routine GetGamesHistory(Many<Models::Games::GameHistoryServiceOuput> callback) override;
    Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                    One<Models::Games::GetStepServiceOutput> callback) override;
    Routine NewRankedGame(std::int32_t turnDuration, One<GameOutput> callback) override;
    Routine NewRankedGame(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                          One<GameOutput> callback) override;
    Routine NewRankedGameByCoin(std::int32_t turnDuration, One<GameOutput> callback) override;
    Routine NewRankedGameByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                One<GameOutput> callback) override;
    Routine GetTurnDurations(Many<Models::Games::TableServiceOutput> callback) override;
    Routine RejectFriendlyGame(std::int64_t requesterId, Plain callback) override;
    Routine RequestFriendlyGame(std::int64_t userId, Plain callback) override;
    Routine SelectCategory(std::int64_t gameId, std::int32_t categoryId, Plain callback) override;
    Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                         One<Models::Games::UseExtraTimeServiceOutput> callback) override;
    Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex, Many<MultipleChoice> callback) override;

private:
    template <typename StartApi>
    Routine Plainly(StartApi start, Plain callback);
    template <typename StartApi>
    Routine Match(StartApi start, One<GameOutput> callback);
    // Wraps the callback of a paid new match with the debit of the extra-match price.
    One<GameOutput> DebitingExtraMatch(One<GameOutput> callback);

    WebApi::IGameApi& _gameApi;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const IStartupService& _startupService;
    IAccountService& _accountService;
};

}  // namespace Palquin::Services
