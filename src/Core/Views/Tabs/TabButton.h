#pragma once

// One tab of a tab strip: shows selected or deselected with its two images, or
// through the motion on its object when there is one. While a selection
// animation runs (`inTransition`) the strip ignores taps.
//
//   tab->button = button; tab->normalImage = normal; tab->pressedImage = pressed;
//   tab->Initialize();   // the strip does this
//
// Main thread only.

#include <functional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views::Tabs {

class TabButtonMotion;

class TabButton : public Platform::Engine::Component {
public:
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* normalImage = nullptr;
    std::function<void()> onClick;
    Platform::UI::Image* pressedImage = nullptr;
    bool inTransition = false;
    TabButtonMotion* motion = nullptr;
    bool selected = false;

    // Binds the tap to OnClick (once more on every call) and finds the motion.
    void Initialize();
    void OnSelect(bool skipTransition);
    void OnDeselect(bool skipTransition);
    void OnClick();
    void OnEndTransition();

protected:
    void OnEnable() override;

private:
    Platform::Engine::Weak<Platform::UI::Button> boundButton_;
    std::vector<Platform::Engine::Subscription> tapListeners_;  // one per Initialize
};

}  // namespace Palquin::Core::Views::Tabs
