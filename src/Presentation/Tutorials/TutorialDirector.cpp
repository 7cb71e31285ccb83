#include "Presentation/Tutorials/TutorialDirector.h"

#include <vector>

#include "Core/Page/Page.h"
#include "Core/Tutorials/SimpleTutorial.h"
#include "Core/Tutorials/TutorialManager.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/ChangeDisplayName/ChangeDisplayNameUI.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/AnswerResultIndicator.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/HomePage/Home/TableSelection/TableSelectionUI.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/HomePage/PageNames.h"
#include "Services/ITutorialService.h"

namespace Palquin::Presentation::Tutorials {

using Core::Tutorials::SimpleTutorial;
using Core::Tutorials::Tutorial;
using Core::Tutorials::TutorialManager;
using HomePage::Home::ChangeDisplayName::ChangeDisplayNameUI;
using HomePage::Home::GameMenu::GameMenuUI;
using HomePage::Home::GameStatus::GameStatusUI;
using HomePage::Home::GameStatus::RoundListUI;
using HomePage::Home::GameStatus::RoundListViews::TurnStates::AnswerResultIndicator;
using HomePage::Home::SelectGameCategory::SelectGameCategoryUI;
using HomePage::Home::TableSelection::TableSelectionUI;
using Platform::Engine::GameObject;
using Platform::UI::Button;

Platform::Engine::Weak<TutorialDirector> TutorialDirector::instance_;

namespace {

// The first round's answer circles of the player, as targets of a step.
struct IndicatorTargets {
    std::vector<GameObject*> icons;
    std::vector<Button*> buttons;
    GameObject* pointer = nullptr;
};

std::vector<AnswerResultIndicator*> AnswerIndicators(RoundListUI* roundList) {
    if (!roundList || !roundList->roundListView) return {};
    return roundList->roundListView->GetAnswerResultIndicatorsForCurrentPlayer();
}

IndicatorTargets TargetsOf(const std::vector<AnswerResultIndicator*>& indicators) {
    IndicatorTargets t;
    for (auto* indicator : indicators) {
        if (!indicator) continue;
        if (indicator->iconImage) t.icons.push_back(indicator->iconImage->gameObject());
        if (indicator->button()) t.buttons.push_back(indicator->button());
    }
    // The pointer goes to the second circle; a row of one circle points at that one.
    if (!indicators.empty()) {
        auto* second = indicators.size() > 1 ? indicators[1] : indicators.front();
        if (second) t.pointer = second->gameObject();
    }
    return t;
}

}  // namespace

void TutorialDirector::Awake() {
    instance_ = this;
    pageOpened_ = Core::Page::Page::onEachPageOpened().Subscribe([this](Core::Page::Page* p) { OnEachPageOpened(p); });
    pageClosed_ = Core::Page::Page::onEachPageClosed().Subscribe([this](Core::Page::Page* p) { OnEachPageClosed(p); });
}

void TutorialDirector::Start() {
    if (auto* manager = TutorialManager::instance())
        tutorialCompleted_ = manager->onTutorialCompleted.Subscribe([this](Tutorial* t) { OnTutorialCompleted(t); });
}

void TutorialDirector::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
    // Every handler goes with the director: the pages and the manager may outlive it.
    pageOpened_.Reset();
    pageClosed_.Reset();
    tutorialCompleted_.Reset();
    answersSubmitted_.Reset();
    questionClosed_.Reset();
    refreshed_.Reset();
    shopViewsCreated_.Reset();
}

void TutorialDirector::Play() {
    if (Platform::Engine::Application::isEditor() && _isDisabledInEditor) return;
    const bool played = _tutorialService && _tutorialService->isFirstGamePlayed();
    const bool completed = _tutorialService && _tutorialService->isTutorialCompleted();
    if (played && completed) {
        tutorialSegment_ = TutorialSegment::None;
        return;
    }
    if (played) {
        tutorialSegment_ = TutorialSegment::SegmentTwo;
        auto* manager = TutorialManager::instance();
        _latestTutorial = manager ? manager->Get(GameMenuUI_Avatar_Tutorial) : nullptr;
    } else {
        tutorialSegment_ = TutorialSegment::SegmentOne;
        _latestTutorial.Reset();
    }
    log_.i(played ? "Play: segment two" : "Play: segment one");
    auto* menu = GameMenu();
    OnEachPageOpened(menu);
}

HomePage::Home::GameMenu::GameMenuUI* TutorialDirector::GameMenu() const {
    auto* home = HomePage::HomePageUI::instance();
    if (!home || !home->homeUI()) return nullptr;
    return dynamic_cast<HomePage::Home::GameMenu::GameMenuUI*>(home->homeUI()->gameMenuUI());
}

