#pragma once

// One answer circle of a round row: coloured for a right or a wrong answer;
// a press raises `onClick` (the round list opens that answer for review).
// Main thread only.

#include <functional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates {

class AnswerResultIndicator : public Platform::Engine::Component {
public:
    struct ButtonState {
        Platform::UI::Color color;
        Platform::UI::Color highlight;
        Platform::UI::SpritePtr icon;
    };

    Platform::UI::Image* backgroundImage = nullptr;
    Platform::UI::Image* highlightImage = nullptr;
    Platform::UI::Image* iconImage = nullptr;
    ButtonState correctState;
    ButtonState wrongState;
    std::function<void()> onClick;

    Platform::UI::Button* button() const { return _button; }
    void DisplayAs(bool correct);
    // Whether the circle shows a right answer.
    bool correct() const { return correct_; }

    static Platform::Engine::GameObject* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;

private:
    Platform::UI::Button* _button = nullptr;
    Platform::Engine::Subscription click_;
    bool correct_ = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates
