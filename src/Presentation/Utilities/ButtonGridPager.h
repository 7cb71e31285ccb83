#pragma once

// The delegate of a virtualised list of equal button cells (131 units along the
// list), one cell per data item, each filled by the owner's setup callback.
//
//   grid->SetItems(subjects, [](SubjectCell* cell, const Subject& s) { cell->SetData(s); });
//
// Main thread only.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"

namespace Palquin::Presentation::Utilities {

template <typename T1, typename T2>
class ButtonGridPager : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    static constexpr float CELL_VIEW_SIZE = 131;
    using Setup = std::function<void(T2* cell, const T1& item)>;

    ButtonGridPager() = default;
    ButtonGridPager(Platform::UI::Template cellViewTemplate, Platform::UI::Scroller* scroller)
        : _cellViewTemplate(std::move(cellViewTemplate)), _scroller(scroller) {}

    Platform::UI::Template _cellViewTemplate;
    Platform::UI::Scroller* _scroller = nullptr;

    // No items gives an empty grid.
    void SetItems(std::optional<std::vector<T1>> items, Setup setupCallback) {
        _items = items ? std::move(*items) : std::vector<T1>{};
        _setupCallback = std::move(setupCallback);
        if (!_scroller) return;
        bound_ = _scroller;
        _scroller->SetDelegate(this);
        _scroller->ReloadData(0);
    }
    const std::vector<T1>& items() const { return _items; }

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(_items.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return CELL_VIEW_SIZE; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex, int) override {
        auto* cell = dynamic_cast<T2*>(scroller.GetCellView(_cellViewTemplate));
        if (cell && dataIndex >= 0 && static_cast<std::size_t>(dataIndex) < _items.size() && _setupCallback)
            _setupCallback(cell, _items[static_cast<std::size_t>(dataIndex)]);
        return cell;
    }

protected:
    void Awake() override {
        if (!_scroller) _scroller = GetComponent<Platform::UI::Scroller>();
    }
    void OnDestroy() override {
        // The scroller may outlive the grid; it must not call a dead delegate.
        if (auto* s = bound_.Get(); s && s->delegate() == this) s->SetDelegate(nullptr);
    }

private:
    Platform::Engine::Weak<Platform::UI::Scroller> bound_;
    std::vector<T1> _items;
    Setup _setupCallback;
};

}  // namespace Palquin::Presentation::Utilities
