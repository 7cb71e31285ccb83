#pragma once

// The Web API client behind IContentApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IContentApi.h"

namespace Palquin::WebApi {

class ContentApi final : public IContentApi, private ApiClient {
public:
    ContentApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
               const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
               Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine AddInformativeGame(Models::Contents::AddInformativeGameApiInput input, ApiCallback<> callback) override;
    Routine ReportTriviaQuestion(Models::Contents::ReportInformativeGameApiInput input,
                                 ApiCallback<> callback) override;
    Routine GetInformativeGames(
        ApiCallback<std::vector<Models::Contents::InformativeGameApiOutput>> callback) override;
};

}  // namespace Palquin::WebApi
