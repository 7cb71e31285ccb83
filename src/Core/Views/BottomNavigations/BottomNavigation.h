#pragma once

// The home shell's bar of buttons along the bottom edge: one selected button,
// onSelect(initial, transitionSkipped) after each effective change, taps dropped
// while the selected button animates, and a show/hide of the whole bar through
// its fade group. Every button carries a motion; the bar may carry one too.
//
//   auto* bar = o->AddComponent<BottomNavigation>(buttons, fadeGroup, buttons[2]);   // initialised here
//   bar->SetVisibility(true);   // touches reach it once the show motion has ended
//
// Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
}

namespace Palquin::Core::Views::BottomNavigations {

namespace Buttons {
class BottomNavigationButton;
}
class BottomNavigationMotion;
using Buttons::BottomNavigationButton;

class BottomNavigation : public Platform::Engine::Component {
public:
    BottomNavigation() = default;
    // The scene's data; with `autoInitialize` the bar initialises when created.
    BottomNavigation(std::vector<BottomNavigationButton*> buttons, Platform::UI::CanvasGroup* fadeGroup,
                     BottomNavigationButton* defaultSelection, bool autoInitialize = true)
        : autoInitialize(autoInitialize),
          buttons(std::move(buttons)),
          fadeGroup(fadeGroup),
          defaultSelection(defaultSelection) {}

    bool autoInitialize = true;
    std::vector<BottomNavigationButton*> buttons;
    Platform::UI::CanvasGroup* fadeGroup = nullptr;
    BottomNavigationButton* defaultSelection = nullptr;
    Platform::Engine::Event<bool, bool> onSelect;

    bool isVisible() const { return isVisible_; }
    BottomNavigationMotion* motion() const { return motion_; }
    BottomNavigationButton* selected() const { return selected_; }
    int selectedIndex() const;

    void Initialize();
    // std::invalid_argument for no button.
    void Select(BottomNavigationButton* button, bool skipTransition);
    void SetVisibility(bool value);
    void OnEndTransition();
    void OnSelect(bool initial, bool transitionSkipped);

protected:
    void Awake() override;

private:
    bool isVisible_ = false;
    BottomNavigationMotion* motion_ = nullptr;
    BottomNavigationButton* selected_ = nullptr;
};

}  // namespace Palquin::Core::Views::BottomNavigations
