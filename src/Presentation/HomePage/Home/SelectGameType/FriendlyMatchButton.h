#pragma once

// The button that starts a friendly match; a press runs the action it was set with.
// Main thread only.

#include <functional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::HomePage::Home::SelectGameType {

class FriendlyMatchButton : public Platform::Engine::Component {
public:
    Platform::UI::Button* button = nullptr;

    // Replaces any earlier action.
    void Set(std::function<void()> onClick);

private:
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameType
