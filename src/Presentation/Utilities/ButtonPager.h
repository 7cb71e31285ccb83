#pragma once

// Previous and next buttons for the page carousel on the same object; each is
// shown only while there is a page on its side.
//
//   scroll->AddComponent<ButtonPager>(prevButton, nextButton);   // after the PagePager

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/CallbackList.h"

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
    void OnDestroy() override;

private:
    Platform::UI::Button* _prevButton = nullptr;
    Platform::UI::Button* _nextButton = nullptr;
    PagePager* _pager = nullptr;
    Platform::Engine::Weak<Platform::UI::Button> boundPrev_;
    Platform::Engine::Weak<Platform::UI::Button> boundNext_;
    Platform::Engine::Weak<PagePager> boundPager_;
    Platform::UI::ListenerId prevListener_ = 0;
    Platform::UI::ListenerId nextListener_ = 0;
    Platform::UI::ListenerId pageListener_ = 0;
};

}  // namespace Palquin::Presentation::Utilities
