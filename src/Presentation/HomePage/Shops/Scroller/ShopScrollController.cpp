/*
 * Lays groups of entries out as rows and answers the scroller's questions about them. ReloadData
 * numbers the rows and measures heights, then tells the scroller to reload; the scroller asks back
 * through GetNumberOfCells, GetCellViewSize and GetCellView, and the last two find a row's entries
 * with GetModelsByRowIndex. The row indexes in groupInfo hold until the next ReloadData, so groups
 * must not be changed in place. Lookups by entry go by its address, so callers have to pass the
 * very object that the current groups hold.
 */
#include "Presentation/HomePage/Shops/Scroller/ShopScrollController.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Shops/Scroller/ShopViews.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Shops::Scroller {

using Platform::Engine::GameObject;

// ---- templates and heights

const Platform::UI::Template& ViewPrefab::Get(const Model& entry) const {
    if (dynamic_cast<const HeaderModel*>(&entry)) return headerViewPrefab;
    if (dynamic_cast<const SubHeaderModel*>(&entry)) return subHeaderViewPrefab;
    if (dynamic_cast<const ItemModel*>(&entry)) return itemRowViewPrefab;
    // typeid on a reference to a polymorphic object gives its runtime class, so the message names
    // the actual entry class and not Model.
    throw std::invalid_argument(
        fmt::format("Unknown item model {0} at {1}.{2}", typeid(entry).name(), "ViewPrefab", "Get"));
}

// Measures a type on the first call and answers from the cache afterwards. For a sub-header it
// also sets the minimum height, the text's share of the height and the measuring label, so Get has
// to call this before it reads them.
float ViewHeight::TemplateHeight(ModelType type) {
    if (auto it = _staticHeights.find(type); it != _staticHeights.end()) return it->second;
    const auto& prefab = owner_.viewPrefab;
    const auto& t = type == ModelType::Header ? prefab.headerViewPrefab
                    : type == ModelType::SubHeader ? prefab.subHeaderViewPrefab
                                                   : prefab.itemRowViewPrefab;
    // A copy made once, read and dropped: the template's own rectangle decides.
    float height = 0;
    // If no copy can be made the height stays 0, and that 0 is cached like any other result.
    if (auto* copy = t.Instantiate(owner_.gameObject())) {
        height = copy->rectTransform().sizeDelta.y;
        if (type == ModelType::SubHeader) {
            auto* view = copy->GetComponent<SubHeaderView>();
            subHeaderMinHeight_ = view ? view->minHeight : 0;
            if (view && view->descriptionText) {
                subHeaderTextHeight_ = Platform::UI::RectGeometry::GetSize(view->descriptionText->gameObject()->rectTransform()).y;
                // This label outlives the copy. It takes over the description's font size so that
                // the heights it reports fit the text the real cell shows.
                measure_ = Theme::MakeLabel("[Dummy SubHeader Text]", owner_.gameObject(), "",
                                            view->descriptionText->fontSize(), view->descriptionText->color);
                measure_->raycastTarget = false;
                auto& r = measure_->gameObject()->rectTransform();
                r.anchorMin = r.anchorMax = {0, 0};
                const float margins = owner_.scroller ? owner_.scroller->padding.left + owner_.scroller->padding.right : 0;
                // The cell's text is as wide as the list less its margins.
                const float width = Platform::UI::RectGeometry::GetSize(owner_.gameObject()->rectTransform()).x;
                // The width is taken once, at the first measurement. A list 1000 wide with margins
                // of 20 and 20 gives 960; a list of width 0 would give -40, which is raised to 1.
                r.sizeDelta = {std::max(width - margins, 1.0f), 0};
                height = copy->rectTransform().sizeDelta.y;
            }
        }
        copy->SetActive(false);
        Platform::Engine::Object::Destroy(copy);
    }
    _staticHeights[type] = height;
    return height;
}

// Fills the caches before the scroller asks, so that later calls of Get for the same description
// return without touching the measuring label.
void ViewHeight::Calculate(const Model& entry) {
    const auto type = TypeOf(entry);
    TemplateHeight(type);
    if (type == ModelType::SubHeader) Get(entry);
}

