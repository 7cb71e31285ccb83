// The first-run tutorial chain in the home scene, against the local world: the
// two account flags choose where it starts, page, match and shop events move
// it on step by step, and during it neither the back key nor the header's
// shop shortcut has any effect. Virtual time; the real game list and match page.

#include "HomeSceneFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "Core/Tutorials/SimpleTutorial.h"
#include "Core/Tutorials/TutorialManager.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/AvatarShopUI/AvatarShopUI.h"
#include "Presentation/HomePage/Shops/ShopUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/TurnStates/TurnState.h"
#include "Presentation/Theme/Theme.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/Tutorials/TutorialDirector.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"

namespace Palquin::Testing::TutorialPages {

// Stand-ins named as the real pages, since the director goes by a page's exact type.
class TableSelectionUI : public Core::Page::Page, public Presentation::HomePage::ITableSelectionTutorialPage {
public:
    PALQUIN_PAGE_NAME(TableSelectionUI)
    Platform::UI::Button* entry = nullptr;
    Platform::UI::Button* GetEntryButton() override { return entry; }
};

class SelectGameCategoryUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(SelectGameCategoryUI)
};


}  // namespace Palquin::Testing::TutorialPages

namespace {

using namespace Palquin;
using Core::Tutorials::SimpleTutorial;
using Core::Tutorials::TutorialManager;
using Core::Tutorials::TutorialStatus;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
using Presentation::HomePage::HomePageUI;
using Presentation::HomePage::QuestionViewMode;
using Presentation::Tutorials::TutorialDirector;
using Presentation::Tutorials::TutorialSegment;
namespace Pages = Testing::TutorialPages;

class FirstRunTutorialTest : public Testing::HomeSceneFixture {
protected:
    // Signs in with the two flags as given and waits until the real game list shows.
    void Enter(bool firstGamePlayed, bool tutorialCompleted) {
        SignInAndLoad();
        auto* account = Resolve<Services::IAccountService>().data();
        ASSERT_NE(account, nullptr);
        account->isFirstGamePlayed = firstGamePlayed;
        account->isTutorialCompleted = tutorialCompleted;
        EnterHome(/*standInGameList=*/false);
        ASSERT_TRUE(RunUntilDelivered([&] { return MainPanel() != nullptr; })) << "the game list never showed";
        RunFor(1.0);  // the director plays, the first dim fades in
        director = TutorialDirector::instance();
        ASSERT_NE(director, nullptr);
    }

    Presentation::HomePage::Home::GameMenu::GameMenuUI* Menu() {
        return dynamic_cast<Presentation::HomePage::Home::GameMenu::GameMenuUI*>(home().homeUI()->gameMenuUI());
    }
    Presentation::HomePage::Home::GameMenu::Scroller::MainPanelView* MainPanel() {
        auto* menu = scene.homePage ? Menu() : nullptr;
        return menu ? menu->gameMenuScrollDataProvider->scroller->GetMainPanelView() : nullptr;
    }
    Presentation::HomePage::Home::GameStatus::GameStatusUI* Status() { return Menu()->links().gameStatusPage.Get(); }

    SimpleTutorial* Step(const char* id) { return TutorialManager::instance()->Get<SimpleTutorial>(id); }
    std::string Latest() { return director->latestTutorial() ? director->latestTutorial()->id : "none"; }
    bool Running(const char* id) { return Step(id)->status() == TutorialStatus::Running; }

    // A stand-in page, opened on `parent`.
    template <class P>
    P* OpenPage(const std::string& name, Core::Page::IPage* parent, GameObject* tab = nullptr) {
        auto* page = MakePage<P>(name, tab);
        page->Open(parent);
        return page;
    }
    // On the home tab unless another tab page is named.
    template <class P>
    P* MakePage(const std::string& name, GameObject* tab = nullptr) {
        return GameObject::Create(name, tab ? tab : home().homeUI()->gameObject())->AddComponent<P>();
    }
    // Step 1 by its button: the button offers the turn-length popup, which the
    // player leaves here (the stand-in table selection follows).
    void PressNewGame(const char* step = TutorialDirector::GameMenuUI_NewGame_Tutorial) {
        PressTarget(step);
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        ASSERT_NE(dialogs->top(), nullptr) << "the new-game button offers the turn-length popup above the dim";
        dialogs->top()->Close();
        RunFor(1.0);
        ASSERT_EQ(dialogs->top(), nullptr);
    }
    // The table selection stand-in with its entry button, opened on the game list.
    Pages::TableSelectionUI* OpenTables() {
        auto* tables = MakePage<Pages::TableSelectionUI>("Tables");
        tables->entry = AddButton(tables, "Enter");
        tables->Open(Menu());
        RunFor(1.0);
        return tables;
    }
    // Completes the running step without its target (a button of a page not shown here).
    void CompleteStep(const char* id) {
        ASSERT_TRUE(Running(id)) << id;
        Step(id)->Complete();
        RunFrames(1);
        EXPECT_EQ(Step(id)->status(), TutorialStatus::Completed) << id;
    }
    Platform::UI::Button* AddButton(Core::Page::Page* page, const std::string& name) {
        return Presentation::Theme::MakeButton(name, page->gameObject(), name);
    }

