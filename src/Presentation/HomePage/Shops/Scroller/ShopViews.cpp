/*
 * Builds the templates of the shop list's cells and fills the cells from their entries. Each
 * MakeTemplate wraps a function that creates an inactive object tree, stores the widgets in the
 * view component and switches the root on last. SetModel keeps the entry and writes it to the
 * widgets; in headers and pack rows RefreshCellView writes the kept entry again, so a value
 * changed in place reaches the screen without a reload. Headers and packs take their looks from
 * one shared ShopStyles table, and types it lacks fall back to what the template set or to a
 * substitute picture.
 */
#include "Presentation/HomePage/Shops/Scroller/ShopViews.h"

#include <cctype>
#include <string>

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Shops::Scroller {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::UI::Sprite;

const ShopStyles& ShopStyles::Default() {
    // Built on the first call and kept for the rest of the program, so references and pointers
    // into the tables stay valid.
    static const ShopStyles styles = [] {
        ShopStyles s;
        s.headers[ShopGroupType::OneTimeOffer] = {ShopGroupType::OneTimeOffer, Sprite::Create("ShopHeaderOffer"),
                                                  Palette::accent, Palette::text, Palette::text};
        s.headers[ShopGroupType::Coin] = {ShopGroupType::Coin, Sprite::Create("ShopHeaderCoin"), Palette::primary,
                                          Palette::onPrimary, Palette::onPrimary};
        s.headers[ShopGroupType::Sticker] = {ShopGroupType::Sticker, Sprite::Create("ShopHeaderSticker"),
                                             Palette::secondary, Palette::onSecondary, Palette::onSecondary};
        ItemViewStyle coins{ShopItemType::Coins, Sprite::Create("ShopItemCoin"), {}, Palette::text, Palette::text,
                            "سکه"};
        // An icon's place in the vector is the icon id it answers to, so the order matters and ids
        // 0 to 5 have pictures.
        for (int i = 0; i < 6; ++i) coins.icons.push_back(Sprite::Create("ShopCoins" + std::to_string(i)));
        ItemViewStyle stickers{ShopItemType::Sticker, Sprite::Create("ShopItemSticker"), {}, Palette::text,
                               Palette::text, ""};
        for (int i = 0; i < 6; ++i) stickers.icons.push_back(Sprite::Create("ShopStickers" + std::to_string(i)));
        s.items[ShopItemType::Coins] = coins;
        s.items[ShopItemType::Sticker] = stickers;
        s.mostEconomicalTagSprite = Sprite::Create("TagMostEconomical");
        s.mostPopularTagSprite = Sprite::Create("TagMostPopular");
        s.unsupportedItemSprite = Sprite::Create("ShopUnsupportedItem");
        return s;
    }();
    return styles;
}

namespace {

bool Blank(const std::string& text) {
    // unsigned char keeps the bytes of UTF-8 text, such as the coin unit, in the range
    // std::isspace accepts; a negative char would be undefined behaviour. An empty string counts
    // as blank.
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

}  // namespace

// ---- header

void HeaderView::SetModel(std::shared_ptr<HeaderModel> m) {
    // A null entry is stored too, but the texts stay as they were, because RefreshCellView then
    // returns at once.
    model = std::move(m);
    RefreshCellView();
}

void HeaderView::RefreshCellView() {
    if (!model) return;
    if (titleText) titleText->SetText(model->title);
    if (coinText) coinText->SetText(std::to_string(model->coin));
    const auto& styles = ShopStyles::Default().headers;
    // Text colours change only together with the background they are meant for. A group type
    // without a style keeps the colours the header already has.
    if (auto it = styles.find(model->groupType); it != styles.end() && backgroundImage) {
        backgroundImage->sprite = it->second.backgroundSprite;
        backgroundImage->color = it->second.backgroundColor;
        if (titleText) titleText->color = it->second.textColor;
        if (coinText) coinText->color = it->second.textColor;
    }
}

Platform::UI::Template HeaderView::MakeTemplate() {
    return Platform::UI::Template("HeaderView", [](GameObject* parent) {
        constexpr float height = 140;
        auto* root = GameObject::Create("HeaderView", parent, /*active=*/false);
        // The root's height is what ViewHeight reads from the template, so it decides the height
        // of the row in the list.
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        auto* card = MakePanel("Background", root, Palette::primary, Radius::medium);
        Stretch(*card, Spacing::tiny);
        auto* view = root->AddComponent<HeaderView>();
        view->backgroundImage = card->GetComponent<Platform::UI::Image>();
        view->titleText = MakeLabel("Title", card, "", FontSize::title, Palette::onPrimary);
        // Positions count from the panel's centre: the title spans -160 to 480 and the coins panel
        // -490 to -230, which leaves 70 between them.
        PlaceAt(*view->titleText->gameObject(), {160, 0}, {640, height - 20});
        auto* coins = MakePanel("Coins", card, Color::clear());
        PlaceAt(*coins, {-360, 0}, {260, height - 40});
        auto* icon = Theme::Sprites::MakePicture("Icon", coins, "Coin")->gameObject();
        PlaceAt(*icon, {90, 0}, {56, 56});
        view->coinText = MakeLabel("Value", coins, "", FontSize::body, Palette::onPrimary,
                                   Platform::UI::TextAlignment::Center);
        // Inside the 260 wide coins panel the number spans -115 to 55 and the picture 62 to 118,
        // so they do not overlap.
        PlaceAt(*view->coinText->gameObject(), {-30, 0}, {170, height - 40});
        root->SetActive(true);
        return root;
    });
}

// ---- sub-header

void SubHeaderView::SetModel(std::shared_ptr<SubHeaderModel> m) {
    model = std::move(m);
    // ViewHeight measures the row from this same description, so a text altered on its way to the
    // label would no longer fit the row's height.
    if (model && descriptionText) descriptionText->SetText(model->description);
}

Platform::UI::Template SubHeaderView::MakeTemplate() {
    return Platform::UI::Template("SubHeaderView", [](GameObject* parent) {
        constexpr float height = 90;
        auto* root = GameObject::Create("SubHeaderView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        auto* view = root->AddComponent<SubHeaderView>();
        view->descriptionText = MakeLabel("Description", root, "", Styles::mutedText);
        view->descriptionText->SetAlignment(Platform::UI::TextAlignment::Center);
        // The margin left around the text is the part of the height that ViewHeight keeps when a
        // longer description makes the row grow.
        Stretch(*view->descriptionText->gameObject(), Spacing::small);
        root->SetActive(true);
        return root;
    });
}

// ---- one pack

void ItemRowCellView::Awake() {
    if (!button) return;
    // One subscription serves the cell for life. The entry and handler are read at the moment of
    // the click, so SetModel can swap both without subscribing again, and a cell lacking either
    // ignores the click.
    click_ = button->onClick.AddListener([this] {
        if (onClick && model) onClick(*model);
    });
}

void ItemRowCellView::SetModel(std::shared_ptr<ItemModel> m, std::function<void(const ItemModel&)> click) {
    model = std::move(m);
    UpdateView();
    onClick = std::move(click);
}

void ItemRowCellView::UpdateView() {
    // An empty slot hides just the container. The cell's own object stays active and keeps its
    // place, so the next entry can bring it back.
    if (!model) {
        if (container) container->SetActive(false);
        return;
    }
    const auto& styles = ShopStyles::Default();
    const auto it = styles.items.find(model->itemType);
    // Without a style the price and icon are still filled in, the amount is hidden and the
    // background stays as it was.
    const ItemViewStyle* style = it == styles.items.end() ? nullptr : &it->second;
    if (priceText) {
        // A price of 0 is shown as the free-of-charge text instead of a number with the currency.
        priceText->SetText(model->price != 0 ? fmt::format("{0} {1}", model->price, Texts::Strings::CurrencyUnit)
                                             : std::string(Texts::Strings::FreeOfCharge));
        if (style) priceText->color = style->textOutlineColor;
    }
    if (amountText) {
        // The amount makes sense only with a unit, so a style whose unit name is blank hides the
        // label altogether.
        const bool withUnit = style && !Blank(style->unitName);
        amountText->gameObject()->SetActive(withUnit);
        if (withUnit) amountText->SetText(fmt::format("{0} {1}", model->amount, style->unitName));
    }
    if (style && backgroundImage) backgroundImage->sprite = style->backgroundSprite;
    if (iconImage) {
        // With six icons, id 5 is the last to have a picture; -1 and 6 both get the
        // unsupported-item picture.
        const bool known = style && model->iconId >= 0 && model->iconId < static_cast<int>(style->icons.size());
        iconImage->sprite = known ? style->icons[static_cast<std::size_t>(model->iconId)] : styles.unsupportedItemSprite;
    }
    if (tagImage) {
        // Starts as null for every entry, so a tag left by the previous entry is cleared. Coin
        // packs with icon 4 or 2 get one; for the rest the tag object is switched off.
        Platform::UI::SpritePtr tag;
        if (model->itemType == ShopItemType::Coins && model->iconId == 4) tag = styles.mostEconomicalTagSprite;
        if (model->itemType == ShopItemType::Coins && model->iconId == 2) tag = styles.mostPopularTagSprite;
        tagImage->sprite = tag;
        tagImage->gameObject()->SetActive(tag != nullptr);
    }
    // Comes after the widgets are filled, and undoes the hiding done for an earlier empty slot.
    if (container) container->SetActive(true);
}

// ---- a row of packs

void ItemRowView::SetModel(const std::vector<ModelPtr>& entries, std::function<void(const ItemModel&)> onClick) {
    // Goes by cells, not entries: with 3 cells and 2 entries the third cell receives null and
    // hides. An entry that is not an ItemModel also turns into null in the cast.
    for (std::size_t i = 0; i < rowCellViews.size(); ++i) {
        auto item = i < entries.size() ? std::dynamic_pointer_cast<ItemModel>(entries[i]) : nullptr;
        if (rowCellViews[i]) rowCellViews[i]->SetModel(std::move(item), onClick);
    }
}

void ItemRowView::RefreshCellView() {
    // Only redraws the entries the cells already hold; their click handlers stay.
    for (auto* cell : rowCellViews)
        if (cell) cell->UpdateView();
}

Platform::UI::Template ItemRowView::MakeTemplate(int cellsPerRow) {
    return Platform::UI::Template("ItemRowView", [cellsPerRow](GameObject* parent) {
        constexpr float height = 420;
        auto* root = GameObject::Create("ItemRowView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        auto* row = root->AddComponent<ItemRowView>();
        // The same fallback to 1 as in GetModelsByRowIndex, so that a row has as many cells as
        // slots and the division below is never by zero.
        const int n = cellsPerRow > 0 ? cellsPerRow : 1;
        const float width = (Size::designWidth - 2 * Spacing::page) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            // Right to left: the first pack at the right edge.
            auto* slot = GameObject::Create("Cell" + std::to_string(i), root);
            // If the design width were 1080 and the page margin 30, three cells would be 340 wide
            // with centres at 340, 0 and -340.
            PlaceAt(*slot, {Size::designWidth / 2 - Spacing::page - width * (static_cast<float>(i) + 0.5f), 0},
                    {width - Spacing::small, height - Spacing::small});
            // The component sits on the slot and not on the container, so hiding the container
            // leaves the component's own object active.
            auto* cell = slot->AddComponent<ItemRowCellView>();
            auto* container = MakeCard("Container", slot);
            Stretch(*container);
            cell->container = container;
            cell->backgroundImage = container->GetComponent<Platform::UI::Image>();
            cell->button = container->AddComponent<Platform::UI::Button>();
            cell->button->SetTargetGraphic(cell->backgroundImage);
            auto* icon = Theme::Sprites::MakePicture("Icon", container, "Coin")->gameObject();
            PlaceAt(*icon, {0, 80}, {150, 150});
            cell->iconImage = icon->GetComponent<Platform::UI::Image>();
            auto* tag = MakePanel("Tag", container, Palette::danger, Radius::small);
            PlaceAt(*tag, {80, 165}, {110, 40});
            cell->tagImage = tag->GetComponent<Platform::UI::Image>();
            cell->amountText = MakeLabel("Amount", container, "", FontSize::body, Palette::text,
                                         Platform::UI::TextAlignment::Center);
            PlaceAt(*cell->amountText->gameObject(), {0, -50}, {width - 40, 60});
            auto* pricePill = MakePanel("Price", container, Palette::secondary, Radius::pill);
            PlaceAt(*pricePill, {0, -135}, {width - 60, 70});
            cell->priceText = MakeLabel("Value", pricePill, "", FontSize::body, Palette::onSecondary,
                                        Platform::UI::TextAlignment::Center);
            Stretch(*cell->priceText->gameObject());
            // The place in this vector is the slot number that ItemRowView::SetModel uses, so
            // cells must be added in slot order.
            row->rowCellViews.push_back(cell);
        }
        // Switched on only now because ItemRowCellView::Awake subscribes to the button, and skips
        // that if the button is not yet set.
        root->SetActive(true);
        return root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Shops::Scroller