float ViewHeight::Get(const Model& entry) {
    const auto type = TypeOf(entry);
    const float fixed = TemplateHeight(type);
    if (type != ModelType::SubHeader) return fixed;
    const auto& text = static_cast<const SubHeaderModel&>(entry).description;
    // The description itself is the key, so sub-headers with equal text share one height and a new
    // text is measured on first use.
    if (auto it = _dynamicHeights.find(text); it != _dynamicHeights.end()) return it->second;
    float height = std::max(fixed, subHeaderMinHeight_);
    if (measure_) {
        // The label stays active after measuring; ReloadData hides it once, when the groups are
        // done.
        measure_->gameObject()->SetActive(true);
        measure_->SetText(text);
        const float preferred = measure_->GetPreferredHeight(measure_->gameObject()->rectTransform().sizeDelta.x);
        // Swaps the template text's share of the height for the real text's. With a template 90
        // high whose text takes 66, a preferred height of 120 gives 90 - 66 + 120 = 144, while 30
        // gives 54, which a minimum of 77 lifts to 77.
        height = std::max(fixed - subHeaderTextHeight_ + preferred, subHeaderMinHeight_);
    }
    _dynamicHeights[text] = height;
    return height;
}

void ViewHeight::HideMeasure() {
    if (measure_) measure_->gameObject()->SetActive(false);
}

// ---- the list

ShopScrollController::ShopScrollController() = default;

