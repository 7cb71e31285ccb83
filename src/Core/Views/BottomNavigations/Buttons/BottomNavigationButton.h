#pragma once

// One button of the bottom bar, with its unread badge. Every button needs a
// motion on its object: selecting or deselecting one without it fails
// (std::logic_error), as it is a fault of the scene. Main thread only.

#include <functional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views {
class Counter;
}

namespace Palquin::Core::Views::BottomNavigations::Buttons {

class BottomNavigationButtonMotion;

class BottomNavigationButton : public Platform::Engine::Component {
public:
    Platform::UI::Graphic* icon = nullptr;
    Platform::UI::Graphic* activeIcon = nullptr;
    Platform::UI::Image* background = nullptr;
    Platform::UI::Text* title = nullptr;
    Platform::Engine::Component* graphicalComponent = nullptr;
    std::function<void()> onClick;
    // Written by other parts of the app, never by the bar.
    Counter* unreadCounter = nullptr;
    bool inTransition = false;
    BottomNavigationButtonMotion* motion = nullptr;
    float defaultLayoutRectX = 0;
    float defaultLayoutRectY = 0;

    void Initialize();
    void OnSelect(bool skipTransition);
    void OnDeselect(bool skipTransition);
    void OnClick();
    void OnEndTransition();
    BottomNavigationButtonMotion& motionOrThrow() const;

protected:
    void Awake() override;

private:
    Platform::UI::Button* _button = nullptr;
    Platform::Engine::Weak<Platform::UI::Button> boundButton_;
    std::vector<Platform::Engine::Subscription> tapListeners_;  // one per Initialize
};

}  // namespace Palquin::Core::Views::BottomNavigations::Buttons
