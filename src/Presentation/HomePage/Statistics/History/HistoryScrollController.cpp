/*
 * Feeds the history entries to a recycling scroller and turns a press on a row back into the entry
 * behind it. `SetData` stores the entries and reloads the scroller, which then asks this delegate
 * for the count, the size and the filled cells. Rows are tied to entries by index alone, so index
 * and `data_` are checked both when filling a cell and when a press arrives.
 */
#include "Presentation/HomePage/Statistics/History/HistoryScrollController.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Mask.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Statistics/History/HistoryItemView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Statistics::History {

void HistoryScrollController::InjectServices(Platform::DI::DiContainer& container,
                                             Avatars::UnspecifiedCompetitor& unspecifiedCompetitor) {
    _diContainer = HistoryItemView::Parts(container);
    // The placeholder is kept by pointer, so the object passed in has to outlive this controller.
    unspecifiedCompetitor_ = &unspecifiedCompetitor;
}

void HistoryScrollController::Awake() {
    // `Build` adds the scroller to the same object before this component, so the lookup finds it
    // even when `Awake` runs before `Build` has assigned the field.
    if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
    if (scroller) scroller->SetDelegate(this);
}

void HistoryScrollController::OnDestroy() {
    // Another delegate may have taken over the scroller by now, and that one must not be removed.
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void HistoryScrollController::SetData(std::vector<Entry> data) {
    data_ = std::move(data);
    if (scroller) scroller->ReloadData(0);
}

Platform::UI::ScrollerCellView* HistoryScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex, int) {
    auto* cell = dynamic_cast<HistoryItemView*>(list.GetCellView(cellViewPrefab));
    // An index outside the data gives back the cell unfilled, before anything reads `data_`.
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= data_.size()) return cell;
    if (_diContainer)
        cell->Inject(_diContainer, unspecifiedCompetitor_ ? *unspecifiedCompetitor_ : Avatars::UnspecifiedCompetitor{});
    cell->gameObject()->SetName(fmt::format("HistoryItemView-{0}", dataIndex));
    cell->onClick = [this](HistoryItemView* view) { CellViewSelected(view); };
    cell->Set(data_[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

void HistoryScrollController::CellViewSelected(HistoryItemView* view) {
    if (!onClick || !view || view->dataIndex < 0 || static_cast<std::size_t>(view->dataIndex) >= data_.size()) return;
    // The entry is copied because a handler may call `SetData`, which would destroy the element a
    // reference points to.
    const auto entry = data_[static_cast<std::size_t>(view->dataIndex)];
    onClick(entry);
}

HistoryScrollController* HistoryScrollController::Build(Platform::Engine::GameObject* parent) {
    auto* object = Platform::Engine::GameObject::Create("HistoryList", parent);
    Theme::Stretch(*object);
    object->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<HistoryScrollController>();
    controller->scroller = list;
    controller->cellViewPrefab = HistoryItemView::MakeTemplate();
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Statistics::History
