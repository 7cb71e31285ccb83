/*
 * Links the row models to the cells of a list widget. ReloadData stores the rows and starts the
 * widget's reload, after which the widget calls back for the row count, the heights and the cells.
 * Both height and cell go through the template table, which is keyed by the model's runtime type,
 * so a row's type alone decides its view and its size. GetCellView then passes the cell its parts,
 * its model and its listener. Build must run first to fill the templates, and the listeners and
 * parts have to be in place before the cells that need them are bound.
 */
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"

#include <fmt/format.h>
#include <stdexcept>
#include <typeinfo>

#include "Core/Utils/TypeNames.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Layout.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameView.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/HeaderView.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

using Platform::Engine::GameObject;
using Core::Utils::ShortTypeName;

const Platform::UI::Template& GameMenuScrollController::ViewTemplate::GetTemplate(const Model& model) {
    // The runtime type has to match exactly: a class derived from HeaderModel would not count as
    // HeaderModel and would end in the throw below.
    const std::type_index type(typeid(model));
    if (auto it = _templates.find(type); it != _templates.end()) return *it->second;
    const Platform::UI::Template* found = nullptr;
    if (type == typeid(CompetitorUserTurnGameModel)) found = &competitorUserTurnGameViewTemplate;
    else if (type == typeid(CurrentUserTurnGameModel)) found = &currentUserTurnGameViewTemplate;
    else if (type == typeid(FinishedGameModel)) found = &finishedGameViewTemplate;
    else if (type == typeid(HeaderModel)) found = &headerViewTemplate;
    else if (type == typeid(MainPanelModel)) found = &mainPanelViewTemplate;
    if (!found)
        throw std::invalid_argument(fmt::format("Unknown item model {0} at {1}.{2}", ShortTypeName(typeid(model)),
                                                "GameMenuScrollController.ViewTemplate", "GetTemplate"));
    // The stored pointer refers to a member of this same struct, so a copied ViewTemplate would
    // still point into the one it was copied from. An unknown type has thrown before this step and
    // leaves no entry.
    _templates.emplace(type, found);
    return *found;
}

float GameMenuScrollController::ViewHeight::Get(const Model& model) {
    const std::type_index type(typeid(model));
    if (auto it = _heights.find(type); it != _heights.end()) return it->second;
    const auto& cellTemplate = viewTemplate->GetTemplate(model);
    // A hidden copy of the template is read and thrown away, so nothing of it wakes.
    auto* holder = GameObject::Create("HeightProbe", nullptr, /*active=*/false);
    // Zero stands when the template gives no copy or the copy has no LayoutElement, and it is
    // cached like a measured height.
    float height = 0;
    if (auto* copy = cellTemplate.Instantiate(holder))
        if (auto* element = copy->GetComponent<Platform::UI::LayoutElement>()) height = element->minHeightValue;
    Platform::Engine::Object::DestroyImmediate(holder);
    _heights.emplace(type, height);
    return height;
}

// The rows are stored even without a widget, so code that reads data sees them either way.
void GameMenuScrollController::ReloadData(std::vector<ModelPtr> rows, bool resetScrollPosition) {
    data = std::move(rows);
    if (!scroller) return;
    // The delegate must be in place before the reload, because the widget gets its count, sizes
    // and cells from it. Another delegate already set is left alone.
    if (!scroller->delegate()) scroller->SetDelegate(this);
    scroller->ReloadData(resetScrollPosition ? 0.0f : scroller->normalizedScrollPosition());
}

// Enough when the models were edited in place. A change in the number or order of rows needs
// ReloadData.
void GameMenuScrollController::Refresh() {
    if (scroller) scroller->RefreshActiveCellViews();
}

void GameMenuScrollController::InjectServices(Platform::DI::DiContainer& container) {
    _diContainer = View::Parts(container);
}

MainPanelView* GameMenuScrollController::GetMainPanelView() const {
    if (!scroller) return nullptr;
    // The data provider puts the main panel's model first, hence index 0. The cast gives null for
    // a missing cell as well as for another kind of view.
    return dynamic_cast<MainPanelView*>(scroller->GetCellViewAtDataIndex(0));
}

int GameMenuScrollController::GetNumberOfCells(Platform::UI::Scroller&) { return static_cast<int>(data.size()); }

float GameMenuScrollController::GetCellViewSize(Platform::UI::Scroller&, int dataIndex) {
    // Rows of one model type share one height, measured on the first of them. An index outside
    // data throws std::out_of_range.
    return _viewHeight.Get(*data.at(static_cast<std::size_t>(dataIndex)));
}

Platform::UI::ScrollerCellView* GameMenuScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex,
                                                                     int) {
    const ModelPtr& model = data.at(static_cast<std::size_t>(dataIndex));
    // The widget picks or makes a cell for this template, so the view's class follows from the
    // model's type. The static casts below rely on that pairing, which Build sets up.
    auto* cell = dynamic_cast<View*>(list.GetCellView(_viewTemplate.GetTemplate(*model)));
    if (!cell) return nullptr;
    // Parts go in before Set, since a match view draws as soon as its model is set and its user
    // info needs them by then.
    if (_diContainer) cell->Inject(_diContainer);
    cell->gameObject()->SetName(fmt::format("{0}-{1}", ShortTypeName(typeid(*cell)), dataIndex));
    const auto& row = *model;
    const std::type_index type(typeid(row));
    if (type == typeid(MainPanelModel)) {
        auto* view = static_cast<MainPanelView*>(cell);
        view->openCoinShop = openCoinShop;
        view->Set(std::static_pointer_cast<MainPanelModel>(model), mainPanelViewEventListener);
    } else if (type == typeid(HeaderModel)) {
        static_cast<HeaderView*>(cell)->Set(std::static_pointer_cast<HeaderModel>(model), headerViewEventListener);
    } else if (auto* game = dynamic_cast<GameView*>(cell)) {
        game->Set(std::static_pointer_cast<GameModel>(model), gameViewEventListener);
    }
    return cell;
}

void GameMenuScrollController::OnDestroy() {
    // Detaching keeps the widget from calling a destroyed controller. The comparison protects a
    // delegate that someone else has set since.
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

// The result has no rows, listeners or delegate yet; the first ReloadData connects it to the
// widget.
GameMenuScrollController* GameMenuScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("GameList", parent);
    Theme::Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    list->padding.bottom = Theme::Spacing::large;
    auto* controller = object->AddComponent<GameMenuScrollController>();
    controller->scroller = list;
    auto& t = controller->templates();
    t.mainPanelViewTemplate = Platform::UI::Template("MainPanelView", &MainPanelView::Build);
    t.headerViewTemplate = Platform::UI::Template("HeaderView", &HeaderView::Build);
    t.currentUserTurnGameViewTemplate =
        Platform::UI::Template("CurrentUserTurnGameView", &CurrentUserTurnGameView::Build);
    t.competitorUserTurnGameViewTemplate =
        Platform::UI::Template("CompetitorUserTurnGameView", &CompetitorUserTurnGameView::Build);
    t.finishedGameViewTemplate = Platform::UI::Template("FinishedGameView", &FinishedGameView::Build);
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
