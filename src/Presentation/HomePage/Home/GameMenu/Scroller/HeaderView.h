#pragma once

// A section header of the home match list: its title and, for the finished
// section only, the clear button, which reports the header to the listener.
// Main thread only.

#include <memory>

#include "Presentation/HomePage/Home/GameMenu/Scroller/View.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/ViewEvents.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class HeaderView : public View {
public:
    Platform::UI::Button* clearButton = nullptr;
    Platform::UI::Text* titleText = nullptr;

    void Set(std::shared_ptr<HeaderModel> model, IHeaderViewEvents* eventListener);
    void Inject(const Parts&) override {}
    void RefreshCellView() override { UpdateView(); }

    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);
    static constexpr float height = 110;

protected:
    void Awake() override;

private:
    void UpdateView();

    IHeaderViewEvents* _eventListener = nullptr;
    std::shared_ptr<HeaderModel> _model;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
