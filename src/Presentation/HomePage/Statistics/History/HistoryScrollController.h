#pragma once

// The delegate of the game history list: the entries in the reply's order,
// one recycled `HistoryItemView` per entry in view (240 units tall), and
// `onClick` with the pressed entry.
//
//   controller->SetData(entries);   // back at the top
//
// Main thread only.

#include <functional>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UnspecifiedCompetitor.h"
#include "Presentation/HomePage/Statistics/History/HistoryItemView.h"
#include "Services/Models/Games/GameServiceOutputs.h"

namespace Palquin::Presentation::HomePage::Statistics::History {

class HistoryScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    using Entry = Services::Models::Games::GameHistoryServiceOuput;
    static constexpr float cellHeight = 240;

    Platform::UI::Template cellViewPrefab;
    Platform::UI::Scroller* scroller = nullptr;
    std::function<void(const Entry&)> onClick;

    void InjectServices(Platform::DI::DiContainer& container, Avatars::UnspecifiedCompetitor& unspecifiedCompetitor);
    const std::vector<Entry>& data() const { return data_; }
    void SetData(std::vector<Entry> data);
    void CellViewSelected(HistoryItemView* view);

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(data_.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return cellHeight; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int cellIndex) override;

    // The list under `parent`, filling it.
    static HistoryScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HistoryItemView::Parts _diContainer;
    Avatars::UnspecifiedCompetitor* unspecifiedCompetitor_ = nullptr;
    std::vector<Entry> data_;
};

}  // namespace Palquin::Presentation::HomePage::Statistics::History
