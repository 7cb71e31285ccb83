#pragma once

// The delegate of the record game's category list: the categories of one
// subject in the server's order, rows of 122, and the rows' start and ranking
// presses forwarded with the row's category.
//
//   controller->SetData(categories);   // back at the top
//
// Main thread only.

#include <functional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameItemView.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class RecordGameScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    static constexpr float CELL_VIEW_SIZE = 122;

    Platform::UI::Template cellViewTemplate;
    std::function<void(const Category&)> onClick;
    std::function<void(const Category&)> onClickRanking;
    Platform::UI::Scroller* scroller = nullptr;

    const std::vector<Category>& data() const { return _data; }
    void SetData(std::vector<Category> list);
    void CellViewSelected(const Category& category);
    void RankingSelected(const Category& category);

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return CELL_VIEW_SIZE; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int cellIndex) override;

    static RecordGameScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Category> _data;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
