#pragma once

// The Web API client behind IRealtimeInformativeGameApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IRealtimeInformativeGameApi.h"

namespace Palquin::WebApi {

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
