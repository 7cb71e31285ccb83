#pragma once

// The shop catalogue and the purchases paid with coins.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Shops {

struct ShopItemApiInput {
    std::int32_t shopItemId = 0;
};
BOOST_DESCRIBE_STRUCT(ShopItemApiInput, (), (shopItemId))

struct ShopApiOutput {
    struct CoinModel {
        std::optional<std::int32_t> arrangement;
        std::int32_t coins = 0;
        std::int32_t id = 0;
        bool isOneTimeOffer = false;
        std::int32_t pictureId = 0;
        std::int32_t price = 0;
    };
    // Spells its one-time flag without the "is" of CoinModel.
    struct StickerPackModel {
        std::optional<std::int32_t> arrangement;
        std::optional<float> discountPercent;
        std::int32_t id = 0;
        bool oneTimeOffer = false;
        std::int32_t packId = 0;
        std::int32_t price = 0;
    };
    struct AvatarModel {
        std::optional<std::int32_t> arrangement;
        Text avatar;
        std::int32_t id = 0;
        std::int32_t requiredCoins = 0;
        std::int32_t requiredLevel = 0;
    };
    List<AvatarModel> avatars;
    List<CoinModel> coins;
    List<StickerPackModel> stickers;
};
BOOST_DESCRIBE_STRUCT(ShopApiOutput::CoinModel, (), (arrangement, coins, id, isOneTimeOffer, pictureId, price))
BOOST_DESCRIBE_STRUCT(ShopApiOutput::StickerPackModel, (),
                      (arrangement, discountPercent, id, oneTimeOffer, packId, price))
BOOST_DESCRIBE_STRUCT(ShopApiOutput::AvatarModel, (), (arrangement, avatar, id, requiredCoins, requiredLevel))
BOOST_DESCRIBE_STRUCT(ShopApiOutput, (), (avatars, coins, stickers))

}  // namespace Palquin::WebApi::Models::Shops
