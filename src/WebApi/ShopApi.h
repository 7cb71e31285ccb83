#pragma once

// The shop catalogue and the purchases paid with coins; the three purchases are
// kept for replay after a lost reply.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/Shops/ShopModels.h"

namespace Palquin::WebApi {

class IShopApi {
public:
    virtual ~IShopApi() = default;
    virtual Routine BuyAvatar(std::int32_t shopItemId, ApiCallback<> callback) = 0;
    virtual Routine BuyExperienceAccelerator(std::int32_t shopItemId, ApiCallback<> callback) = 0;
    virtual Routine BuyRenameAbility(ApiCallback<> callback) = 0;
    virtual Routine GetAll(ApiCallback<Models::Shops::ShopApiOutput> callback) = 0;
};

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
