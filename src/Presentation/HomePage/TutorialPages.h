#pragma once

// What the first-run tutorial chain needs of two home pages: the table
// selection page and the shop page implement these, and the director (in
// Tutorials, above the pages) finds them by a cast of the page that opened.
//
//   class TableSelectionUI : public Core::Page::Page, public HomePage::ITableSelectionTutorialPage { ... };
//
// Main thread only.

#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::HomePage {

// What the chain needs of the table selection page: the button that enters a table.
class ITableSelectionTutorialPage {
public:
    virtual ~ITableSelectionTutorialPage() = default;
    virtual Platform::UI::Button* GetEntryButton() = 0;
};

// What the chain needs of the shop page: the event raised once its product
// list is built, and the button of the free tutorial coin pack (null while none).
class IShopTutorialPage {
public:
    virtual ~IShopTutorialPage() = default;
    virtual Platform::Engine::Event<>& onViewsCreated() = 0;
    virtual Platform::UI::Button* GetTutorialFreeProductView() = 0;
};

}  // namespace Palquin::Presentation::HomePage
