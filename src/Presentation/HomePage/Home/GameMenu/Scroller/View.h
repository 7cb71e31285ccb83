#pragma once

// Base of the cells of the home match list: a recycled cell of the list widget
// that the list injects before it fills it.

#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Scroller.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class View : public Platform::UI::ScrollerCellView {
public:
    virtual void Inject(Platform::DI::DiContainer& container) = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
