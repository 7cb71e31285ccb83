#pragma once

// What every item view of a list view offers: from a registration on, a tap on
// the view calls that callback and only it (a second registration replaces the first).

#include <functional>

namespace Palquin::Core::Views::ListViews {

struct IItemView {
    virtual ~IItemView() = default;
    virtual void RegisterOnClick(std::function<void()> onClick) = 0;
};

}  // namespace Palquin::Core::Views::ListViews
