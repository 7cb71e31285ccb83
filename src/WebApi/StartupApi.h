#pragma once

// Start-up data, the game-data snapshot and the server time.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/Startup/StartupModels.h"

namespace Palquin::WebApi {

class IStartupApi {
public:
    virtual ~IStartupApi() = default;
    virtual Routine GetGameData(ApiCallback<Models::Startup::GameDataApiOutput> callback) = 0;
    // The server expects one pair with an empty key and value: the URL ends with "?=".
    virtual Routine GetServerTime(ApiCallback<Models::Startup::ServerTimeApiOutput> callback) = 0;
    virtual Routine GetStartupData(std::int32_t marketId,
                                   ApiCallback<Models::Startup::StartupDataApiOutput> callback) = 0;
};

class StartupApi final : public IStartupApi, private ApiClient {
public:
    // The JSON service is taken and not used: no operation here sends a body.
    StartupApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
               const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService) {}

    Routine GetGameData(ApiCallback<Models::Startup::GameDataApiOutput> callback) override;
    Routine GetServerTime(ApiCallback<Models::Startup::ServerTimeApiOutput> callback) override;
    Routine GetStartupData(std::int32_t marketId, ApiCallback<Models::Startup::StartupDataApiOutput> callback) override;
};

}  // namespace Palquin::WebApi
