#pragma once

// A button: a tap with the primary pointer that goes down and up on it, while
// it accepts input, calls the click listeners.
//
//   okClicked_ = okButton->onClick.AddListener([this] { OnButtonClick(okButton); });
//
// Derived buttons (press-and-hold repeats) override the pointer handlers and
// call the base ones. Main thread only.

#include <functional>

#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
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

// Makes `action` the only click listener of `button`, dropping those added before
// (a page whose Start runs again must not answer a tap twice). The returned
// subscription ends it; a button that is gone gets none.
inline Engine::Subscription ReplaceClickListeners(const Engine::Weak<Button>& button, std::function<void()> action) {
    auto* b = button.Get();
    if (!b) return {};
    b->onClick.RemoveAllListeners();
    return b->onClick.AddListener(std::move(action));
}

}  // namespace Palquin::Platform::UI
