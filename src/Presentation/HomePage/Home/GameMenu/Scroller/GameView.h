#pragma once

// The match rows of the home match list, one view per section: your turn
// (with the time left), the competitor's turn (with the time since the turn
// began) and finished (with the result and how it was decided). A press on the
// row reports its model to the listener.
//
//   view->Set(model, &gameMenuUI);   // draws, then keeps the listener
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Core/Views/Counter.h"
#include "Platform/UI/Sprite.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/View.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/ViewEvents.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class GameView : public View {
public:
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* gameTypeImage = nullptr;  // a label naming the match type
    Platform::UI::Text* pointsText = nullptr;
    Core::Views::Counter* unreadMessagesCounter = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Image* onlineImage = nullptr;
    Platform::UI::SpritePtr onlineSprite;
    Platform::UI::SpritePtr offlineSprite;
    std::shared_ptr<GameModel> model;

    void Set(std::shared_ptr<GameModel> gameModel, IGameViewEvents* eventListener);
    void Inject(const Parts& container) override;
    void RefreshCellView() override { UpdateView(); }
    virtual void UpdateView();

    static constexpr float height = 200;

protected:
    void Awake() override;
    // The shared part of the row; a section's builder adds its own pieces and the view.
    static Platform::Engine::GameObject* BuildRow(Platform::Engine::GameObject* parent, const std::string& name);
    // Sets the shared references from the tree BuildRow made.
    void TakeRow(Platform::Engine::GameObject* root);

private:
    IGameViewEvents* _eventListener = nullptr;
    Platform::Engine::Subscription click_;
};

class CurrentUserTurnGameView : public GameView {
public:
    Platform::UI::Text* remainingTimeText = nullptr;

    void UpdateView() override;
    // "h:mm" of the turn time left (8 hours when the match does not say), never
    // below 0:00; "خطا" without a turn start.
    std::string GetRemainingTime(const std::optional<DateTime>& turnStartedDate) const;

    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);
};

class CompetitorUserTurnGameView : public GameView {
public:
    Platform::UI::Text* elapsedTimeText = nullptr;
    Platform::Engine::GameObject* elpasedTimeTextContainer = nullptr;

    void UpdateView() override;

    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);

protected:
    void TakeElapsed(Platform::Engine::GameObject* root);
};

class FinishedGameView : public CompetitorUserTurnGameView {
public:
    Platform::UI::Text* causeText = nullptr;
    Platform::UI::Text* resultText = nullptr;

    void UpdateView() override;
    // (result, cause); the cause is empty unless the match ended by time.
    std::pair<std::string, std::string> GenerateResultInfo() const;

    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
