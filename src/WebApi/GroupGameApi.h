/*
 * Declares the client for group matches, from the ready and searching calls through starting a
 * game to its steps, answers and helps. Each override returns a Routine and reports through its
 * callback, which is a plain ApiCallback<> where no model comes back. The class adds no fields, so
 * the caller passes the game, round or step ids again with each call that needs them.
 */
#pragma once

// The Web API client behind IGroupGameApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IGroupGameApi.h"

namespace Palquin::WebApi {

class GroupGameApi final : public IGroupGameApi, private ApiClient {
public:
    // Takes the pending request service because SetReadyState, StartSearching and StopSearching
    // are marked for replay. The parameter order matches GroupApi, but ApiClient wants the
    // response handler before the JSON service, so the initializer swaps the two.
    GroupGameApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                 const Core::Json::IJsonService& jsonService,
                 Infrastructure::IHttpResponseHandler& httpResponseHandler,
                 Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine GetCurrentGame(ApiCallback<Models::GroupGames::GroupGameApiOutput> callback) override;
    Routine GetGameHistories(
        ApiCallback<std::vector<Models::GroupGames::GroupGameHistoryApiOutput>> callback) override;
    Routine GetGameHistory(std::int64_t gameId, ApiCallback<Models::GroupGames::GroupGameApiOutput> callback) override;
    Routine GetGroupState(ApiCallback<Models::GroupGames::GroupStateApiOutput> callback) override;
    // Both ids have the same type, so swapping them still compiles and asks for the wrong turns.
    Routine GetTurnDetails(std::int64_t roundId, std::int64_t userId,
                           ApiCallback<std::vector<Models::GroupGames::TurnDetailsApiOutput>> callback) override;
    Routine SetReadyState(bool isReady, ApiCallback<> callback) override;
    Routine StartGame(Domain::Enums::Category category, ApiCallback<> callback) override;
    // Taken by value, so a caller that is done with its list can move it in.
    Routine StartSearching(std::vector<std::int64_t> userIds, ApiCallback<> callback) override;
    Routine StopSearching(ApiCallback<> callback) override;
    // gameId is 64 bits wide and index 32. Arguments in the wrong order can still compile through
    // implicit conversion, here and in the other step calls below.
    Routine Answer(std::int64_t gameId, std::int32_t index, MultipleChoice userAnswer,
                   ApiCallback<Models::GroupGames::GroupAnswerApiOutput> callback) override;
    Routine GetStep(std::int64_t gameId, std::int32_t index,
                    ApiCallback<Models::GroupGames::GroupGetStepApiOutput> callback) override;
    Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t index,
                             ApiCallback<Models::GroupGames::GroupCorrectAnswerApiOutput> callback) override;
    Routine UseExtraTime(std::int64_t gameId, std::int32_t index,
                         ApiCallback<Models::GroupGames::GroupUseExtraTimeApiOutput> callback) override;
    Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t index, ApiCallback<> callback) override;
    Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t index,
                                  ApiCallback<std::vector<MultipleChoice>> callback) override;
};

}  // namespace Palquin::WebApi
