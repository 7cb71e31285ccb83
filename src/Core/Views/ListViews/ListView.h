#pragma once

// Keeps a short, fully built list of data items in step with their views: views[i]
// belongs to items[i] after AddItem, Refresh, or InvalidateItemViewAt of every index.
// The list view owns no views: the screen's binding function creates an item's
// view, or reuses a view it receives, and its unbinding callback disposes of one.
//
//   ListView<Report, ReportView> list(reports, bind, unbind, [this](const Report& r) { Open(r); });
//   list.Refresh();               // one view per report, in order
//   list.AddItem(newReport);      // bound, appended, onAdd raised
//
// Items are distinct: lookups go by an item's first occurrence. A view's tap
// callback holds only a weak handle on the list, so a view that outlives its
// list view calls nothing. Bad indices and absent items are caller faults
// (std::out_of_range, std::invalid_argument). Main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "Core/Views/ListViews/IItemView.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Core::Views::ListViews {

template <typename T1, typename T2>
class ListView {
    static_assert(std::is_base_of_v<IItemView, T2>, "item views implement IItemView");

public:
    using Binding = std::function<T2*(const T1& item, T2* view)>;
    using Unbinding = std::function<void(const T1& item, T2* view)>;
    using Clicked = std::function<void(const T1& item)>;

    ListView(Binding onViewBinding, Unbinding onViewUnbinding, Clicked onViewItemClicked)
        : ListView(std::make_shared<std::vector<T1>>(), std::move(onViewBinding), std::move(onViewUnbinding),
                   std::move(onViewItemClicked)) {}
    // Copies the items; no view is bound until Refresh.
    ListView(const std::vector<T1>& items, Binding onViewBinding, Unbinding onViewUnbinding,
             Clicked onViewItemClicked)
        : ListView(std::make_shared<std::vector<T1>>(items), std::move(onViewBinding), std::move(onViewUnbinding),
                   std::move(onViewItemClicked)) {}
    // Uses the caller's list itself as `items`.
    ListView(std::shared_ptr<std::vector<T1>> items, Binding onViewBinding, Unbinding onViewUnbinding,
             Clicked onViewItemClicked)
        : onViewBinding(std::move(onViewBinding)),
          onViewItemClicked(std::move(onViewItemClicked)),
          onViewUnbinding(std::move(onViewUnbinding)),
          items_(items ? std::move(items) : std::make_shared<std::vector<T1>>()) {
        if (!this->onViewBinding) throw std::invalid_argument("onViewBinding is required");
        if (!this->onViewItemClicked) throw std::invalid_argument("onViewItemClicked is required");
    }
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    const std::vector<T1>& items() const { return *items_; }
    const std::vector<T2*>& views() const { return views_; }
    std::size_t size() const { return items_->size(); }

    const T1& operator[](int index) const { return items_->at(Checked(index, items_->size())); }
    // Replaces the item without rebinding its view.
    void Set(int index, T1 item) { items_->at(Checked(index, items_->size())) = std::move(item); }

    // Fails, leaving the items as they were, while earlier items have no views.
    ListView& AddItem(T1 item) {
        if (views_.size() < items_->size()) throw std::out_of_range("the items before this one have no views yet");
        items_->push_back(std::move(item));
        InvalidateItemViewAt(static_cast<int>(items_->size()) - 1);
        onAdd.Raise(items_->back());
        return *this;
    }

    void RemoveItem(const T1& item) {
        T2* view = GetView(item);
        T1 removed = item;  // `item` may refer into the list
        auto it = std::find(items_->begin(), items_->end(), removed);
        items_->erase(it);
        auto v = std::find(views_.begin(), views_.end(), view);
        if (v != views_.end()) views_.erase(v);
        if (onViewUnbinding) onViewUnbinding(removed, view);
    }
    void RemoveItemAt(int index) {
        T1 item = items_->at(Checked(index, items_->size()));
        RemoveItem(item);
    }
    // Last to first, so views are unbound in reverse order.
    void Clear() {
        while (!items_->empty()) {
            T1 item = items_->back();
            RemoveItem(item);
        }
    }

    void InvalidateItemViewAt(int itemIndex) {
        const std::size_t index = Checked(itemIndex, items_->size());
        T1 item = (*items_)[index];
        T2* current = GetView(item);
        // Without a view it would be inserted before the views of the items ahead of
        // it, and a later item's view would then stand in for one of theirs.
        if (!current && index > views_.size())
            throw std::out_of_range("the items before this one have no views yet");
        T2* view = onViewBinding(item, current);
        if (!view) throw std::invalid_argument("the binding function gave no view");
        std::weak_ptr<char> alive = alive_;
        view->RegisterOnClick([alive, this, item] {
            if (alive.expired()) return;
            onViewItemClicked(item);
        });
        if (current) {
            views_[index] = view;
        } else {
            views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(index), view);
        }
    }

    void Refresh() {
        for (std::size_t i = 0; i < items_->size(); ++i) InvalidateItemViewAt(static_cast<int>(i));
    }

    // Null while the item has no view yet.
    T2* GetView(const T1& item) const {
        const int index = GetItemIndex(item);
        if (index < 0) throw std::invalid_argument("the item is not in the list");
        return static_cast<std::size_t>(index) < views_.size() ? views_[static_cast<std::size_t>(index)] : nullptr;
    }
    int GetItemIndex(const T1& item) const {
        auto it = std::find(items_->begin(), items_->end(), item);
        return it == items_->end() ? -1 : static_cast<int>(it - items_->begin());
    }

    Binding onViewBinding;
    Clicked onViewItemClicked;
    Unbinding onViewUnbinding;
    Platform::Engine::Event<const T1&> onAdd;

private:
    static std::size_t Checked(int index, std::size_t size) {
        if (index < 0 || static_cast<std::size_t>(index) >= size) throw std::out_of_range("list index out of range");
        return static_cast<std::size_t>(index);
    }

    std::shared_ptr<std::vector<T1>> items_;
    std::vector<T2*> views_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace Palquin::Core::Views::ListViews
