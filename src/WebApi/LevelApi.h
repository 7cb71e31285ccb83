#pragma once

// The Web API client behind ILevelApi.

#include "WebApi/ApiClient.h"
#include "WebApi/ILevelApi.h"

namespace Palquin::WebApi {

class LevelApi final : public ILevelApi, private ApiClient {
public:
    LevelApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
             Infrastructure::IHttpResponseHandler& httpResponseHandler)
        : ApiClient(httpRequest, urlService, httpResponseHandler) {}

    Routine GetAll(ApiCallback<std::vector<Models::Levels::LevelApiModel>> callback) override;
};

}  // namespace Palquin::WebApi
