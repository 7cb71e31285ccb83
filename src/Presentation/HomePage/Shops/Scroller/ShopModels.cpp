/*
 * Works out each group's type and height in rows, the figures needed to lay out the shop's list,
 * and prints entries as text with their enum values as numbers.
 */
#include "Presentation/HomePage/Shops/Scroller/ShopModels.h"

#include <fmt/format.h>

namespace Palquin::Presentation::HomePage::Shops::Scroller {

std::string HeaderModel::ToString() const {
    return fmt::format("{0} title: {1}, groupType: {2}", "HeaderModel", title, static_cast<int>(groupType));
}

std::string SubHeaderModel::ToString() const {
    return fmt::format("{0} title: {1}, groupType: {2}", "SubHeaderModel", description, static_cast<int>(groupType));
}

std::string ItemModel::ToString() const {
    return fmt::format("{0} id: {1}, itemType: {2}, groupType: {3}, amount: {4}, price: {5}", "ItemModel", id,
                       static_cast<int>(itemType), static_cast<int>(groupType), amount, price);
}

ModelType TypeOf(const Model& model) {
    if (dynamic_cast<const HeaderModel*>(&model)) return ModelType::Header;
    // A model that is neither kind of header falls through to Item.
    if (dynamic_cast<const SubHeaderModel*>(&model)) return ModelType::SubHeader;
    return ModelType::Item;
}

ShopScrollGroupInfo::ShopScrollGroupInfo(std::vector<ModelPtr> entries, int cellsPerRow)
    : ShopScrollGroupInfo(entries, entries.empty() || !entries.front() ? ModelType::Item : TypeOf(*entries.front()),
                          cellsPerRow) {}

ShopScrollGroupInfo::ShopScrollGroupInfo(std::vector<ModelPtr> entries, ModelType type, int cellsPerRow)
    : models(std::move(entries)), modelType(type) {
    const int perRow = cellsPerRow > 0 ? cellsPerRow : 1;
    const int n = static_cast<int>(models.size());
    // Rounds up: 7 items at 3 per row give (7 + 2) / 3 = 3 rows, and no items give 0.
    rowCount = type == ModelType::Item ? (n + perRow - 1) / perRow : 1;
}

}  // namespace Palquin::Presentation::HomePage::Shops::Scroller
