#pragma once

// The Web API client behind IShopApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IShopApi.h"

namespace Palquin::WebApi {

class ShopApi final : public IShopApi, private ApiClient {
public:
    ShopApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
            const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
            Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine BuyAvatar(std::int32_t shopItemId, ApiCallback<> callback) override;
    Routine BuyExperienceAccelerator(std::int32_t shopItemId, ApiCallback<> callback) override;
    Routine BuyRenameAbility(ApiCallback<> callback) override;
    Routine GetAll(ApiCallback<Models::Shops::ShopApiOutput> callback) override;
};

}  // namespace Palquin::WebApi
