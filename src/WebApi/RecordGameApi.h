#pragma once

// The Web API client behind IRecordGameApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IRecordGameApi.h"

namespace Palquin::WebApi {

class RecordGameApi final : public IRecordGameApi, private ApiClient {
public:
    // The pending store is taken and never used.
    RecordGameApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                  const Core::Json::IJsonService& jsonService,
                  Infrastructure::IHttpResponseHandler& httpResponseHandler,
                  Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                   ApiCallback<Models::RecordGame::AnswerApiOutput> callback) override;
    Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                             ApiCallback<Models::RecordGame::CorrectAnswerApiOutput> callback) override;
    Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                    ApiCallback<Models::RecordGame::GetStepApiOutput> callback) override;
    Routine GetLastGameState(std::int64_t gameId,
                             ApiCallback<Models::RecordGame::GetLastGameStateApiOutput> callback) override;
    Routine NewRecordGame(std::optional<std::int32_t> categoryId,
                          ApiCallback<Models::RecordGame::NewGameApiOutput> callback) override;
    Routine NewRecordGame(std::optional<std::int32_t> categoryId, std::optional<std::int64_t> missionTaskId,
                          ApiCallback<Models::RecordGame::NewGameApiOutput> callback) override;
    Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                         ApiCallback<Models::RecordGame::UseExtraTimeApiOutput> callback) override;
    Routine UseTwoWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                   ApiCallback<std::vector<MultipleChoice>> callback) override;
    Routine GetCategories(ApiCallback<std::vector<Models::RecordGame::RecordSubjectsApiOutput>> callback) override;
    Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<> callback) override;
    Routine Continue(std::int64_t gameId, ApiCallback<> callback) override;
    Routine Finish(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<> callback) override;
    Routine GetTopUsers(ApiCallback<std::vector<Models::RecordGame::TopUserApiOutput>> callback) override;
};

}  // namespace Palquin::WebApi