namespace {

HomePage::Home::GameMenu::Scroller::MainPanelView* MainPanel(HomePage::Home::GameMenu::GameMenuUI* menu) {
    if (!menu || !menu->gameMenuScrollDataProvider || !menu->gameMenuScrollDataProvider->scroller) return nullptr;
    return menu->gameMenuScrollDataProvider->scroller->GetMainPanelView();
}

}  // namespace

Button* TutorialDirector::MainPanelTableSelectionButton() const {
    auto* panel = MainPanel(GameMenu());
    return panel ? panel->tableSelectionButton : nullptr;
}

bool TutorialDirector::IsLatest(const char* id) const {
    auto* latest = _latestTutorial.Get();
    return latest && latest->id == id;
}

void TutorialDirector::Run(Tutorial* tutorial) {
    _latestTutorial = tutorial;
    if (auto* manager = TutorialManager::instance(); manager && tutorial) manager->Run(tutorial);
}

void TutorialDirector::Run(const char* id) {
    auto* manager = TutorialManager::instance();
    auto* step = manager ? manager->Get(id) : nullptr;
    if (!step) {
        log_.e(std::string("no tutorial step ") + id);
        return;
    }
    Run(step);
}

void TutorialDirector::RunOn(const char* id, Button* button) {
    auto* manager = TutorialManager::instance();
    auto* step = manager ? manager->Get<SimpleTutorial>(id) : nullptr;
    if (!step) {
        log_.e(std::string("no simple tutorial step ") + id);
        return;
    }
    if (!button) {
        log_.e(std::string("no target button for ") + id);
        return;
    }
    step->transparentTargets = {button->gameObject()};
    step->targetButtons = {button};
    step->pointerTarget = button->gameObject();
    step->textboxTarget = button->gameObject();
    Run(step);
}

void TutorialDirector::OnEachPageOpened(Core::Page::Page* page) {
    if (!isPlaying() || !page) return;
    const std::string_view type = page->GetPageName();
    log_.i("OnEachPageOpened " + std::string(type));
    if (type == GameMenuUI::pageName) {
        ProcessGameMenuUI();
    } else if (type == TableSelectionUI::pageName) {
        if (!IsLatest(GameMenuUI_NewGame_Tutorial)) return;
        auto* selection = dynamic_cast<HomePage::ITableSelectionTutorialPage*>(page);
        RunOn(TableSelectionUI_Tutorial, selection ? selection->GetEntryButton() : nullptr);
    } else if (type == GameStatusUI::pageName) {
        if (IsLatest(TableSelectionUI_Tutorial)) Run(GameStatusUI_Play_Tutorial);
        auto* status = dynamic_cast<GameStatusUI*>(page);
        if (!status) return;
        // Made again on each opening: a handler is never subscribed twice.
        if (status->roundListUI)
            answersSubmitted_ = status->roundListUI->onAnswersSubmited.Subscribe(
                [this](RoundListUI* list) { GameStatusUI_OnAnswersSubmited(list); });
        questionClosed_ = status->onQuestionUIClosed.Subscribe(
            [this](HomePage::QuestionViewMode mode) { GameStatusUI_OnQuestionUIClosed(mode); });
        refreshed_ = status->onRefresh.Subscribe([this] { GameStatusUI_OnRefresh(); });
    } else if (type == SelectGameCategoryUI::pageName) {
        if (IsLatest(GameStatusUI_Play_Tutorial)) Run(SelectGameCategoryUI_Tutorials);
    } else if (type == HomePage::PageNames::ShopUI) {
        if (_shopUI.Get()) return;
        auto* shop = dynamic_cast<HomePage::IShopTutorialPage*>(page);
        if (!shop) return;
        shopViewsCreated_ = shop->onViewsCreated().Subscribe([this] { ShopUI_OnViewsCreated(); });
        _shopUI = page;
    }
}

void TutorialDirector::OnEachPageClosed(Core::Page::Page* page) {
    if (!isPlaying() || !page) return;
    const std::string_view type = page->GetPageName();
    log_.i("OnEachPageClosed " + std::string(type));
    if (type == GameStatusUI::pageName || type == ChangeDisplayNameUI::pageName ||
        type == HomePage::PageNames::AvatarShopUI)
        ProcessGameMenuUI();
    if (type != TableSelectionUI::pageName || !isPlaying()) return;
    if (IsLatest(GameStatusUI_BackToGameMenuUI_Tutorial)) {
        RunOn(GameMenuUI_SecondNewGame_Tutorial, MainPanelTableSelectionButton());
    } else if (IsLatest(GameMenuUI_SecondNewGame_Tutorial)) {
        auto* panel = MainPanel(GameMenu());
        auto* avatar = panel && panel->userInfoView ? panel->userInfoView->avatarViewButton : nullptr;
        RunOn(GameMenuUI_Avatar_Tutorial, avatar);
    }
}

void TutorialDirector::ProcessGameMenuUI() {
    if (!isPlaying()) return;
    if (!_latestTutorial.Get()) {
        RunOn(GameMenuUI_NewGame_Tutorial, MainPanelTableSelectionButton());
    } else if (IsLatest(GameStatusUI_BackToGameMenuUI_Tutorial)) {
        Run(GameStatusUI_BackToGameMenuUI_Tutorial);
    } else if (IsLatest(GameMenuUI_Avatar_Tutorial)) {
        Run(GameMenuUI_NavigateToShop_Tutorial);
    }
}

void TutorialDirector::GameStatusUI_OnAnswersSubmited(RoundListUI* roundListUI) {
    if (!isPlaying()) return;
    log_.i("GameStatusUI_OnAnswersSubmited");
    if (!IsLatest(SelectGameCategoryUI_Tutorials)) return;
    const auto indicators = AnswerIndicators(roundListUI);
    if (indicators.empty()) {
        log_.i("answerIndicators is null");
        return;
    }
    auto* manager = TutorialManager::instance();
    auto* step = manager ? manager->Get<SimpleTutorial>(GameStatusUI_ViewAnswers_Tutorial) : nullptr;
    if (!step) {
        log_.e(std::string("no simple tutorial step ") + GameStatusUI_ViewAnswers_Tutorial);
        return;
    }
    const auto targets = TargetsOf(indicators);
    step->transparentTargets.assign(targets.icons.begin(), targets.icons.end());
    step->targetButtons.assign(targets.buttons.begin(), targets.buttons.end());
    step->pointerTarget = targets.pointer;
    Run(step);
}

void TutorialDirector::GameStatusUI_OnRefresh() {
    if (!isPlaying()) return;
    log_.i("GameStatusUI_OnRefresh");
    auto* latest = _latestTutorial.Get();
    if (IsLatest(GameStatusUI_ViewAnswers_Tutorial) && latest->status() == Core::Tutorials::TutorialStatus::Running) {
        auto* menu = GameMenu();
        auto* status = menu ? menu->links().gameStatusPage.Get() : nullptr;
        const auto indicators = AnswerIndicators(status ? status->roundListUI : nullptr);
        auto* step = dynamic_cast<SimpleTutorial*>(latest);
        if (indicators.empty() || !step) {
            log_.i("answerIndicators is null");
        } else {
            const auto targets = TargetsOf(indicators);
            step->ChangeTransparentTargets(targets.icons);
            step->ChangeTargetButtons(targets.buttons);
            step->ChangePointerTarget(targets.pointer);
        }
    }
    log_.i("GameStatusUI_OnRefresh2");
}

void TutorialDirector::GameStatusUI_OnQuestionUIClosed(HomePage::QuestionViewMode viewMode) {
    if (!isPlaying()) return;
    log_.i("GameStatusUI_OnQuestionUIClosed");
    if (viewMode == HomePage::QuestionViewMode::View && IsLatest(GameStatusUI_ViewAnswers_Tutorial))
        Run(GameStatusUI_BackToGameMenuUI_Tutorial);
}

void TutorialDirector::ShopUI_OnViewsCreated() {
    if (!isPlaying()) return;
    if (!IsLatest(GameMenuUI_NavigateToShop_Tutorial)) return;
    auto* shop = dynamic_cast<HomePage::IShopTutorialPage*>(_shopUI.Get());
    RunOn(ShopUI_Purchase_Tutorial, shop ? shop->GetTutorialFreeProductView() : nullptr);
}

void TutorialDirector::OnTutorialCompleted(Tutorial* tutorial) {
    if (!isPlaying() || !tutorial) return;
    log_.i("OnTutorialCompleted " + tutorial->id);
    if (tutorial->id == ShopUI_Purchase_Tutorial) {
        Run(ShopUI_NavigateToGameMenuUI_Tutorial);
    } else if (tutorial->id == ShopUI_NavigateToGameMenuUI_Tutorial) {
        Run(GameMenuUI_FAQ_Tutorial);
    } else if (tutorial->id == GameMenuUI_FAQ_Tutorial) {
        tutorialSegment_ = TutorialSegment::None;
    }
}

}  // namespace Palquin::Presentation::Tutorials
