#pragma once

// The delegates of the ranking lists: the rows in the server's order, one
// recycled cell per row in view, `onClick` with the pressed row (player lists
// only: group rows do not react), and `action` with the row count when the
// list is scrolled to its end, so the page can ask for the next page of rows.
//
//   list->action = [this](int count) { GetNextUserPage(count); };
//   list->SetData(page1);   // back at the top
//   list->AddData(page2);   // appended; the first new row at the bottom edge
//
// After the end is reported nothing more is reported until the guard is
// cleared: by `AddData`, or by the page with `ClearLoadingGuard` when it asks
// for nothing or its request fails. Main thread only.

#include <functional>
#include <vector>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/Ranking/RankingItemView.h"
#include "Presentation/HomePage/Home/Ranking/RankingModels.h"

namespace Palquin::Presentation::HomePage::Home::Ranking {

// What the two list delegates share: rows, appending, and the end-of-list report.
template <class Row>
class RankingListScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    std::function<void(int)> action;
    Platform::UI::Template cellViewPrefab;
    Platform::UI::Scroller* scroller = nullptr;

    const std::vector<Row>& data() const { return data_; }
    bool loadingNew() const { return _loadingNew; }

    void SetData(std::vector<Row> rows) {
        data_ = std::move(rows);
        if (scroller) scroller->ReloadData(0);
    }
    void AddData(std::vector<Row> rows) {
        const int first = static_cast<int>(data_.size());
        for (auto& r : rows) data_.push_back(std::move(r));
        if (scroller) {
            scroller->ReloadData(0);
            if (first < static_cast<int>(data_.size())) scroller->JumpToDataIndex(first, 1, 1);
        }
        _loadingNew = false;
    }
    void ClearLoadingGuard() { _loadingNew = false; }
    // Jumps at once to the row, placed at the start of the visible area.
    void JumpTo(int dataIndex) {
        if (scroller && dataIndex >= 0 && dataIndex < static_cast<int>(data_.size())) scroller->JumpToDataIndex(dataIndex);
    }

    void ScrollerScrolled(Platform::UI::Scroller*, float value, float) {
        if (value < 1.0f || _loadingNew) return;
        _loadingNew = true;
        if (action) action(static_cast<int>(data_.size()));
    }

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(data_.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return cellSize_; }

protected:
    void Awake() override {
        if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
        if (!scroller) return;
        scroller->SetDelegate(this);
        scrolled_ = scroller->scrollerScrolled.Subscribe(
            [this](Platform::UI::Scroller* list, float value, float position) { ScrollerScrolled(list, value, position); });
    }
    void OnDestroy() override {
        if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
    }

    std::vector<Row> data_;
    bool _loadingNew = false;
    float cellSize_ = 114;
    Platform::Engine::Subscription scrolled_;
};

class UserRankingListScrollController : public RankingListScrollController<RankModel> {
public:
    std::function<void(const RankModel&)> onClick;

    void InjectServices(Platform::DI::DiContainer& container);
    void CellViewSelected(RankingItemView* view);
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int cellIndex) override;

    // The list under `parent`, filling it.
    static UserRankingListScrollController* Build(Platform::Engine::GameObject* parent);

private:
    RankingItemView::Parts _diContainer;
};

class GroupRankingListScrollController : public RankingListScrollController<GroupModel> {
public:
    std::function<void(const GroupModel&)> onClick;  // no cell raises it

    void InjectServices(Platform::DI::DiContainer& container);
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int cellIndex) override;

    // The list under `parent`, filling it.
    static GroupRankingListScrollController* Build(Platform::Engine::GameObject* parent);

private:
    GroupRankingItemView::Parts _diContainer;
};

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
