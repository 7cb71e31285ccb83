#include "WebApi/ShopApi.h"

namespace Palquin::WebApi {

using namespace Models::Shops;

namespace {

ShopItemApiInput ItemOf(std::int32_t shopItemId) {
    ShopItemApiInput input;
    input.shopItemId = shopItemId;
    return input;
}

}  // namespace

Routine ShopApi::BuyAvatar(std::int32_t shopItemId, ApiCallback<> callback) {
    return Post("Shops/BuyAvatar", ItemOf(shopItemId), Replayed::Yes, std::move(callback));
}

Routine ShopApi::BuyExperienceAccelerator(std::int32_t shopItemId, ApiCallback<> callback) {
    return Post("Shops/BuyExperienceAccelerator", ItemOf(shopItemId), Replayed::Yes, std::move(callback));
}

Routine ShopApi::BuyRenameAbility(ApiCallback<> callback) {
    return PostNone("Shops/BuyRenameAbility", Replayed::Yes, std::move(callback));
}

Routine ShopApi::GetAll(ApiCallback<ShopApiOutput> callback) {
    return Get<ShopApiOutput>("Shops/GetAll", {}, Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
