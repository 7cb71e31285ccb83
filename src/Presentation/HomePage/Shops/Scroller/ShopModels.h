#pragma once

// The entries of the shop's list and their groups: a header (a group's title and
// the player's coins), a sub-header (a line of description) and items (one coin or
// sticker pack each), laid out in groups whose rows the list numbers in order. A
// header or sub-header is a group of its own, one row high; an item group takes as
// many rows as its items fill at the row's cell count.
//
//   ShopScrollGroupInfo group({item1, item2, item3, item4}, 3);   // two rows
//
// Plain values shared by the list, its cells and its data provider. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Presentation/HomePage/HomePageParts.h"

namespace Palquin::Presentation::HomePage::Shops::Scroller {

enum class ShopItemType : std::int32_t { Coins = 0, Sticker = 1 };

struct Model {
    virtual ~Model() = default;
    // The text an error message names the entry by.
    virtual std::string ToString() const = 0;
};
using ModelPtr = std::shared_ptr<Model>;

struct HeaderModel final : Model {
    ShopGroupType groupType = ShopGroupType::OneTimeOffer;
    std::string title;
    std::int32_t coin = 0;
    std::string ToString() const override;
};

struct SubHeaderModel final : Model {
    std::string description;
    ShopGroupType groupType = ShopGroupType::OneTimeOffer;
    std::string ToString() const override;
};

struct ItemModel final : Model {
    std::int32_t amount = 0;
    std::optional<float> discountPercent;
    ShopGroupType groupType = ShopGroupType::OneTimeOffer;
    std::int32_t iconId = 0;
    std::int32_t id = 0;
    ShopItemType itemType = ShopItemType::Coins;
    std::int32_t price = 0;
    std::string ToString() const override;
};

enum class ModelType { Header, SubHeader, Item };
ModelType TypeOf(const Model& model);

struct ShopScrollGroupInfo {
    std::vector<ModelPtr> models;
    int rowIndex = 0;
    ModelType modelType = ModelType::Item;
    int rowCount = 0;

    // The type of the first entry; a group with none counts as items.
    ShopScrollGroupInfo(std::vector<ModelPtr> entries, int cellsPerRow);
    ShopScrollGroupInfo(std::vector<ModelPtr> entries, ModelType type, int cellsPerRow);
};

}  // namespace Palquin::Presentation::HomePage::Shops::Scroller
