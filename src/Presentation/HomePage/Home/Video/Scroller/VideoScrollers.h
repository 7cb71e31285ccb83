#pragma once

// The rows of the three video pages and their list delegates: video categories,
// the sub-categories of one, and the videos of one sub-category. A cell shows
// its row and raises `onClick` with it; a delegate keeps the rows, gives each
// row in view a recycled cell (all `cellSizeView` tall) and forwards a press to
// its own `onClick`.
//
//   controller->onClick = [this](const Row& row) { Open(row); };
//   controller->SetData(rows);   // back at the top; categories sorted first
//
// Main thread only.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Video/VideoServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::Video::Scroller {

using Category = Services::Models::Video::GetVideoAdCategoriesServiceOutput;
using VideoRow = Services::Models::Video::GetVideosServiceOutput;

class VideoCategoryItemView : public Platform::UI::ScrollerCellView {
public:
    static constexpr int UnconfiguredCategoryId = -1;
    struct CategoryArtwork {
        int categoryId = UnconfiguredCategoryId;
        Platform::UI::SpritePtr sprite;
    };
    Platform::UI::Button* selectButton = nullptr;
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Image* bg = nullptr;
    Platform::UI::SpritePtr fallbackArtwork;
    std::vector<CategoryArtwork> artworkByCategoryId;

    void Set(const Category& model, std::function<void(const Category&)> onClick);
    Platform::UI::SpritePtr FindArtwork(int categoryId) const;
    int GetConfiguredDisplayOrder(int categoryId) const { return DisplayOrder(artworkByCategoryId, categoryId); }
    // The index of the category's entry in `artwork`; the largest int without one.
    static int DisplayOrder(const std::vector<CategoryArtwork>& artwork, int categoryId);
    static Platform::UI::Template MakeTemplate();

private:
    Category model_;
    std::function<void(const Category&)> onClick_;
    Platform::Engine::Subscription click_;
};

class VideoSubCategoryItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Button* selectButton = nullptr;
    Platform::UI::Text* titleText = nullptr;

    void Set(const Category& model, std::function<void(const Category&)> onClick);
    static Platform::UI::Template MakeTemplate();

private:
    Category model_;
    std::function<void(const Category&)> onClick_;
    Platform::Engine::Subscription click_;
};

class VideoItemView : public Platform::UI::ScrollerCellView {
public:
    static constexpr const char* watchAgain = "تماشای دوباره";
    static constexpr const char* play = "پخش";
    Platform::Engine::GameObject* coinContainer = nullptr;
    Platform::UI::Text* coinRewardText = nullptr;
    Platform::UI::Text* createDateText = nullptr;
    Platform::UI::Button* showVideoButton = nullptr;
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* viewText = nullptr;

    void Set(const VideoRow& model, std::function<void(const VideoRow&)> onClick);
    const VideoRow& model() const { return model_; }
    static Platform::UI::Template MakeTemplate();

private:
    VideoRow model_;
    std::function<void(const VideoRow&)> onClick_;
    Platform::Engine::Subscription click_;
};

// One list delegate: rows of `Row` shown by cells of `Cell`.
template <class Row, class Cell>
class VideoListScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Scroller* scroller = nullptr;
    Platform::UI::Template cellViewPrefab;
    float cellSizeView = 376;
    std::function<void(const Row&)> onClick;

    const std::vector<Row>& data() const { return data_; }
    void SetData(std::vector<Row> rows) {
        data_ = std::move(rows);
        if (scroller) scroller->ReloadData(0);
    }
    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(data_.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return cellSizeView; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int) override {
        auto* cell = dynamic_cast<Cell*>(list.GetCellView(cellViewPrefab));
        if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= data_.size()) return cell;
        cell->gameObject()->SetName(cellViewPrefab.name() + "-" + std::to_string(dataIndex));
        cell->Set(data_[static_cast<std::size_t>(dataIndex)], [this](const Row& row) {
            if (onClick) onClick(row);
        });
        return cell;
    }

protected:
    void Awake() override {
        if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
        if (scroller) scroller->SetDelegate(this);
    }
    void OnDestroy() override {
        if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
    }
    std::vector<Row> data_;
};

class VideoCategoryScrollController : public VideoListScrollController<Category, VideoCategoryItemView> {
public:
    // Sorted by the cell template's artwork table, then the server's order.
    void SetData(std::vector<Category> rows);
    static VideoCategoryScrollController* Build(Platform::Engine::GameObject* parent);
};

class VideoSubCategoryScrollController : public VideoListScrollController<Category, VideoSubCategoryItemView> {
public:
    static VideoSubCategoryScrollController* Build(Platform::Engine::GameObject* parent);
};

class VideoScrollController : public VideoListScrollController<VideoRow, VideoItemView> {
public:
    static VideoScrollController* Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Home::Video::Scroller
