#pragma once

// A row of tabs of which exactly one is selected. It knows nothing of pages: each
// effective change of selection raises onSelect(initial, transitionSkipped), and
// the owner reacts (as a rule by navigating to `selectedIndex`, with a click sound
// when neither flag is set).
//
//   auto* strip = bar->AddComponent<TabContainer>(std::vector<TabButton*>{a, b, c}, b);   // initialised here
//   auto sub = strip->onSelect.Subscribe([=](bool initial, bool skipped) { nav->NavigateToPage(strip->selectedIndex()); });
//
// A tap that arrives while the selected tab animates is dropped, not queued.
// Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Core::Views::Tabs {

class TabButton;

class TabContainer : public Platform::Engine::Component {
public:
    TabContainer() = default;
    // The scene's data; with `autoInitialize` the strip initialises when created.
    TabContainer(std::vector<TabButton*> buttons, TabButton* defaultSelection, bool autoInitialize = true)
        : autoInitialize(autoInitialize), buttons(std::move(buttons)), defaultSelection(defaultSelection) {}

    bool autoInitialize = true;
    std::vector<TabButton*> buttons;
    TabButton* defaultSelection = nullptr;
    Platform::Engine::Event<bool, bool> onSelect;

    bool initialized() const { return initialized_; }
    TabButton* selected() const { return selected_; }
    // -1 while `selected` is none or not one of `buttons`.
    int selectedIndex() const;

    void Initialize();
    // std::out_of_range outside 0 .. buttons - 1.
    void Select(int index, bool skipTransition);
    // std::invalid_argument for no tab.
    void Select(TabButton* button, bool skipTransition);
    void OnSelect(bool initial, bool transitionSkipped);

protected:
    void Awake() override;

private:
    bool initialized_ = false;
    TabButton* selected_ = nullptr;
};

}  // namespace Palquin::Core::Views::Tabs
