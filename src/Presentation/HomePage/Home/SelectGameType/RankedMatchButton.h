#pragma once

// The button that starts a ranked match, with its entry cost; a press runs the
// action it was set with. Main thread only.

#include <cstdint>
#include <functional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::SelectGameType {

class RankedMatchButton : public Platform::Engine::Component {
public:
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* costText = nullptr;

    // Shows the cost and replaces any earlier action.
    void Set(std::int32_t cost, std::function<void()> onClick);

private:
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameType
