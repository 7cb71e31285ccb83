#pragma once

// The delegate of the record game's top users list: rows of 160 in the
// server's order, `onClick` with the pressed row, and `action` with the row
// count once the list is scrolled to its end (armed again by `AddData`).
//
//   controller->SetData(rows);
//   controller->AddData(more);     // appended, the first new row at the top
//
// Main thread only.

#include <functional>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RankModel.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingItemView.h"

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

class RecordGameRankingScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Scroller* scroller = nullptr;
    Platform::UI::Template cellViewTemplate;
    std::function<void(const RankModel&)> onClick;
    std::function<void(int)> action;

    const std::vector<RankModel>& data() const { return _data; }
    bool loadingNew() const { return _loadingNew; }

    void InjectServices(Platform::DI::DiContainer& container);
    void SetData(std::vector<RankModel> rows);
    void AddData(std::vector<RankModel> rows);
    void CellViewSelected(RecordGameRankingItemView* view);
    void ScrollerScrolled(Platform::UI::Scroller* list, float value, float position);

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return 160; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int cellIndex) override;

    static RecordGameRankingScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();

    RecordGameRankingItemView::Parts _diContainer;
    std::vector<RankModel> _data;
    bool _loadingNew = false;
    Platform::Engine::Subscription scrolled_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
