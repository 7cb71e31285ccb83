#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/TurnState.h"

#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/AnswerResultIndicator.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates {

using Platform::Engine::GameObject;

GameObject* UserTurnState::CreateView(bool isLeft, RoundListView& roundListView) const {
    auto* view = roundListView.templates.userTurnStateView.Instantiate(roundListView.gameObject());
    if (!view) return nullptr;
    auto* label = view->GetComponentInChildren<Platform::UI::Text>(true);
    if (isLeft) {
        // The marker's artwork points the other way on the left; its caption still reads forwards.
        view->rectTransform().localScale.x = -view->rectTransform().localScale.x;
        if (label) label->gameObject()->rectTransform().localScale.x = -label->gameObject()->rectTransform().localScale.x;
    }
    if (label) label->SetText(leftUser ? "نوبت توئه" : "نوبت حریفه");
    return view;
}

GameObject* CoverTurnState::CreateView(bool, RoundListView& roundListView) const {
    return roundListView.templates.coverTurnStateView.Instantiate(roundListView.gameObject());
}

GameObject* AnswerResultTurnState::CreateView(bool, RoundListView& roundListView) const {
    auto* view = roundListView.templates.answerResultTurnStateView.Instantiate(roundListView.gameObject());
    if (!view || !_answerResult) return view;
    const std::size_t slots = view->childCount();
    const std::size_t count = std::min(_answerResult->size(), slots);
    for (std::size_t i = 0; i < count; ++i) {
        // The right side fills from its outer end.
        auto* slot = view->GetChild(leftUser ? i : slots - 1 - i);
        auto* circle = roundListView.templates.answerResultIndicator.Instantiate<AnswerResultIndicator>(slot);
        if (!circle) continue;
        circle->DisplayAs((*_answerResult)[i]);
        if (_onClickCircle)
            circle->onClick = [click = _onClickCircle, left = leftUser, index = static_cast<int>(i)] { click(left, index); };
    }
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates
