#pragma once

// Previous and next buttons for the page carousel on the same object; each is
// shown only while there is a page on its side.
//
//   scroll->AddComponent<ButtonPager>(prevButton, nextButton);   // after the PagePager

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::Utilities {

class PagePager;

class ButtonPager : public Platform::Engine::Component {
public:
    ButtonPager() = default;
    ButtonPager(Platform::UI::Button* prevButton, Platform::UI::Button* nextButton)
        : _prevButton(prevButton), _nextButton(nextButton) {}

    void UpdateButtons(int pageIndex);

protected:
    void Awake() override;

private:
    Platform::Engine::Weak<Platform::UI::Button> _prevButton;
    Platform::Engine::Weak<Platform::UI::Button> _nextButton;
    PagePager* _pager = nullptr;  // on the same object
    Platform::Engine::Subscription prevClicked_;
    Platform::Engine::Subscription nextClicked_;
    Platform::Engine::Subscription pageChanged_;
};

}  // namespace Palquin::Presentation::Utilities
