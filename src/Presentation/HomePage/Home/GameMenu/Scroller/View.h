#pragma once

// Base of the cells of the home match list: a recycled cell of the list widget
// that the list injects before it fills it, through the injector of the parts a
// cell holds (the player's avatar), made when the list itself was injected.

#include "Platform/DI/PartInjector.h"
#include "Platform/UI/Scroller.h"
#include "Presentation/Avatars/UserInfoView.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class View : public Platform::UI::ScrollerCellView {
public:
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    virtual void Inject(const Parts& container) = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
