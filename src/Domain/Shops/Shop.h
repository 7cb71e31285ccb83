#pragma once

// The shop catalogue as cached. Lists and nested records stay empty (null) when the
// server sent none, so a stored catalogue reads back exactly as it was.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Domain::Shops {

struct Shop {
    struct HardCurrencyShopModel {
        struct CoinModel {
            std::int32_t amount = 0;
            std::optional<std::int32_t> arrangement;
            std::int32_t id = 0;
            bool oneTimeOffer = false;
            std::int32_t pictureId = 0;
            std::int32_t price = 0;
            bool operator==(const CoinModel&) const = default;
            BOOST_DESCRIBE_CLASS(CoinModel, (), (amount, arrangement, id, oneTimeOffer, pictureId, price), (), ())
        };
        struct StickerPackModel {
            std::optional<std::int32_t> arrangement;
            std::optional<float> discountPercent;
            std::int32_t id = 0;
            bool oneTimeOffer = false;
            std::int32_t packId = 0;
            std::int32_t price = 0;
            bool operator==(const StickerPackModel&) const = default;
            BOOST_DESCRIBE_CLASS(StickerPackModel, (), (arrangement, discountPercent, id, oneTimeOffer, packId, price),
                                 (), ())
        };
        std::optional<std::vector<CoinModel>> coins;
        std::optional<std::vector<StickerPackModel>> stickers;
        bool operator==(const HardCurrencyShopModel&) const = default;
        BOOST_DESCRIBE_CLASS(HardCurrencyShopModel, (), (coins, stickers), (), ())
    };
    struct SoftCurrencyShopModel {
        struct AvatarModel {
            std::optional<std::int32_t> arrangement;
            std::optional<std::string> avatar;
            std::int32_t id = 0;
            std::int32_t requiredCoins = 0;
            std::int32_t requiredLevel = 0;
            bool operator==(const AvatarModel&) const = default;
            BOOST_DESCRIBE_CLASS(AvatarModel, (), (arrangement, avatar, id, requiredCoins, requiredLevel), (), ())
        };
        std::optional<std::vector<AvatarModel>> avatars;
        bool operator==(const SoftCurrencyShopModel&) const = default;
        BOOST_DESCRIBE_CLASS(SoftCurrencyShopModel, (), (avatars), (), ())
    };
    std::optional<HardCurrencyShopModel> hardCurrencyShop;
    std::optional<SoftCurrencyShopModel> softCurrencyShop;
    bool operator==(const Shop&) const = default;
};
BOOST_DESCRIBE_STRUCT(Shop, (), (hardCurrencyShop, softCurrencyShop))

}  // namespace Palquin::Domain::Shops
