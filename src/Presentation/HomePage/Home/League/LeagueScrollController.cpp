#include "Presentation/HomePage/Home/League/LeagueScrollController.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/Layout.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/League/LeagueItemView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::League {

void LeagueScrollController::InjectServices(Platform::DI::DiContainer& container) {
    _diContainer = LeagueItemView::Parts(container);
}

void LeagueScrollController::Awake() {
    if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
    if (scroller) scroller->SetDelegate(this);
}

void LeagueScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void LeagueScrollController::SetData(std::vector<LeagueModel> rows) {
    _data = std::move(rows);
    if (!scroller) return;
    if (!scroller->delegate()) scroller->SetDelegate(this);
    scroller->ReloadData(0);
}

Platform::UI::ScrollerCellView* LeagueScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex,
                                                                   int) {
    auto* cell = dynamic_cast<LeagueItemView*>(list.GetCellView(cellViewPrefab));
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return cell;
    if (_diContainer) cell->Inject(_diContainer);
    cell->gameObject()->SetName(fmt::format("LeagueItemView-{0}", dataIndex));
    cell->onClick = [this](LeagueItemView* view) { CellViewSelected(view); };
    const auto& row = _data[static_cast<std::size_t>(dataIndex)];
    cell->Set(row.rank, row.userId, row.displayName, row.avatarPartIds, row.level, row.score, 0, false,
              row.leagueScore);
    return cell;
}

void LeagueScrollController::CellViewSelected(LeagueItemView* view) {
    if (!onClick || !view || view->dataIndex < 0 || static_cast<std::size_t>(view->dataIndex) >= _data.size()) return;
    const auto row = _data[static_cast<std::size_t>(view->dataIndex)];
    onClick(row);
}

LeagueScrollController* LeagueScrollController::Build(Platform::Engine::GameObject* parent) {
    auto* object = Platform::Engine::GameObject::Create("LeagueList", parent);
    Theme::Stretch(*object);
    // Rows scrolled out of the list are neither drawn nor touched over the page above it.
    object->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<LeagueScrollController>();
    controller->scroller = list;
    controller->cellViewPrefab = LeagueItemView::MakeTemplate();
    controller->_cellSize = Theme::Size::rowHeight;
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Home::League
