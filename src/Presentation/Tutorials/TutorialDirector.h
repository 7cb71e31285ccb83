#pragma once

// The first-run tutorial chain of the home scene: a new player is led through
// a first match, the avatar and the shop. The director decides which step of
// the scene's tutorial kit runs when: it watches every page that opens or
// closes, the match page's submitted answers, closed question page and
// refresh, the shop list being built and the completion of steps, and runs
// the next step by its id, handing it the live buttons it must point at.
//
//   director->InjectServices(tutorialService);
//   director->Play();            // once the home page and its game list exist
//   // ... the player taps through; each page event may start the next step
//   if (TutorialDirector::instance() && TutorialDirector::instance()->isPlaying()) { /* back key inert */ }
//
// Whether a chain runs, and from where, follows from the account's two flags
// (first game played, tutorial completed); the director stores nothing. Pages
// are told apart by their exact type name; the table selection and shop pages
// offer what the chain needs through the two small interfaces below. Every id
// of the chain must name a step of the scene's `TutorialManager`, and the
// steps the director configures must be `SimpleTutorial` steps; a missing one
// is logged and skipped. Main thread only.

#include <cstdint>
#include <string>

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Tutorials/Tutorial.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Presentation/HomePage/HomePageParts.h"
#include "Presentation/HomePage/TutorialPages.h"

namespace Palquin::Core::Page {
class Page;
}
namespace Palquin::Core::Tutorials {
class SimpleTutorial;
}
namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Presentation::HomePage::Home::GameMenu {
class GameMenuUI;
}
namespace Palquin::Presentation::HomePage::Home::GameStatus {
class GameStatusUI;
class RoundListUI;
}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
namespace Palquin::Services {
class ITutorialService;
}

namespace Palquin::Presentation::Tutorials {

enum class TutorialSegment : std::int32_t { None = 0, SegmentOne = 1, SegmentTwo = 2 };

class TutorialDirector : public Platform::Engine::Component {
public:
    static constexpr const char* GameMenuUI_NewGame_Tutorial = "GameMenuUI_NewGame_Tutorial";
    static constexpr const char* TableSelectionUI_Tutorial = "TableSelectionUI_Tutorial";
    static constexpr const char* GameStatusUI_Play_Tutorial = "GameStatusUI_Play_Tutorial";
    static constexpr const char* SelectGameCategoryUI_Tutorials = "SelectGameCategoryUI_Tutorials";
    static constexpr const char* GameStatusUI_ViewAnswers_Tutorial = "GameStatusUI_ViewAnswers_Tutorial";
    static constexpr const char* GameStatusUI_BackToGameMenuUI_Tutorial = "GameStatusUI_BackToGameMenuUI_Tutorial";
    static constexpr const char* GameMenuUI_SecondNewGame_Tutorial = "GameMenuUI_SecondNewGame_Tutorial";
    static constexpr const char* GameMenuUI_Avatar_Tutorial = "GameMenuUI_Avatar_Tutorial";
    static constexpr const char* GameMenuUI_NavigateToShop_Tutorial = "GameMenuUI_NavigateToShop_Tutorial";
    static constexpr const char* ShopUI_Purchase_Tutorial = "ShopUI_Purchase_Tutorial";
    static constexpr const char* ShopUI_NavigateToGameMenuUI_Tutorial = "ShopUI_NavigateToGameMenuUI_Tutorial";
    static constexpr const char* GameMenuUI_FAQ_Tutorial = "GameMenuUI_FAQ_Tutorial";

    // While the app runs inside the development editor, Play does nothing.
    bool _isDisabledInEditor = true;

    static TutorialDirector* instance() { return instance_.Get(); }
    TutorialSegment tutorialSegment() const { return tutorialSegment_; }
    bool isPlaying() const { return tutorialSegment_ != TutorialSegment::None; }
    // Last step executed (when segment two begins, the one found by lookup); can be null.
    Core::Tutorials::Tutorial* latestTutorial() const { return _latestTutorial.Get(); }

    void InjectServices(Services::ITutorialService& tutorialService) { _tutorialService = &tutorialService; }

    // Decides the segment from the account's flags and starts the chain.
    void Play();
    // Ends the chain.
    void OnDirectorCompleted() { tutorialSegment_ = TutorialSegment::None; }

    void OnEachPageOpened(Core::Page::Page* page);
    void OnEachPageClosed(Core::Page::Page* page);
    void OnTutorialCompleted(Core::Tutorials::Tutorial* tutorial);
    void GameStatusUI_OnAnswersSubmited(HomePage::Home::GameStatus::RoundListUI* roundListUI);
    void GameStatusUI_OnQuestionUIClosed(HomePage::QuestionViewMode viewMode);
    void GameStatusUI_OnRefresh();
    void ShopUI_OnViewsCreated();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ProcessGameMenuUI();
    bool IsLatest(const char* id) const;
    // Runs the step by id; it becomes the latest whether or not it started.
    void Run(const char* id);
    // The step as a SimpleTutorial pointed at `button`, then run.
    void RunOn(const char* id, Platform::UI::Button* button);
    void Run(Core::Tutorials::Tutorial* tutorial);
    HomePage::Home::GameMenu::GameMenuUI* GameMenu() const;
    Platform::UI::Button* MainPanelTableSelectionButton() const;

    Platform::Engine::Weak<Core::Tutorials::Tutorial> _latestTutorial;
    Platform::Engine::Weak<Core::Page::Page> _shopUI;
    Services::ITutorialService* _tutorialService = nullptr;
    TutorialSegment tutorialSegment_ = TutorialSegment::None;

    Platform::Engine::Subscription pageOpened_, pageClosed_, tutorialCompleted_;
    Platform::Engine::Subscription answersSubmitted_, questionClosed_, refreshed_, shopViewsCreated_;
    Core::Logs::LoggerWrapper log_{"TutorialDirector", false};

    static Platform::Engine::Weak<TutorialDirector> instance_;
};

}  // namespace Palquin::Presentation::Tutorials
