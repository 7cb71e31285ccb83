#pragma once

// Delegate of the home match list's widget. It owns the row models, answers
// the widget's questions about row count and row heights, and puts the view
// matching a row's type into each reused cell.
//
//   controller->ReloadData(rows, /*resetScrollPosition=*/false);
//   controller->Refresh();            // redraws the rows in view
//
// Templates and row heights are looked up once per model type. The listener
// pointers are the page's (it outlives its list). Main thread only.

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuModels.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/View.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/ViewEvents.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class MainPanelView;

class GameMenuScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    struct ViewTemplate {
        Platform::UI::Template competitorUserTurnGameViewTemplate;
        Platform::UI::Template currentUserTurnGameViewTemplate;
        Platform::UI::Template finishedGameViewTemplate;
        Platform::UI::Template headerViewTemplate;
        Platform::UI::Template mainPanelViewTemplate;
        // Throws std::invalid_argument for a model of another type.
        const Platform::UI::Template& GetTemplate(const Model& model);

    private:
        std::map<std::type_index, const Platform::UI::Template*> _templates;
    };
    struct ViewHeight {
        explicit ViewHeight(ViewTemplate* templates) : viewTemplate(templates) {}
        ViewTemplate* viewTemplate = nullptr;
        // The minimum height of the layout element on the type's template.
        float Get(const Model& model);

    private:
        std::map<std::type_index, float> _heights;
    };

    Platform::UI::Scroller* scroller = nullptr;
    std::vector<ModelPtr> data;
    IGameViewEvents* gameViewEventListener = nullptr;
    IHeaderViewEvents* headerViewEventListener = nullptr;
    IMainPanelViewEvents* mainPanelViewEventListener = nullptr;
    // What the main panel's coin button does (the shell opens its coin shop).
    std::function<void()> openCoinShop;

    void InjectServices(Platform::DI::DiContainer& container);
    ViewTemplate& templates() { return _viewTemplate; }

    void ReloadData(std::vector<ModelPtr> rows, bool resetScrollPosition);
    void Refresh();
    // The main panel's cell, when row 0 is in view.
    MainPanelView* GetMainPanelView() const;

    int GetNumberOfCells(Platform::UI::Scroller& scroller) override;
    float GetCellViewSize(Platform::UI::Scroller& scroller, int dataIndex) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex,
                                                int cellIndex) override;

    // The list with its five templates under `parent`, filling it.
    static GameMenuScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void OnDestroy() override;

private:
    View::Parts _diContainer;
    ViewTemplate _viewTemplate;
    ViewHeight _viewHeight{&_viewTemplate};
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
