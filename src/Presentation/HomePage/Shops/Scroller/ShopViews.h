#pragma once

// The shop list's cells and their looks. `HeaderView` shows a group's title and
// the player's coins on the group's background; `SubHeaderView` a line of
// description; `ItemRowView` one row of `ItemRowCellView`s, each a pack with its
// amount, price ("رایگان" when free), picture and tag (most economical, most
// popular). The looks come from style tables keyed by group and item type.
//
//   row->SetModel(entries, [this](const ItemModel& item) { OnItemClick(item); });
//
// An empty slot of a row hides its cell. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Engine/Math.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Shops/Scroller/ShopModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Shops::Scroller {

struct HeaderViewStyle {
    ShopGroupType id = ShopGroupType::OneTimeOffer;
    Platform::UI::SpritePtr backgroundSprite;
    Platform::Engine::Color backgroundColor;  // the picture's colour while pictures are not packaged
    Platform::Engine::Color textColor;
    Platform::Engine::Color textOutlineColor;
};

struct ItemViewStyle {
    ShopItemType id = ShopItemType::Coins;
    Platform::UI::SpritePtr backgroundSprite;
    std::vector<Platform::UI::SpritePtr> icons;
    Platform::Engine::Color textColor;
    Platform::Engine::Color textOutlineColor;
    std::string unitName;
};

// The looks of the shop: one style per group and per item type, the tags and the
// picture of an item whose icon the table lacks.
struct ShopStyles {
    std::map<ShopGroupType, HeaderViewStyle> headers;
    std::map<ShopItemType, ItemViewStyle> items;
    Platform::UI::SpritePtr mostEconomicalTagSprite, mostPopularTagSprite, unsupportedItemSprite;

    static const ShopStyles& Default();
};

class HeaderView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Image* backgroundImage = nullptr;
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* coinText = nullptr;  // may be absent
    std::shared_ptr<HeaderModel> model;

    void SetModel(std::shared_ptr<HeaderModel> m);
    void RefreshCellView() override;

    static Platform::UI::Template MakeTemplate();
};

class SubHeaderView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Text* descriptionText = nullptr;
    float minHeight = 77;
    std::shared_ptr<SubHeaderModel> model;

    void SetModel(std::shared_ptr<SubHeaderModel> m);

    static Platform::UI::Template MakeTemplate();
};

class ItemRowCellView : public Platform::Engine::Component {
public:
    Platform::UI::Text* amountText = nullptr;
    Platform::UI::Image* backgroundImage = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::Engine::GameObject* container = nullptr;
    Platform::UI::Image* iconImage = nullptr;
    Platform::UI::Text* priceText = nullptr;
    Platform::UI::Image* tagImage = nullptr;
    std::function<void(const ItemModel&)> onClick;
    std::shared_ptr<ItemModel> model;

    void SetModel(std::shared_ptr<ItemModel> m, std::function<void(const ItemModel&)> click);
    void UpdateView();
    void Refresh() { UpdateView(); }

protected:
    void Awake() override;

private:
    Platform::Engine::Subscription click_;
};

class ItemRowView : public Platform::UI::ScrollerCellView {
public:
    std::vector<ItemRowCellView*> rowCellViews;

    // Slot i of `entries` goes to cell i; null or missing slots empty their cell.
    void SetModel(const std::vector<ModelPtr>& entries, std::function<void(const ItemModel&)> onClick);
    void RefreshCellView() override;

    static Platform::UI::Template MakeTemplate(int cellsPerRow);
};

}  // namespace Palquin::Presentation::HomePage::Shops::Scroller
