#pragma once

// Row 0 of the home match list: the player's own widget, coins, the unread
// news badge and the buttons to the app's other features. Each button is
// passed to the listener when one is set, else dropped; the coin button opens
// the coin shop through `openCoinShop`, which the list's owner sets.
//
//   view->Set(model, &gameMenuUI);   // draws the model, then keeps the listener
//
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "Core/Views/Counter.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/View.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/ViewEvents.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class MainPanelView : public View {
public:
    Platform::UI::Text* coinsText = nullptr;
    Platform::UI::Button* friendsAndRequestersButton = nullptr;
    Platform::UI::Button* invitersButton = nullptr;
    Platform::UI::Button* leaugeButton = nullptr;
    Platform::UI::Button* eventButton = nullptr;
    Platform::UI::Button* tableSelectionButton = nullptr;
    Platform::UI::Button* newsButton = nullptr;
    Platform::UI::Button* newsDialogButton = nullptr;
    Platform::UI::Button* reviewButton = nullptr;
    Platform::UI::Button* ranksButton = nullptr;
    Platform::UI::Button* recordGameButton = nullptr;
    Platform::UI::Button* shareButton = nullptr;
    Platform::UI::Button* topQustionDesignersButton = nullptr;
    Platform::UI::Button* realTimeGameButton = nullptr;
    Platform::UI::Button* coinButton = nullptr;
    Core::Views::Counter* unreadNewsCounter = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Button* videoButton = nullptr;
    std::function<void()> openCoinShop;

    void Set(std::shared_ptr<MainPanelModel> model, IMainPanelViewEvents* eventListener);
    void Inject(const Parts& container) override;
    void RefreshCellView() override { UpdateView(); }
    const MainPanelModel* model() const { return _model.get(); }

    // Builds the cell's tree under `parent` and returns its root.
    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);
    static constexpr float height = 720;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateView();
    void Wire(Platform::UI::Button* button, void (IMainPanelViewEvents::*operation)());

    IMainPanelViewEvents* _eventListener = nullptr;
    std::shared_ptr<MainPanelModel> _model;
    std::vector<Platform::Engine::Subscription> clicks_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
