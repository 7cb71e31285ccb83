/*
 * Supplies the player and group ranking lists with filled cells and builds the scrolling objects
 * that hold them. When the scroller asks for a row, GetCellView takes a cell made from the
 * template, injects it if it is new, and writes the data of that index into it. A press on a
 * player cell comes back through CellViewSelected, which turns the cell into its row and passes
 * that on. The rows themselves are kept by the shared base class.
 */
#include "Presentation/HomePage/Home/Ranking/RankingListScrollController.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Mask.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Home/Ranking/RankingItemView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Ranking {

using Platform::Engine::GameObject;

void UserRankingListScrollController::InjectServices(Platform::DI::DiContainer& container) {
    // Only the injector is stored here. The cells do not exist yet, so it is applied in
    // GetCellView as they come into use.
    _diContainer = RankingItemView::Parts(container);
}

void GroupRankingListScrollController::InjectServices(Platform::DI::DiContainer& container) {
    _diContainer = GroupRankingItemView::Parts(container);
}

Platform::UI::ScrollerCellView* UserRankingListScrollController::GetCellView(Platform::UI::Scroller& list,
                                                                            int dataIndex, int) {
    auto* cell = dynamic_cast<RankingItemView*>(list.GetCellView(cellViewPrefab));
    // An index outside the rows returns the cell unfilled, and a cell of another type has already
    // become null through the cast.
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= data_.size()) return cell;
    if (_diContainer) cell->Inject(_diContainer);
    cell->gameObject()->SetName(fmt::format("RankingItemView-{0}", dataIndex));
    // Assigned before the cell is filled, and again at every reuse. It captures the controller,
    // not the row, so the pressed row is looked up later from the cell's index.
    cell->onClick = [this](RankingItemView* view) { CellViewSelected(view); };
    const auto& r = data_[static_cast<std::size_t>(dataIndex)];
    cell->Set(r.Rank, r.UserId, r.DisplayName, r.AvatarPartIds, r.Level, r.Score, r.IsMyUser, r.ConfirmedQuestion,
              r.userRankViewMode);
    return cell;
}

void UserRankingListScrollController::CellViewSelected(RankingItemView* view) {
    // The index is checked at the press, since the rows may have been replaced by then: a cell at
    // index 60 is ignored once the list holds 50 rows.
    if (!onClick || !view || view->dataIndex < 0 || static_cast<std::size_t>(view->dataIndex) >= data_.size()) return;
    // A copy, because the handler may call SetData or AddData, which would leave a reference into
    // `data_` dangling.
    const auto row = data_[static_cast<std::size_t>(view->dataIndex)];
    onClick(row);
}

UserRankingListScrollController* UserRankingListScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("UserRankingList", parent);
    Theme::Stretch(*object);
    // Rows scrolled out of the list are neither drawn nor touched over the page above it.
    object->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    // Added ahead of the controller, whose Awake looks for a Scroller on the same object when its
    // field is still null.
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<UserRankingListScrollController>();
    controller->scroller = list;
    controller->cellViewPrefab = RankingItemView::MakeTemplate();
    // The same height the row template is built with. The scroller lays rows out by this value, so
    // the two must change together.
    controller->cellSize_ = Theme::Size::rowHeight;
    return controller;
}

Platform::UI::ScrollerCellView* GroupRankingListScrollController::GetCellView(Platform::UI::Scroller& list,
                                                                             int dataIndex, int) {
    auto* cell = dynamic_cast<GroupRankingItemView*>(list.GetCellView(cellViewPrefab));
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= data_.size()) return cell;
    if (_diContainer) cell->Inject(_diContainer);
    cell->gameObject()->SetName(fmt::format("GroupRankingItemView-{0}", dataIndex));
    // No press handler is attached, so the controller's `onClick` stays silent for groups.
    cell->Set(data_[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

GroupRankingListScrollController* GroupRankingListScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("GroupRankingList", parent);
    Theme::Stretch(*object);
    // Rows scrolled out of the list are neither drawn nor touched over the page above it.
    object->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<GroupRankingListScrollController>();
    controller->scroller = list;
    controller->cellViewPrefab = GroupRankingItemView::MakeTemplate();
    controller->cellSize_ = Theme::Size::rowHeight;
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
