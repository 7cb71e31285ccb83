#pragma once

// The one group-match service over the group-match API. It owns one stored
// GroupGameAnswerCache row for its whole life (loaded or created when it is
// made, written through after every change). One shared instance; the
// references are owned by the composition root. Main thread only.

#include "DataAccess/IRepository.h"
#include "Domain/GroupGames/GroupGameAnswerCache.h"
#include "Services/IAccountService.h"
#include "Services/IGroupGameService.h"
#include "Services/IGroupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IGroupGameApi.h"

namespace Palquin::Services {

class GroupGameService final : public IGroupGameService {
public:
    GroupGameService(WebApi::IGroupGameApi& groupGameApi,
                     Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                     const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                     const IGroupService& groupService, const IAccountService& accountService,
                     DataAccess::IRepository& repository);

    bool isLatesetQuestionSeenButNotSubmitted() const override { return isLatesetQuestionSeenButNotSubmitted_; }
    void ClearCache() override;
    Routine GetCurrentGame(Callback<std::optional<Models::GroupGames::GroupGameServiceOutput>> callback) override;
    Routine GetGameHistories(
        Callback<std::optional<std::vector<Models::GroupGames::GroupGameHistoryServiceOutput>>> callback) override;
    Routine GetGameHistory(std::int64_t gameId,
                           Callback<std::optional<Models::GroupGames::GroupGameServiceOutput>> callback) override;
    Routine GetGroupState(Callback<std::optional<Models::GroupGames::GroupStateServiceOutput>> callback) override;
    Routine GetTurnDetails(std::int64_t roundId, std::int64_t userId, Domain::Enums::Category category,
                           Callback<Models::GroupGames::TurnDetailsServiceOutput> callback) override;
    void SaveAnswerStartDate() override;
    Routine SetReadyState(bool isReady, Callback<void> callback) override;
    Routine StartGame(Domain::Enums::Category category, Callback<void> callback) override;
    Routine StartSearching(std::vector<std::int64_t> userIds, Callback<void> callback) override;
    Routine StopSearching(Callback<void> callback) override;
    Routine Answer(std::int64_t gameId, std::int32_t index, MultipleChoice userAnswer,
                   Callback<std::optional<Models::GroupGames::GroupAnswerServiceOutput>> callback) override;
    Routine GetStep(std::int64_t gameId, std::int32_t index,
                    Callback<std::optional<Models::GroupGames::GroupGetStepServiceOutput>> callback) override;
    Routine GetCorrectAnswer(
        std::int64_t gameId, std::int32_t index,
        Callback<std::optional<Models::GroupGames::GroupCorrectAnswerServiceOutput>> callback) override;
    Routine UseExtraTime(std::int64_t gameId, std::int32_t index,
                         Callback<std::optional<Models::GroupGames::GroupUseExtraTimeServiceOutput>> callback) override;
    Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t index, Callback<void> callback) override;
    Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t index,
                                  Callback<std::optional<std::vector<MultipleChoice>>> callback) override;

    // The row in use.
    const Domain::GroupGameAnswerCache& groupGameAnswerCache() const { return _groupGameAnswerCache; }

private:
    // Whether the first group of a reply is the player's: the player's group id
    // is the first group's. With no current group the player is the second side.
    bool PlayerIsFirst(std::int64_t firstGroupId) const;
    Models::GroupGames::GroupGameServiceOutput MapGame(const WebApi::Models::GroupGames::GroupGameApiOutput& reply) const;
    // After a current match arrived: resets a cache left from a turn that is over.
    void CheckAnswerCache(const Models::GroupGames::GroupGameServiceOutput& game);
    void Save();

    WebApi::IGroupGameApi& groupGameApi_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    const IGroupService& _groupService;
    const IAccountService& _accountService;
    DataAccess::IRepository& _repository;

    Domain::GroupGameAnswerCache _groupGameAnswerCache;
    bool isLatesetQuestionSeenButNotSubmitted_ = false;
};

}  // namespace Palquin::Services
