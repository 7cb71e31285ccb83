#pragma once

// The level table.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/Levels/LevelModels.h"

namespace Palquin::WebApi {

class ILevelApi {
public:
    virtual ~ILevelApi() = default;
    virtual Routine GetAll(ApiCallback<std::vector<Models::Levels::LevelApiModel>> callback) = 0;
};

class LevelApi final : public ILevelApi, private ApiClient {
public:
    LevelApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
             Infrastructure::IHttpResponseHandler& httpResponseHandler)
        : ApiClient(httpRequest, urlService, httpResponseHandler) {}

    Routine GetAll(ApiCallback<std::vector<Models::Levels::LevelApiModel>> callback) override;
};

}  // namespace Palquin::WebApi
