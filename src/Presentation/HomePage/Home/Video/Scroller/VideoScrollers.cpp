/*
 * Builds the scrolling lists of the video pages: the cell templates, the code that fills a cell
 * from a row, and the list objects holding them. A Build call makes a masked scroller with its
 * controller and hands over a template. After SetData the scroller asks the controller for cells,
 * and the controller passes a row and a press handler to the cell's Set. Cells are recycled, so
 * Set must overwrite what the previous row left, its button listener included. Categories are also
 * ordered by an artwork table first; that table is empty here, which keeps the order received.
 */
#include "Presentation/HomePage/Home/Video/Scroller/VideoScrollers.h"

#include <algorithm>
#include <stdexcept>

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Utils/DateTimeUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::Video::Scroller {

using Platform::Engine::GameObject;
using namespace Theme;

namespace {

// Must equal the controllers' cellSizeView, also 376: the scroller spaces rows by that value,
// while a cell takes its own height from this one. With 400 in just one of them, rows would be off
// by 24 units.
constexpr float kCell = 376;

// A card filling a cell of the list, pressable as a whole.
GameObject* MakeCell(GameObject* parent, const char* name, Platform::UI::Button** button) {
    // Created inactive so that a template can add its view and fill the view's fields first. The
    // caller has to activate the root once that is done.
    auto* root = GameObject::Create(name, parent, /*active=*/false);
    root->rectTransform().sizeDelta = {Size::designWidth, kCell};
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = kCell;
    auto* card = MakeCard("Card", root, Styles::listRow.card);
    Stretch(*card, Spacing::small);
    *button = card->AddComponent<Platform::UI::Button>();
    (*button)->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
    return root;
}

// The cell template's artwork table: no category has a picture of its own here, so
// every one shows the fallback and the server's order stands.
std::vector<VideoCategoryItemView::CategoryArtwork> Artwork() { return {}; }

template <class Controller>
Controller* MakeList(GameObject* parent, const char* name, Platform::UI::Template prefab) {
    auto* object = GameObject::Create(name, parent);
    Stretch(*object);
    object->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    // Added after the scroller, because the controller's Awake finds the scroller on the same
    // object and registers itself as its delegate. The template can follow later, as it is read
    // when a cell is requested.
    auto* controller = object->AddComponent<Controller>();
    controller->scroller = list;
    controller->cellViewPrefab = std::move(prefab);
    return controller;
}

}  // namespace

// ---- categories

void VideoCategoryItemView::Set(const Category& model, std::function<void(const Category&)> onClick) {
    // The row is copied into the cell. The press handler therefore reports the row the cell holds
    // at the time of the press and keeps no reference into the controller's vector, which SetData
    // replaces.
    model_ = model;
    onClick_ = std::move(onClick);
    if (titleText) titleText->SetText(model.title.value_or(""));
    if (bg) {
        // A category without an entry, or whose entry has no sprite, takes the fallback. The
        // warning is logged when the fallback is missing too.
        auto sprite = FindArtwork(model.id);
        bg->sprite = sprite ? sprite : fallbackArtwork;
        bg->SetEnabled(true);
        if (!bg->sprite)
            Core::Logs::LoggerWrapper("VideoCategoryItemView", false)
                .w("No main video category artwork is configured for backend category ID " + std::to_string(model.id) +
                   ".");
    }
    if (selectButton) {
        // A recycled cell still carries the listener of its previous row; without this, one press
        // would run the handler once per earlier Set.
        selectButton->onClick.Clear();
        click_ = selectButton->onClick.AddListener([this] {
            if (onClick_) onClick_(model_);
        });
    }
}

// Entries with a negative id are skipped, so one left at UnconfiguredCategoryId matches nothing,
// not even a category whose id is -1. The first match wins.
Platform::UI::SpritePtr VideoCategoryItemView::FindArtwork(int categoryId) const {
    for (const auto& a : artworkByCategoryId)
        if (a.categoryId >= 0 && a.categoryId == categoryId) return a.sprite;
    return nullptr;
}

// With entries for ids 7, -1 and 3, category 7 gives 0, category 3 gives 2, and category 5 gives
// INT_MAX, which sorts it behind the configured ones.
int VideoCategoryItemView::DisplayOrder(const std::vector<CategoryArtwork>& artwork, int categoryId) {
    for (std::size_t i = 0; i < artwork.size(); ++i)
        if (artwork[i].categoryId >= 0 && artwork[i].categoryId == categoryId) return static_cast<int>(i);
    return INT_MAX;
}


Platform::UI::Template VideoCategoryItemView::MakeTemplate() {
    return Platform::UI::Template("VideoCategoryItemView", [](GameObject* parent) {
        Platform::UI::Button* button = nullptr;
        auto* root = MakeCell(parent, "VideoCategoryItemView", &button);
        auto* card = root->FindChild("Card");
        auto* view = root->AddComponent<VideoCategoryItemView>();
        view->selectButton = button;
        // The card's image is both the category picture and the button's target graphic, so
        // changing the sprite changes the whole pressable face.
        view->bg = card->GetComponent<Platform::UI::Image>();
        view->fallbackArtwork = Platform::UI::Sprite::Create("VideoCategoryArtwork");
        // The same table that SetData sorts by, so GetConfiguredDisplayOrder agrees with the order
        // in the list.
        view->artworkByCategoryId = Artwork();
        view->titleText = MakeLabel("Title", card, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
        root->SetActive(true);
        return root;
    });
}

void VideoCategoryScrollController::SetData(std::vector<Category> rows) {
    const auto artwork = Artwork();
    // The sort must be stable: categories without an entry all compare equal at INT_MAX and have
    // to keep their received order. The base SetData is not virtual, so a call through a base
    // pointer would skip this sort.
    std::stable_sort(rows.begin(), rows.end(), [&](const Category& a, const Category& b) {
        return VideoCategoryItemView::DisplayOrder(artwork, a.id) < VideoCategoryItemView::DisplayOrder(artwork, b.id);
    });
    VideoListScrollController::SetData(std::move(rows));
}

VideoCategoryScrollController* VideoCategoryScrollController::Build(GameObject* parent) {
    return MakeList<VideoCategoryScrollController>(parent, "VideoCategoryList", VideoCategoryItemView::MakeTemplate());
}

// ---- sub-categories

void VideoSubCategoryItemView::Set(const Category& model, std::function<void(const Category&)> onClick) {
    // Works like the category cell without a picture: keep a copy of the row, then replace the
    // listener of the row shown before.
    model_ = model;
    onClick_ = std::move(onClick);
    if (titleText) titleText->SetText(model.title.value_or(""));
    if (selectButton) {
        selectButton->onClick.Clear();
        click_ = selectButton->onClick.AddListener([this] {
            if (onClick_) onClick_(model_);
        });
    }
}

Platform::UI::Template VideoSubCategoryItemView::MakeTemplate() {
    return Platform::UI::Template("VideoSubCategoryItemView", [](GameObject* parent) {
        Platform::UI::Button* button = nullptr;
        auto* root = MakeCell(parent, "VideoSubCategoryItemView", &button);
        auto* view = root->AddComponent<VideoSubCategoryItemView>();
        view->selectButton = button;
        view->titleText = MakeLabel("Title", root->FindChild("Card"), "", FontSize::title, Palette::text,
                                    Platform::UI::TextAlignment::Center);
        root->SetActive(true);
        return root;
    });
}

VideoSubCategoryScrollController* VideoSubCategoryScrollController::Build(GameObject* parent) {
    return MakeList<VideoSubCategoryScrollController>(parent, "VideoSubCategoryList",
                                                      VideoSubCategoryItemView::MakeTemplate());
}

// ---- videos

void VideoItemView::Set(const VideoRow& model, std::function<void(const VideoRow&)> onClick) {
    model_ = model;
    onClick_ = std::move(onClick);
    if (titleText) titleText->SetText(model.title.value_or(""));
    if (coinRewardText) coinRewardText->SetText(std::to_string(model.coinReward));
    // A claimed video has no reward left to earn, so its coins are hidden and the caption offers
    // to watch again. Both states are set explicitly because the cell may have shown the opposite
    // one before.
    if (coinContainer) coinContainer->SetActive(!model.claimed);
    if (viewText) viewText->SetText(model.claimed ? watchAgain : play);
    // The elapsed time is worked out once per Set against the server's clock, so it does not
    // advance while the cell merely stays in view.
    if (createDateText)
        createDateText->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(
            model.createdDate, Services::Infrastructure::ServerTime::now()));
    if (showVideoButton) {
        showVideoButton->onClick.Clear();
        click_ = showVideoButton->onClick.AddListener([this] {
            if (onClick_) onClick_(model_);
        });
    }
}

Platform::UI::Template VideoItemView::MakeTemplate() {
    return Platform::UI::Template("VideoItemView", [](GameObject* parent) {
        Platform::UI::Button* button = nullptr;
        auto* root = MakeCell(parent, "VideoItemView", &button);
        auto* card = root->FindChild("Card");
        auto* view = root->AddComponent<VideoItemView>();
        const float half = Size::designWidth / 2;
        auto* thumb = MakePanel("Thumbnail", card, Palette::text, Radius::small);
        PlaceAt(*thumb, {half - Size::buttonWidth / 3, 0}, {Size::buttonWidth / 2, kCell - 2 * Spacing::large});
        // Right to left: the thumbnail, the title with its date and reward, the play caption.
        const float textWidth = Size::buttonWidth * 0.55f;
        // The text column's right edge lies two thirds of a button width plus a small gap from the
        // card's right side. The thumbnail ends at 1/3 + 1/4 = 7/12 of a button width, so with a
        // width of 600 it ends at 350 and the text starts at 400 plus the gap.
        const float textX = half - Size::buttonWidth * 2 / 3 - Spacing::small - textWidth / 2;
        view->titleText = MakeLabel("Title", card, "", Styles::bodyText);
        PlaceAt(*view->titleText->gameObject(), {textX, Size::icon / 2}, {textWidth, FontSize::headline});
        view->createDateText = MakeLabel("CreatedDate", card, "", Styles::mutedText);
        PlaceAt(*view->createDateText->gameObject(), {textX, 0}, {textWidth, FontSize::title});
        auto* coins = GameObject::Create("Coins", card);
        PlaceAt(*coins, {textX, -Size::icon / 2 - Spacing::small}, {textWidth, FontSize::title});
        auto* icon = Theme::Sprites::MakePicture("CoinIcon", coins, "Coin")->gameObject();
        PlaceAt(*icon, {textWidth / 2 - Spacing::small, 0}, {Spacing::medium, Spacing::medium});
        view->coinRewardText = MakeLabel("Value", coins, "", Styles::mutedText);
        // Narrowing the label by one large spacing and moving it left by half of that keeps its
        // left edge in place and frees the right end for the coin icon. For a spacing of 32, the
        // width drops by 32 and the centre moves by 16.
        view->coinRewardText->rectTransform().sizeDelta.x = -Spacing::large;
        view->coinRewardText->rectTransform().anchoredPosition.x = -Spacing::large / 2;
        view->coinContainer = coins;
        // "Watch again" is the longest caption; its box takes what the texts leave at the left.
        const float viewWidth = half + textX - textWidth / 2 - Spacing::small - Spacing::large;
        view->viewText = MakeLabel("View", card, "", FontSize::button, Palette::primary, Platform::UI::TextAlignment::Left);
        // The box starts one large spacing from the left edge and ends a small gap before the text
        // column. Widening the thumbnail offset or the text column therefore shrinks this
        // caption's room.
        PlaceAt(*view->viewText->gameObject(), {-half + Spacing::large + viewWidth / 2, 0}, {viewWidth, FontSize::headline});
        view->showVideoButton = button;
        root->SetActive(true);
        return root;
    });
}

VideoScrollController* VideoScrollController::Build(GameObject* parent) {
    return MakeList<VideoScrollController>(parent, "VideoList", VideoItemView::MakeTemplate());
}

}  // namespace Palquin::Presentation::HomePage::Home::Video::Scroller
