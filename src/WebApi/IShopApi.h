#pragma once

// The shop catalogue and the purchases paid with coins; the three purchases are
// kept for replay after a lost reply.
//
// Services hold this interface; ShopApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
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

}  // namespace Palquin::WebApi
