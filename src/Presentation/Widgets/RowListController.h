#pragma once

// The delegate of a virtualised list whose rows are values of one type and
// whose cells are made from one template: `SetData` replaces the rows and
// reloads the list, every cell is handed the injector of its parts
// (`Cell::Parts`, made when the controller is injected) each time it is handed
// out and injects them the first time, and a subclass fills a cell from its row
// in `BindCell`. A press on a cell is
// turned back into its row with `RowOf`, so a recycled cell never reports the
// row it showed before.
//
//   class FriendRows : public RowListController<UserServiceModel, FriendCell> {
//       void BindCell(FriendCell& cell, const UserServiceModel& row) override { cell.Set(row); }
//   };
//
// Main thread only.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"

namespace Palquin::Presentation::Widgets {

template <class Row, class Cell>
class RowListController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Scroller* scroller = nullptr;
    Platform::UI::Template cellViewTemplate;
    // The height of every row, in design units.
    float cellSize = 130;

    void InjectServices(Platform::DI::DiContainer& container) { container_ = typename Cell::Parts(container); }

    const std::vector<Row>& data() const { return data_; }
    void SetData(std::vector<Row> rows) {
        data_ = std::move(rows);
        Attach();
        if (scroller) scroller->ReloadData(0);
    }
    // The row a cell shows now; none for a cell that shows no row.
    std::optional<Row> RowOf(const Platform::UI::ScrollerCellView* cell) const {
        if (!cell || cell->dataIndex < 0 || static_cast<std::size_t>(cell->dataIndex) >= data_.size()) return {};
        return data_[static_cast<std::size_t>(cell->dataIndex)];
    }

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(data_.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return cellSize; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int) override {
        auto* cell = dynamic_cast<Cell*>(list.GetCellView(cellViewTemplate));
        if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= data_.size()) return cell;
        if (container_) cell->Inject(container_);
        BindCell(*cell, data_[static_cast<std::size_t>(dataIndex)]);
        return cell;
    }

protected:
    virtual void BindCell(Cell& cell, const Row& row) = 0;

    void Start() override { Attach(); }
    void OnDestroy() override {
        if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
    }

private:
    void Attach() {
        if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
        if (scroller) scroller->SetDelegate(this);
    }

    typename Cell::Parts container_;
    std::vector<Row> data_;
};

}  // namespace Palquin::Presentation::Widgets
