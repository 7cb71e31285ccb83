#pragma once

// The delegate of a player league table: the rows in the server's order, one
// recycled `LeagueItemView` per row in view, and `onClick` with the model of
// the pressed row.
//
//   controller->SetData(rows);      // replaces the rows, back at the top
//
// Main thread only.

#include <functional>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/League/LeagueItemView.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"

namespace Palquin::Presentation::HomePage::Home::League {

class LeagueScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Template cellViewPrefab;
    std::function<void(const LeagueModel&)> onClick;
    Platform::UI::Scroller* scroller = nullptr;

    const std::vector<LeagueModel>& data() const { return _data; }
    void data(std::vector<LeagueModel> value) { _data = std::move(value); }

    void InjectServices(Platform::DI::DiContainer& container);
    void SetData(std::vector<LeagueModel> rows);
    void CellViewSelected(LeagueItemView* view);

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return _cellSize; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int cellIndex) override;

    // The list under `parent`, filling it.
    static LeagueScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LeagueItemView::Parts _diContainer;
    float _cellSize = 114;
    std::vector<LeagueModel> _data;
};

}  // namespace Palquin::Presentation::HomePage::Home::League
