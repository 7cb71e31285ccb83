#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"

#include <string>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews {

using Platform::Engine::GameObject;
using namespace TurnStates;

void RoundListView::Initialize() {
    if (_roundListView) return;
    _roundListView = std::make_unique<Core::Views::ListViews::ListView<RoundItemPtr, RoundItemView>>(
        [this](const RoundItemPtr& item, RoundItemView* view) { return Bind(item, view); },
        [](const RoundItemPtr&, RoundItemView* view) {
            if (view) Platform::Engine::Object::Destroy(view->gameObject());
        },
        [](const RoundItemPtr&) {});
    _roundListView->Refresh();
}

RoundItemView* RoundListView::Bind(const RoundItemPtr& item, RoundItemView* view) {
    if (!view) view = templates.roundItemView.Instantiate<RoundItemView>(gameObject());
    if (!view) return nullptr;
    const int index = _roundListView->GetItemIndex(item);
    view->gameObject()->SetName("Round" + std::to_string(index));
    Theme::PlaceTop(*view->gameObject(), RoundItemView::height,
                    static_cast<float>(index) * (RoundItemView::height + Theme::Spacing::small));
    // The old half-row views go at once, so they never stand beside the new ones.
    for (auto* holder : {view->leftPlaceholder, view->rightPlaceholder}) {
        if (!holder) continue;
        while (holder->childCount() > 0) Platform::Engine::Object::DestroyImmediate(holder->GetChild(holder->childCount() - 1));
    }
    if (item->inactive()) view->SetAsInactive();
    else view->Set(item->leftTurnStateView, item->rightTurnStateView, item->category);
    return view;
}

void RoundListView::AddInactiveItem() {
    Initialize();
    _roundListView->AddItem(std::make_shared<RoundItem>());
}

void RoundListView::UpdateItemAt(int roundIndex, const TurnStatePtr& leftTurnState, const TurnStatePtr& rightTurnState,
                                 const std::optional<Domain::Enums::Category>& category) {
    Initialize();
    if (roundIndex < 0 || static_cast<std::size_t>(roundIndex) >= _roundListView->size()) return;
    auto item = std::make_shared<RoundItem>();
    item->category = category;
    if (leftTurnState) item->leftTurnStateView = leftTurnState->CreateView(true, *this);
    if (rightTurnState) item->rightTurnStateView = rightTurnState->CreateView(false, *this);
    _roundListView->Set(roundIndex, item);
    _roundListView->InvalidateItemViewAt(roundIndex);
}

void RoundListView::AddItem(const TurnStatePtr& leftTurnState, const TurnStatePtr& rightTurnState,
                            const std::optional<Domain::Enums::Category>& category) {
    Initialize();
    auto item = std::make_shared<RoundItem>();
    item->category = category;
    if (leftTurnState) item->leftTurnStateView = leftTurnState->CreateView(true, *this);
    if (rightTurnState) item->rightTurnStateView = rightTurnState->CreateView(false, *this);
    _roundListView->AddItem(item);
    onItemAdded.Raise();
}

void RoundListView::RemoveAllRounds() {
    if (_roundListView) _roundListView->Clear();
}

void RoundListView::RemoveLastRound() {
    if (_roundListView && _roundListView->size() > 0)
        _roundListView->RemoveItemAt(static_cast<int>(_roundListView->size()) - 1);
}

RoundItemView* RoundListView::rowView(std::size_t index) const {
    if (!_roundListView || index >= _roundListView->views().size()) return nullptr;
    return _roundListView->views()[index];
}

std::vector<AnswerResultIndicator*> RoundListView::GetAnswerResultIndicatorsForCurrentPlayer() const {
    auto* first = rowView(0);
    if (!first || !first->leftPlaceholder) return {};
    return first->leftPlaceholder->GetComponentsInChildren<AnswerResultIndicator>(true);
}

namespace {

GameObject* BuildMarker(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("UserTurnStateView", parent, Palette::accent, Radius::pill);
    MakeLabel("Label", root, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
    return root;
}

GameObject* BuildCover(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("CoverTurnStateView", parent, Palette::header, Radius::pill);
    MakeLabel("Label", root, "؟ ؟ ؟", FontSize::title, Palette::onHeader, Platform::UI::TextAlignment::Center);
    return root;
}

GameObject* BuildResults(GameObject* parent) {
    using namespace Theme;
    auto* root = GameObject::Create("AnswerResultTurnStateView", parent);
    Stretch(*root);
    for (int i = 0; i < 3; ++i) {
        auto* slot = MakePanel("Slot" + std::to_string(i), root, Palette::divider, Radius::pill);
        PlaceAt(*slot, {static_cast<float>(i - 1) * 100.0f, 0}, {84, 84});
    }
    return root;
}

}  // namespace

RoundListView* RoundListView::Build(GameObject* parent) {
    auto* object = GameObject::Create("RoundList", parent);
    Theme::Stretch(*object);
    auto* view = object->AddComponent<RoundListView>();
    view->templates.roundItemView = Platform::UI::Template("RoundItemView", &RoundItemView::Build);
    view->templates.userTurnStateView = Platform::UI::Template("UserTurnStateView", &BuildMarker);
    view->templates.coverTurnStateView = Platform::UI::Template("CoverTurnStateView", &BuildCover);
    view->templates.answerResultTurnStateView = Platform::UI::Template("AnswerResultTurnStateView", &BuildResults);
    view->templates.answerResultIndicator =
        Platform::UI::Template("AnswerResultIndicator", &AnswerResultIndicator::Build);
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::RoundListViews