    // Completes the running step by its (lifted) target.
    void PressTarget(const char* id) {
        auto* step = Step(id);
        ASSERT_EQ(step->status(), TutorialStatus::Running) << id;
        ASSERT_FALSE(step->targetButtons.empty()) << id;
        ASSERT_EQ(UiDriver::Press(step->targetButtons.front().Get()), UiDriver::PressResult::Pressed) << id;
        RunFrames(2);
        EXPECT_EQ(step->status(), TutorialStatus::Completed) << id;
    }

    // The player's circles of the first round on the match page.
    void DrawFirstRound(int answers) {
        auto* rows = Status()->roundListUI->roundListView;
        rows->RemoveAllRounds();
        rows->AddInactiveItem();
        using Presentation::HomePage::Home::GameStatus::RoundListViews::TurnStates::AnswerResultTurnState;
        rows->UpdateItemAt(0, std::make_shared<AnswerResultTurnState>(true, std::vector<bool>(answers, true), nullptr),
                           nullptr, std::nullopt);
    }

    TutorialDirector* director = nullptr;
};

TEST_F(FirstRunTutorialTest, BothFlagsSetPlayNoChainAndTheShellWorks) {
    Enter(true, true);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(Latest(), "none");
    EXPECT_FALSE(home().isTutorialPlaying());
    home().header()->coinsButton->onAddClick.Raise();
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), HomePageUI::shopTabIndex) << "the shop shortcut works";
}

TEST_F(FirstRunTutorialTest, APlayedPlayerStartsAtTheShopStepAtOnce) {
    Enter(true, false);
    EXPECT_EQ(director->tutorialSegment(), TutorialSegment::SegmentTwo);
    EXPECT_EQ(Latest(), TutorialDirector::GameMenuUI_NavigateToShop_Tutorial);
    EXPECT_TRUE(Running(TutorialDirector::GameMenuUI_NavigateToShop_Tutorial));
    EXPECT_EQ(Step(TutorialDirector::GameMenuUI_NavigateToShop_Tutorial)->targetButtons.front().Get(),
              home().bottomNavigation()->buttons[HomePageUI::shopTabIndex]->GetComponent<Platform::UI::Button>());
}

