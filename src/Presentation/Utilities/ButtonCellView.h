#pragma once

// Base of the button grid's cells: a cell carrying one data item. Subclasses
// fill the cell in SetData and bind their button in RegisterOnClick, which runs
// once when the cell is made. Main thread only.

#include "Platform/UI/Scroller.h"

namespace Palquin::Presentation::Utilities {

template <typename T>
class ButtonCellView : public Platform::UI::ScrollerCellView {
public:
    T data{};

    virtual void SetData(T value) { data = std::move(value); }
    virtual void RegisterOnClick() {}

protected:
    void Awake() override { RegisterOnClick(); }
};

}  // namespace Palquin::Presentation::Utilities