void ShopScrollController::OnDestroy() {
    // The scroller holds a plain pointer to its delegate, which would dangle after this object is
    // gone. A delegate that someone else has set since is left in place.
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void ShopScrollController::ReloadData(std::vector<ShopScrollGroupInfo> groups, bool resetScrollPosition) {
    groupInfo = std::move(groups);
    if (zeroInfoObject) zeroInfoObject->SetActive(groupInfo.empty());
    int row = 0;
    for (auto& g : groupInfo) {
        // Each group starts where the one before ended: row counts of 1, 1, 3 and 1 give the
        // indexes 0, 1, 2 and 5, and 6 rows in total.
        g.rowIndex = row;
        row += g.rowCount;
    }
    rowCount_ = row;
    for (const auto& g : groupInfo)
        if (!g.models.empty() && g.models.front()) _viewHeight.Calculate(*g.models.front());
    _viewHeight.HideMeasure();
    if (!scroller) return;
    if (!scroller->delegate()) scroller->SetDelegate(this);
    // The scroller reads the row count and heights through this object, so the groups must be
    // complete by now. Without a reset, the present relative position is handed back.
    scroller->ReloadData(resetScrollPosition ? 0.0f : scroller->normalizedScrollPosition());
}

void ShopScrollController::Refresh() {
    if (scroller) scroller->RefreshActiveCellViews();
}

// Takes the last group that starts at or before the row, which relies on ascending indexes. With
// starts 0, 1, 2 and 5, row 4 belongs to the group at 2. A negative row gives null, a row past the
// end the last group.
const ShopScrollGroupInfo* ShopScrollController::FindGroupByRowIndex(int row) const {
    const ShopScrollGroupInfo* found = nullptr;
    for (const auto& g : groupInfo)
        if (g.rowIndex <= row) found = &g;
    return found;
}

std::vector<ModelPtr> ShopScrollController::GetModelsByRowIndex(int row) const {
    const auto* g = FindGroupByRowIndex(row);
    if (!g || g->models.empty()) return {};
    if (g->modelType != ModelType::Item) return {g->models.front()};
    const int perRow = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1;
    // Slots start out null, and those past the last pack stay so. With 7 packs at 3 per row in a
    // group starting at row 2, row 4 begins at pack 6 and yields that pack and two nulls.
    std::vector<ModelPtr> slots(static_cast<std::size_t>(perRow));
    const int first = (row - g->rowIndex) * perRow;
    for (int i = 0; i < perRow; ++i) {
        const int at = first + i;
        if (at >= 0 && at < static_cast<int>(g->models.size()))
            slots[static_cast<std::size_t>(i)] = g->models[static_cast<std::size_t>(at)];
    }
    return slots;
}

std::pair<const ShopScrollGroupInfo*, int> ShopScrollController::FindGroupByModel(const Model& model) const {
    // Compares addresses, not contents, so an equal copy of an entry is not found. The group
    // pointer returned points into groupInfo and is void after the next ReloadData.
    for (const auto& g : groupInfo)
        for (std::size_t i = 0; i < g.models.size(); ++i)
            if (g.models[i].get() == &model) return {&g, static_cast<int>(i)};
    throw std::invalid_argument(fmt::format("Model {0} not found", model.ToString()));
}

int ShopScrollController::GetRowIndexByModel(const Model& model) const {
    const auto [group, position] = FindGroupByModel(model);
    const int perRow = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1;
    // The reverse of GetModelsByRowIndex: the pack at position 7, at 3 per row in a group starting
    // at row 2, is in row 2 + 7 / 3 = 4.
    return group->modelType == ModelType::Item ? group->rowIndex + position / perRow : group->rowIndex;
}

void ShopScrollController::ScrollTo(const Model& model) {
    if (scroller) scroller->JumpToDataIndex(GetRowIndexByModel(model));
}

Platform::Engine::Component* ShopScrollController::FindView(const Model& model) const {
    if (!scroller) return nullptr;
    auto* cell = scroller->GetCellViewAtDataIndex(GetRowIndexByModel(model));
    if (!cell) return nullptr;
    if (TypeOf(model) != ModelType::Item) return cell;
    // A row cell holds several packs, so the one showing this very entry is looked for among its
    // cells.
    if (auto* row = dynamic_cast<ItemRowView*>(cell))
        for (auto* c : row->rowCellViews)
            if (c && c->model.get() == &model) return c;
    return nullptr;
}

void ShopScrollController::OnItemClick(const ItemModel& item) {
    if (onClick) onClick(item);
}

float ShopScrollController::GetCellViewSize(Platform::UI::Scroller&, int row) {
    const auto entries = GetModelsByRowIndex(row);
    return entries.empty() || !entries.front() ? 0 : _viewHeight.Get(*entries.front());
}

Platform::UI::ScrollerCellView* ShopScrollController::GetCellView(Platform::UI::Scroller& list, int row, int) {
    const auto entries = GetModelsByRowIndex(row);
    // Packs fill a row from slot 0, so an empty first slot means that the row has nothing to show.
    if (entries.empty() || !entries.front()) return nullptr;
    auto* cell = list.GetCellView(viewPrefab.Get(*entries.front()));
    if (auto* header = dynamic_cast<HeaderView*>(cell)) {
        header->SetModel(std::dynamic_pointer_cast<HeaderModel>(entries.front()));
    } else if (auto* sub = dynamic_cast<SubHeaderView*>(cell)) {
        sub->SetModel(std::dynamic_pointer_cast<SubHeaderModel>(entries.front()));
    } else if (auto* items = dynamic_cast<ItemRowView*>(cell)) {
        // The whole row goes along, nulls included, so that unused cells hide. The lambda goes
        // through OnItemClick, which reads onClick at the moment of the click, so a handler set
        // later works without a reload.
        items->SetModel(entries, [this](const ItemModel& item) { OnItemClick(item); });
    }
    return cell;
}

ShopScrollController* ShopScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("ShopList", parent);
    Theme::Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<ShopScrollController>();
    controller->scroller = list;
    controller->viewPrefab.headerViewPrefab = HeaderView::MakeTemplate();
    controller->viewPrefab.subHeaderViewPrefab = SubHeaderView::MakeTemplate();
    // The cell count is fixed into the template here. A later change of numberOfCellsPerRow would
    // alter how entries are split into rows but not how many cells a row has.
    controller->viewPrefab.itemRowViewPrefab = ItemRowView::MakeTemplate(controller->numberOfCellsPerRow);
    auto* zero = Theme::MakeLabel("Empty", object, "فعلا بسته‌ای برای فروش نیست", Theme::FontSize::body,
                                  Theme::Palette::textMuted, Platform::UI::TextAlignment::Center);
    Theme::PlaceTop(*zero->gameObject(), 100, Theme::Spacing::large);
    // Hidden until ReloadData receives an empty list of groups.
    zero->gameObject()->SetActive(false);
    controller->zeroInfoObject = zero->gameObject();
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Shops::Scroller
