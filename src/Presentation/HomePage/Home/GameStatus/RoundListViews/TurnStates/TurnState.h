#pragma once

// What one half of a round row shows, as throw-away objects made for each
// redraw: the turn marker ("نوبت توئه" for the player, "نوبت حریفه" for the
// competitor), the cover that hides the competitor's answers, or one circle
// per answer. Each builds its view from the row list's templates; the row
// moves it into place. Main thread only.

#include <functional>
#include <optional>
#include <vector>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews {
class RoundListView;
}

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates {

class TurnState {
public:
    virtual ~TurnState() = default;
    virtual Platform::Engine::GameObject* CreateView(bool isLeft, RoundListView& roundListView) const = 0;
};

class UserTurnState : public TurnState {
public:
    explicit UserTurnState(bool leftUser) : leftUser(leftUser) {}
    Platform::Engine::GameObject* CreateView(bool isLeft, RoundListView& roundListView) const override;
    bool leftUser;
};

class CoverTurnState : public UserTurnState {
public:
    using UserTurnState::UserTurnState;
    Platform::Engine::GameObject* CreateView(bool isLeft, RoundListView& roundListView) const override;
};

class AnswerResultTurnState : public UserTurnState {
public:
    // (left side, circle index)
    using OnClickCircle = std::function<void(bool, int)>;
    AnswerResultTurnState(bool leftUser, std::optional<std::vector<bool>> answerResult, OnClickCircle onClickCircle)
        : UserTurnState(leftUser), _answerResult(std::move(answerResult)), _onClickCircle(std::move(onClickCircle)) {}
    // Three slots: answers past the third have no place and are not drawn.
    Platform::Engine::GameObject* CreateView(bool isLeft, RoundListView& roundListView) const override;

private:
    std::optional<std::vector<bool>> _answerResult;
    OnClickCircle _onClickCircle;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates
