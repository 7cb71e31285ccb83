#include "Presentation/HomePage/Home/RecordGame/RecordGameScrollController.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

void RecordGameScrollController::Start() {
    if (scroller) scroller->SetDelegate(this);
}

void RecordGameScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void RecordGameScrollController::SetData(std::vector<Category> list) {
    _data = std::move(list);
    if (!scroller) return;
    scroller->SetDelegate(this);
    scroller->ReloadData(0);
}

void RecordGameScrollController::CellViewSelected(const Category& category) {
    if (onClick) onClick(category);
}

void RecordGameScrollController::RankingSelected(const Category& category) {
    if (onClickRanking) onClickRanking(category);
}

Platform::UI::ScrollerCellView* RecordGameScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex,
                                                                       int) {
    auto* cell = dynamic_cast<RecordGameItemView*>(list.GetCellView(cellViewTemplate));
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return cell;
    cell->gameObject()->SetName(fmt::format("RecordGameItemView-{0}", dataIndex));
    cell->onClick = [this](const Category& c) { CellViewSelected(c); };
    cell->onClickRanking = [this](const Category& c) { RankingSelected(c); };
    cell->SetData(_data[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

RecordGameScrollController* RecordGameScrollController::Build(Platform::Engine::GameObject* parent) {
    auto* object = Platform::Engine::GameObject::Create("CategoryList", parent);
    Theme::Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<RecordGameScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = RecordGameItemView::MakeTemplate();
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
