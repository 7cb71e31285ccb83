#pragma once

// The lobby of the real-time competitions: the tables, and entering and leaving
// the search for opponents at one. All three requests are kept for replay.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/RealtimeInformativeGame/RealtimeInformativeGameModels.h"

namespace Palquin::WebApi {

class IRealtimeInformativeGameApi {
public:
    virtual ~IRealtimeInformativeGameApi() = default;
    virtual Routine GetTables(
        ApiCallback<std::vector<Models::RealtimeInformativeGame::GetTablesApiOutput>> callback) = 0;
    virtual Routine StartSearching(std::int32_t tableId,
                                   ApiCallback<Models::RealtimeInformativeGame::StartSearchingApiOutput> callback) = 0;
    virtual Routine StopSearching(ApiCallback<> callback) = 0;
};

class RealtimeInformativeGameApi final : public IRealtimeInformativeGameApi, private ApiClient {
public:
    RealtimeInformativeGameApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                               const Core::Json::IJsonService& jsonService,
                               Infrastructure::IHttpResponseHandler& httpResponseHandler,
                               Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine GetTables(
        ApiCallback<std::vector<Models::RealtimeInformativeGame::GetTablesApiOutput>> callback) override;
    Routine StartSearching(std::int32_t tableId,
                           ApiCallback<Models::RealtimeInformativeGame::StartSearchingApiOutput> callback) override;
    Routine StopSearching(ApiCallback<> callback) override;
};

}  // namespace Palquin::WebApi
