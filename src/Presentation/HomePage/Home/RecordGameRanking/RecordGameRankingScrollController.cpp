#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingScrollController.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingItemView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

void RecordGameRankingScrollController::InjectServices(Platform::DI::DiContainer& container) {
    _diContainer = RecordGameRankingItemView::Parts(container);
}

void RecordGameRankingScrollController::Start() { Bind(); }

void RecordGameRankingScrollController::Bind() {
    if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
    if (!scroller) return;
    scroller->SetDelegate(this);
    if (!scrolled_.IsActive())
        scrolled_ = scroller->scrollerScrolled.Subscribe(
            [this](Platform::UI::Scroller* list, float value, float position) { ScrollerScrolled(list, value, position); });
}

void RecordGameRankingScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void RecordGameRankingScrollController::SetData(std::vector<RankModel> rows) {
    _data = std::move(rows);
    Bind();
    if (scroller) scroller->ReloadData(0);
}

void RecordGameRankingScrollController::AddData(std::vector<RankModel> rows) {
    const int first = static_cast<int>(_data.size());
    _data.insert(_data.end(), rows.begin(), rows.end());
    Bind();
    if (scroller) {
        scroller->ReloadData(0);
        if (first < static_cast<int>(_data.size())) scroller->JumpToDataIndex(first);
    }
    _loadingNew = false;
}

Platform::UI::ScrollerCellView* RecordGameRankingScrollController::GetCellView(Platform::UI::Scroller& list,
                                                                              int dataIndex, int) {
    auto* cell = dynamic_cast<RecordGameRankingItemView*>(list.GetCellView(cellViewTemplate));
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return cell;
    if (_diContainer) cell->Inject(_diContainer);
    cell->gameObject()->SetName(fmt::format("RecordGameRankingItemView-{0}", dataIndex));
    cell->onClick = [this](RecordGameRankingItemView* view) { CellViewSelected(view); };
    const auto& row = _data[static_cast<std::size_t>(dataIndex)];
    cell->Set(row.Rank, row.UserId, row.DisplayName, row.AvatarPartIds, row.Level, row.Score, row.IsMyUser);
    return cell;
}

void RecordGameRankingScrollController::CellViewSelected(RecordGameRankingItemView* view) {
    if (!onClick || !view || view->dataIndex < 0 || static_cast<std::size_t>(view->dataIndex) >= _data.size()) return;
    const auto row = _data[static_cast<std::size_t>(view->dataIndex)];
    onClick(row);
}

void RecordGameRankingScrollController::ScrollerScrolled(Platform::UI::Scroller*, float value, float) {
    if (value < 1.0f || _loadingNew) return;
    _loadingNew = true;
    if (action) action(static_cast<int>(_data.size()));
}

RecordGameRankingScrollController* RecordGameRankingScrollController::Build(Platform::Engine::GameObject* parent) {
    auto* object = Platform::Engine::GameObject::Create("TopUsersList", parent);
    Theme::Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<RecordGameRankingScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = RecordGameRankingItemView::MakeTemplate();
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
