#pragma once

// The six round rows of the match page, kept by the framework's list view:
// each row is replaced by its round number with the two half-row views and
// the category the round list decided on. Rows are instantiated from
// `templates` under this object, which stacks them top to bottom.
//
//   roundListView->Initialize();
//   for (int i = 0; i < 6; ++i) roundListView->AddInactiveItem();
//   roundListView->UpdateItemAt(0, std::make_shared<UserTurnState>(true), nullptr, category);
//
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Core/Views/ListViews/ListView.h"
#include "Domain/Enums/Category.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundItemView.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/AnswerResultIndicator.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/TurnState.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews {

class RoundListView : public Platform::Engine::Component {
public:
    struct Templates {
        Platform::UI::Template answerResultIndicator;
        Platform::UI::Template answerResultTurnStateView;  // three slot children
        Platform::UI::Template coverTurnStateView;
        Platform::UI::Template roundItemView;
        Platform::UI::Template userTurnStateView;
    };
    // One row's data; rows are told apart by identity, so equal rounds stay distinct.
    struct RoundItem {
        std::optional<Domain::Enums::Category> category;
        Platform::Engine::GameObject* leftTurnStateView = nullptr;
        Platform::Engine::GameObject* rightTurnStateView = nullptr;
        bool inactive() const { return !category && !leftTurnStateView && !rightTurnStateView; }
    };
    using RoundItemPtr = std::shared_ptr<RoundItem>;
    using TurnStatePtr = std::shared_ptr<const TurnStates::TurnState>;

    Platform::Engine::Event<RoundItemView*> onAnswerResultIndicatorClick;  // kept for the tutorial; never raised
    Platform::Engine::Event<> onItemAdded;
    Templates templates;

    // The row views take no services, so the container is not kept.
    void InjectServices(Platform::DI::DiContainer& /*container*/) {}

    void Initialize();
    void AddInactiveItem();
    // A round number past the rows is ignored.
    void UpdateItemAt(int roundIndex, const TurnStatePtr& leftTurnState, const TurnStatePtr& rightTurnState,
                      const std::optional<Domain::Enums::Category>& category);
    void AddItem(const TurnStatePtr& leftTurnState, const TurnStatePtr& rightTurnState,
                 const std::optional<Domain::Enums::Category>& category);
    void RemoveAllRounds();
    void RemoveLastRound();
    std::vector<TurnStates::AnswerResultIndicator*> GetAnswerResultIndicatorsForCurrentPlayer() const;
    std::size_t rowCount() const { return _roundListView ? _roundListView->size() : 0; }
    RoundItemView* rowView(std::size_t index) const;

    static RoundListView* Build(Platform::Engine::GameObject* parent);

private:
    RoundItemView* Bind(const RoundItemPtr& item, RoundItemView* view);

    std::unique_ptr<Core::Views::ListViews::ListView<RoundItemPtr, RoundItemView>> _roundListView;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews
