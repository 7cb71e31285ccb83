#pragma once

// The Web API client behind IStartupApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IStartupApi.h"

namespace Palquin::WebApi {

class StartupApi final : public IStartupApi, private ApiClient {
public:
    // The JSON service is taken and not used: no operation here sends a body.
    StartupApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
               const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService) {}

    Routine GetGameData(ApiCallback<Models::Startup::GameDataApiOutput> callback,
                        ApiDecoded<Models::Startup::GameDataApiOutput> decoded = {}) override;
    Routine GetServerTime(ApiCallback<Models::Startup::ServerTimeApiOutput> callback) override;
    Routine GetStartupData(std::int32_t marketId, ApiCallback<Models::Startup::StartupDataApiOutput> callback) override;
};

}  // namespace Palquin::WebApi
