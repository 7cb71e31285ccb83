#pragma once

// The Web API client behind IGameApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IGameApi.h"

namespace Palquin::WebApi {

class GameApi final : public IGameApi, private ApiClient {
public:
    GameApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
            const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
            Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine AcceptFriendlyGame(std::int64_t userId, ApiCallback<> callback) override;
    Routine ActiveUnlimitedGame(ApiCallback<> callback) override;
    Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<> callback) override;
    Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                   ApiCallback<Models::Games::AnswerApiOutput> callback) override;
    Routine ChangeCategories(std::int64_t gameId,
                             ApiCallback<std::vector<Models::Games::ChangeCategoriesApiOutput>> callback) override;
    Routine DeleteFinishedGames(ApiCallback<> callback) override;
    Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                             ApiCallback<Models::Games::CorrectAnswerApiOutput> callback) override;
    Routine GetDescriptiveAnswer(std::int32_t id,
                                 ApiCallback<Models::Games::GetCompleteAnswerApiOutput> callback) override;
    Routine GetGame(std::int64_t gameId, ApiCallback<Models::Games::GameApiOutput> callback) override;
    Routine GetGamesHistory(ApiCallback<std::vector<Models::Games::GameHistoryApiOuput>> callback) override;
    Routine GetRecordGameGroups(ApiCallback<std::vector<Models::Games::GetRecordGameApiOutput>> callback) override;
    Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                    ApiCallback<Models::Games::GetStepApiOutput> callback) override;
    Routine GetTurnDurations(ApiCallback<std::vector<Models::Games::GetTableApiOutput>> callback) override;
    Routine NewRankedGame(std::int32_t turnDuration, ApiCallback<Models::Games::GameApiOutput> callback) override;
    Routine NewRankedGame(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                          ApiCallback<Models::Games::GameApiOutput> callback) override;
    Routine NewRankedGameByCoin(std::int32_t turnDuration,
                                ApiCallback<Models::Games::GameApiOutput> callback) override;
    Routine NewRankedGameByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                ApiCallback<Models::Games::GameApiOutput> callback) override;
    Routine RejectFriendlyGame(std::int64_t userId, ApiCallback<> callback) override;
    Routine RequestFriendlyGame(std::int64_t userId, ApiCallback<> callback) override;
    Routine SelectCategory(std::int64_t gameId, std::int32_t categoryId, ApiCallback<> callback) override;
    Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                         ApiCallback<Models::Games::UseExtraTimeApiOutput> callback) override;
    Routine UseTwoWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                   ApiCallback<std::vector<MultipleChoice>> callback) override;

    // In no interface and without a caller; kept for the server's contract.
    Routine GetGameChat(std::int64_t gameId, ApiCallback<Models::Games::GameChatApiOutput> callback);
};

}  // namespace Palquin::WebApi
