#pragma once

// The delegate of the shop's list: groups of entries laid out as rows (a header,
// a sub-header, or a row of `numberOfCellsPerRow` packs), each row made from the
// template of its first entry's type and as high as that entry needs (a
// sub-header by its text, at least its template's minimum).
//
//   controller->ReloadData(groups, /*resetScrollPosition=*/true);
//   controller->ScrollTo(header);            // that row at the top, at once
//
// Asking for an entry that is not in the list throws std::invalid_argument;
// `FindView` answers null for one that is not on screen. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Shops/Scroller/ShopModels.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Shops::Scroller {

class ShopScrollController;

// The cell templates by entry type.
struct ViewPrefab {
    Platform::UI::Template itemRowViewPrefab, headerViewPrefab, subHeaderViewPrefab;
    // Throws std::invalid_argument for an entry of no known type.
    const Platform::UI::Template& Get(const Model& entry) const;
};

// Row heights: the template's height per entry type, measured once; a
// sub-header's by its description.
class ViewHeight {
public:
    explicit ViewHeight(ShopScrollController& owner) : owner_(owner) {}
    void Calculate(const Model& entry);
    float Get(const Model& entry);
    void HideMeasure();

private:
    float TemplateHeight(ModelType type);
    ShopScrollController& owner_;
    Platform::UI::Text* measure_ = nullptr;  // "[Dummy SubHeader Text]"
    float subHeaderTextHeight_ = 0;
    float subHeaderMinHeight_ = 0;
    std::map<std::string, float> _dynamicHeights;
    std::map<ModelType, float> _staticHeights;
};

class ShopScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    int numberOfCellsPerRow = 3;
    std::function<void(const ItemModel&)> onClick;
    Platform::UI::Scroller* scroller = nullptr;
    Platform::Engine::GameObject* zeroInfoObject = nullptr;
    ViewPrefab viewPrefab;
    std::vector<ShopScrollGroupInfo> groupInfo;

    ShopScrollController();

    void ReloadData(std::vector<ShopScrollGroupInfo> groups, bool resetScrollPosition);
    void Refresh();
    void ScrollTo(const Model& model);
    // The header's or sub-header's cell, or the pack's cell inside its row; null when not on screen.
    Platform::Engine::Component* FindView(const Model& model) const;
    int GetRowIndexByModel(const Model& model) const;
    std::pair<const ShopScrollGroupInfo*, int> FindGroupByModel(const Model& model) const;
    const ShopScrollGroupInfo* FindGroupByRowIndex(int row) const;
    std::vector<ModelPtr> GetModelsByRowIndex(int row) const;
    void OnItemClick(const ItemModel& item);
    int rowCount() const { return rowCount_; }

    int GetNumberOfCells(Platform::UI::Scroller&) override { return rowCount_; }
    float GetCellViewSize(Platform::UI::Scroller&, int row) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int row, int) override;

    static ShopScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void OnDestroy() override;

private:
    friend class ViewHeight;
    int rowCount_ = 0;
    ViewHeight _viewHeight{*this};
};

}  // namespace Palquin::Presentation::HomePage::Shops::Scroller