// The whole chain from the first step to the last, with the shell's inert keys.
TEST_F(FirstRunTutorialTest, TheChainAdvancesOnPageEventsToItsEnd) {
    Enter(false, false);
    ASSERT_EQ(director->tutorialSegment(), TutorialSegment::SegmentOne);
    ASSERT_TRUE(home().isTutorialPlaying());

    // 1: the main panel's table-selection button, lifted above the dim.
    auto* step1 = Step(TutorialDirector::GameMenuUI_NewGame_Tutorial);
    ASSERT_TRUE(Running(TutorialDirector::GameMenuUI_NewGame_Tutorial));
    EXPECT_EQ(step1->targetButtons.front().Get(), MainPanel()->tableSelectionButton);
    EXPECT_EQ(UiDriver::Press(MainPanel()->newsButton), UiDriver::PressResult::Covered) << "the rest is dimmed";

    // Back key and shop shortcut are inert while it plays.
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_EQ(Core::Dialogs::DialogBoxManager::current()->top(), nullptr) << "no leave question";
    home().header()->coinsButton->onAddClick.Raise();
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), HomePageUI::homeTabIndex);

    // 2: the table selection page opens; its entry button.
    PressNewGame();
    auto* tables = OpenTables();
    ASSERT_TRUE(Running(TutorialDirector::TableSelectionUI_Tutorial));
    EXPECT_EQ(Step(TutorialDirector::TableSelectionUI_Tutorial)->targetButtons.front().Get(), tables->entry);
    PressTarget(TutorialDirector::TableSelectionUI_Tutorial);

    // 3: the match page opens; 4: the category choice opens.
    Status()->Open(tables);
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameStatusUI_Play_Tutorial));
    PressTarget(TutorialDirector::GameStatusUI_Play_Tutorial);
    auto* categories = OpenPage<Pages::SelectGameCategoryUI>("Categories", Status());
    RunFor(1.0);
    CompleteStep(TutorialDirector::SelectGameCategoryUI_Tutorials);
    categories->Close();
    RunFrames(2);

    // 5: answers submitted. Without circles nothing starts and the next submission tries again.
    auto* roundList = Status()->roundListUI;
    roundList->roundListView->RemoveAllRounds();
    roundList->onAnswersSubmited.Raise(roundList);
    EXPECT_EQ(Latest(), TutorialDirector::SelectGameCategoryUI_Tutorials);
    DrawFirstRound(3);
    roundList->onAnswersSubmited.Raise(roundList);
    RunFor(1.0);
    auto* step5 = Step(TutorialDirector::GameStatusUI_ViewAnswers_Tutorial);
    ASSERT_TRUE(Running(TutorialDirector::GameStatusUI_ViewAnswers_Tutorial));
    auto circles = roundList->roundListView->GetAnswerResultIndicatorsForCurrentPlayer();
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(step5->targetButtons.size(), 3u);
    EXPECT_EQ(step5->pointerTarget.Get(), circles[1]->gameObject()) << "the pointer on the second circle";

    // A refresh rebuilds the rows: the running step follows the new circles.
    DrawFirstRound(3);
    Status()->onRefresh.Raise();
    circles = roundList->roundListView->GetAnswerResultIndicatorsForCurrentPlayer();
    EXPECT_EQ(step5->pointerTarget.Get(), circles[1]->gameObject());
    EXPECT_EQ(step5->targetButtons.front().Get(), circles[0]->button());
    RunFor(0.5);  // the old rows go, the new circles are lifted

    // The question page closed in Answer mode starts nothing; in View mode step 6, heard
    // only once the page's caller has shown the match page again.
    PressTarget(TutorialDirector::GameStatusUI_ViewAnswers_Tutorial);
    auto question = std::make_shared<Domain::Games::Questions::Question>();
    question->question = "کدام؟";
    question->choiceA = "یک";
    question->choiceB = "دو";
    question->choiceC = "سه";
    question->choiceD = "چهار";
    const Domain::Enums::Category category{1, "تاریخ", "history"};
    auto* questionUI = Status()->questionUI;
    Status()->ShowQuestionUI(question, std::make_shared<Presentation::MiniGames::Answer>(), category,
                             Presentation::MiniGames::QuestionViewMode::Answer, {}, [&](bool) { Status()->Show(); });
    ASSERT_TRUE(questionUI->isOpen());
    questionUI->ForceClose();
    RunFrames(2);
    EXPECT_EQ(Latest(), TutorialDirector::GameStatusUI_ViewAnswers_Tutorial);
    bool shownBeforeHeard = false;
    Platform::Engine::Subscription heard = Status()->onQuestionUIClosed.Subscribe([&](QuestionViewMode) {
        shownBeforeHeard = Status()->gameObject()->GetComponent<Platform::UI::CanvasGroup>()->alpha == 1;
    });
    Status()->ShowQuestionUI(question, std::make_shared<Presentation::MiniGames::Answer>(), category,
                             Presentation::MiniGames::QuestionViewMode::View, {}, [&](bool) { Status()->Show(); });
    ASSERT_TRUE(questionUI->isOpen());
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_FALSE(questionUI->isOpen());
    EXPECT_TRUE(shownBeforeHeard) << "the caller's continuation runs before the close is heard";
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameStatusUI_BackToGameMenuUI_Tutorial));
    EXPECT_EQ(Step(TutorialDirector::GameStatusUI_BackToGameMenuUI_Tutorial)->targetButtons.front().Get(),
              home().header()->backButton);

    // 6 again when the match page closes (the header's back works while the key does not):
    // the page closes inside the press, so the step is run again before it hears the press.
    ASSERT_EQ(UiDriver::Press(home().header()->backButton), UiDriver::PressResult::Pressed);
    RunFrames(1);
    EXPECT_FALSE(Status()->isOpen());
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameStatusUI_BackToGameMenuUI_Tutorial)) << "led back once more";

    // 7 when the table selection closes; opening it again starts nothing; closing it starts 8.
    PressTarget(TutorialDirector::GameStatusUI_BackToGameMenuUI_Tutorial);
    EXPECT_FALSE(tables->isOpen());
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameMenuUI_SecondNewGame_Tutorial));
    EXPECT_EQ(Step(TutorialDirector::GameMenuUI_SecondNewGame_Tutorial)->targetButtons.front().Get(),
              MainPanel()->tableSelectionButton);
    PressNewGame(TutorialDirector::GameMenuUI_SecondNewGame_Tutorial);
    tables->Open(Menu());
    RunFor(1.0);
    EXPECT_EQ(Latest(), TutorialDirector::GameMenuUI_SecondNewGame_Tutorial);
    tables->Close();
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameMenuUI_Avatar_Tutorial));
    EXPECT_EQ(Step(TutorialDirector::GameMenuUI_Avatar_Tutorial)->targetButtons.front().Get(),
              MainPanel()->userInfoView->avatarViewButton);

    // 9 when the avatar shop closes.
    PressTarget(TutorialDirector::GameMenuUI_Avatar_Tutorial);
    // The avatar on the menu opens the real avatar shop; closing it moves the chain on.
    auto* avatars = home().homeUI()->gameObject()->GetComponentInChildren<Presentation::HomePage::Home::AvatarShop::AvatarShopUI>();
    ASSERT_NE(avatars, nullptr);
    ASSERT_TRUE(avatars->isOpen());
    avatars->Close();
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameMenuUI_NavigateToShop_Tutorial));
    PressTarget(TutorialDirector::GameMenuUI_NavigateToShop_Tutorial);

    // 10 once the shop tab's list is built (the tab opens the real shop page), on its free pack.
    const int coins = Resolve<Services::IAccountService>().data()->coins();
    ASSERT_TRUE(RunUntilDelivered([&] { return Running(TutorialDirector::ShopUI_Purchase_Tutorial); }));
    auto* shop = dynamic_cast<Presentation::HomePage::Shops::ShopUI*>(
        home().pageNavigation()->pages[Presentation::HomePage::HomePageUI::shopTabIndex]
            ->GetComponentInChildren<Presentation::HomePage::Shops::ShopUI>());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->GetTutorialFreeProductView(), nullptr) << "the free pack is on screen";
    EXPECT_EQ(Step(TutorialDirector::ShopUI_Purchase_Tutorial)->targetButtons.front().Get(),
              shop->GetTutorialFreeProductView());
    RunFor(1.0);  // the step lets touches through once it has shown
    PressTarget(TutorialDirector::ShopUI_Purchase_Tutorial);
    // The free pack completes the tutorial on the server and credits its coins once.
    const int reward = Resolve<Services::IStartupService>().gameData()->settings.completingTutorialCoinsReward;
    ASSERT_TRUE(RunUntilDelivered([&] { return Resolve<Services::IAccountService>().data()->coins() == coins + reward; }));
    EXPECT_EQ(world->server().RequestsTo("/api/v2/Accounts/CompleteTutorial").size(), 1u);
    EXPECT_EQ(shop->scrollDataProvider->freeTutorialFreeProductItemModel, nullptr) << "the free pack is gone";
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::ShopUI_NavigateToGameMenuUI_Tutorial));
    PressTarget(TutorialDirector::ShopUI_NavigateToGameMenuUI_Tutorial);
    RunFor(1.0);
    ASSERT_TRUE(Running(TutorialDirector::GameMenuUI_FAQ_Tutorial));
    EXPECT_TRUE(home().isTutorialPlaying());
    PressTarget(TutorialDirector::GameMenuUI_FAQ_Tutorial);
    EXPECT_FALSE(director->isPlaying()) << "the chain is over";
    EXPECT_FALSE(home().isTutorialPlaying());

    // Afterwards the back key works again.
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_NE(Core::Dialogs::DialogBoxManager::current()->top(), nullptr);
}

