#pragma once

// A button: a tap with the primary pointer that goes down and up on it, while
// it accepts input, calls the click listeners.
//
//   okClicked_ = okButton->onClick.AddListener([this] { OnButtonClick(okButton); });
//
// Derived buttons (press-and-hold repeats) override the pointer handlers and
// call the base ones. Main thread only.

#include "Platform/Engine/Event.h"
#include "Platform/UI/Selectable.h"

namespace Palquin::Platform::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    Engine::Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks as a tap would: only while the button accepts input. True when it clicked.
    bool Press();

protected:
    void OnDestroy() override;
};

}  // namespace Palquin::Platform::UI