TEST_F(FirstRunTutorialTest, ARefreshWhileTheAnswersStepIsNotRunningChangesNothing) {
    Enter(false, false);
    PressNewGame();
    auto* tables = OpenTables();
    PressTarget(TutorialDirector::TableSelectionUI_Tutorial);
    Status()->Open(tables);
    RunFor(1.0);
    PressTarget(TutorialDirector::GameStatusUI_Play_Tutorial);
    OpenPage<Pages::SelectGameCategoryUI>("Categories", Status());
    RunFor(1.0);
    CompleteStep(TutorialDirector::SelectGameCategoryUI_Tutorials);
    DrawFirstRound(2);
    auto* roundList = Status()->roundListUI;
    roundList->onAnswersSubmited.Raise(roundList);
    RunFor(1.0);
    auto* step5 = Step(TutorialDirector::GameStatusUI_ViewAnswers_Tutorial);
    PressTarget(TutorialDirector::GameStatusUI_ViewAnswers_Tutorial);
    auto* before = step5->pointerTarget.Get();
    DrawFirstRound(2);
    Status()->onRefresh.Raise();
    EXPECT_EQ(step5->pointerTarget.Get(), before) << "a completed step keeps its targets";
    // A completion of a step the director does not chain on starts nothing.
    EXPECT_EQ(Latest(), TutorialDirector::GameStatusUI_ViewAnswers_Tutorial);
}

}  // namespace
