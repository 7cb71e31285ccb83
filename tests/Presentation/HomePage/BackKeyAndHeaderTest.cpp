// The back key's order (dialog, page above the game list, the leave question),
// the header's buttons per page and its redraws from the account data, in the
// home scene against the local world.

#include "HomeSceneFixture.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/BottomNavigationStateUpdater.h"
#include "Presentation/HomePage/HeaderStateUpdater.h"
#include "Services/IAccountService.h"
#include "Services/ILevelService.h"

using namespace Palquin;
using Palquin::Platform::UI::UiDriver;
using Presentation::HomePage::HomePageUI;
using Presentation::HomePage::Header::HeaderButtonVisibility;

namespace {

// Starts each test at the game list of the home tab, where the page stack is two deep; a page
// opened on top makes it three. The back key tests and the header tests share this start, since
// both depend on that stack.
class BackKeyTest : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(1.0);
    }
    int homeDepth() { return home().homeUI()->stack()->depth(); }
    // Copies the current links, replaces just the tutorial query and links the copy, so the other
    // links stay as the fixture set them. An empty function takes the query away again.
    void SetTutorialPlaying(Presentation::HomePage::TutorialPlaying playing) {
        auto links = home().links();
        links.tutorialPlaying = std::move(playing);
        home().Link(std::move(links));
    }
};

// Puts a dialog over an open page, so a single key press has two things it could close; the page
// must survive.
TEST_F(BackKeyTest, WithADialogOpenOnlyTheDialogCloses) {
    auto* page = OpenOnHomeTab<Testing::HomePages::SomePage>("Child");
    auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>();
    box->Open("عنوان", "متن", Core::Dialogs::WarningMessageBox::BTN_OK_CANCEL);
    RunFrame();
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_EQ(Core::Dialogs::DialogBoxManager::current()->top(), nullptr);
    EXPECT_TRUE(page->isOpen());
    // Comparing the whole list shows that exactly one back sound was played and nothing else.
    EXPECT_EQ(sounds, std::vector<std::string>{"AudioBack"});
}

TEST_F(BackKeyTest, WithAPageAboveTheGameListThatPageCloses) {
    auto* page = OpenOnHomeTab<Testing::HomePages::SomePage>("Child");
    // Confirms the starting depth: the two levels of the game list plus the child. Without it, the
    // drop to 2 below would not prove that one page was closed.
    ASSERT_EQ(homeDepth(), 3);
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_FALSE(page->isOpen());
    EXPECT_EQ(homeDepth(), 2);
    EXPECT_TRUE(gameMenu->isOpen());
    EXPECT_EQ(sounds, std::vector<std::string>{"AudioBack"});
}

// Presses the key twice, answering No and then Yes, to show that refusing once neither quits nor
// stops the question from coming up again.
TEST_F(BackKeyTest, AtTheGameListItAsksBeforeLeavingAndNoKeepsTheApp) {
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_EQ(TopDialogMessage(), HomePageUI::leaveQuestion);
    // Raising the question plays no back sound, unlike closing a dialog or a page.
    EXPECT_TRUE(sounds.empty());
    ASSERT_EQ(PressOnTopDialog("No"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_FALSE(Platform::Engine::Application::quitRequested());
    EXPECT_TRUE(home().isOpen());

    UiDriver::PressBack();
    RunFrames(2);
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    // The answer only raises a quit request, which the test can read while the scene goes on
    // running.
    EXPECT_TRUE(Platform::Engine::Application::quitRequested());
}

// Checks both things the key could have done: the child page stays open, and no leave question or
// other dialog appears.
TEST_F(BackKeyTest, WhileATutorialPlaysTheKeyDoesNothing) {
    auto* page = OpenOnHomeTab<Testing::HomePages::SomePage>("Child");
    SetTutorialPlaying([] { return true; });
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_TRUE(page->isOpen());
    EXPECT_EQ(Core::Dialogs::DialogBoxManager::current()->top(), nullptr);
}

TEST_F(BackKeyTest, TheHeadersBackButtonDoesWhatTheKeyDoes) {
    auto* page = OpenOnHomeTab<Testing::HomePages::SomePage>("Child");
    // Gives the header time to come into view over the new page before its button is pressed.
    RunFor(1.0);
    ASSERT_EQ(UiDriver::Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_FALSE(page->isOpen());
}

// Header state per page, through the scene: the game list's stand-in, the
// match status page, and a page of no listed kind three pages up.
using HeaderTest = BackKeyTest;

TEST_F(HeaderTest, TheHeaderFollowsTheTopPageOfTheHomeTab) {
    auto* header = home().header();
    // A button that cannot be found counts as not shown, so a false result covers both a missing
    // object and an inactive one.
    auto shown = [&](const char* button) {
        auto* o = UiDriver::Find(std::string("HomeCanvas/Header/") + button);
        return o && o->activeInHierarchy();
    };
    EXPECT_FALSE(header->isVisible()) << "no header over the game list";

    OpenOnHomeTab<Testing::HomePages::GameStatusStandIn>("Status");
    RunFor(1.0);
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(shown("Back"));
    EXPECT_TRUE(shown("Help"));
    EXPECT_FALSE(shown("Coins"));
    EXPECT_FALSE(home().bottomNavigation()->isVisible()) << "no bar above the game list";

    // A fourth page of no listed kind swaps the set: coins and experience come in and help goes
    // out, so the header must be recomputed on each change of the top page and not only when it
    // first appears.
    OpenOnHomeTab<Testing::HomePages::SomePage>("Other");
    RunFor(1.0);
    EXPECT_TRUE(shown("Back"));
    EXPECT_TRUE(shown("Coins"));
    EXPECT_TRUE(shown("XP"));
    EXPECT_FALSE(shown("Help"));

    UiDriver::PressBack();
    UiDriver::PressBack();
    RunFor(1.0);
    UiDriver::PressBack();
    RunFor(1.0);
    // Back at the game list the two swap places: the header is gone and the bottom bar, hidden
    // while pages were above, is there again.
    EXPECT_FALSE(header->isVisible());
    EXPECT_TRUE(home().bottomNavigation()->isVisible());
}

TEST_F(HeaderTest, CoinsAndExperienceRedrawAtOnceAndFollowANewAccountObject) {
    auto* account = Resolve<Services::IAccountService>().data();
    ASSERT_NE(account, nullptr);
    // No frame is run between the setter and the read, so the text must be redrawn within the
    // setter's own notification.
    account->coins(80);
    EXPECT_EQ(UiDriver::ReadText("HomeCanvas/Header/Coins/Amount/Value"), "80");

    const auto capacity = Resolve<Services::ILevelService>().GetExperienceCapacity(account->level());
    ASSERT_GT(capacity, 0);
    // Half the capacity should fill half the bar. The tolerance allows for a halving that rounds
    // down: a capacity of 101 gives 50, and 50 / 101 is about 0.495.
    account->experience(capacity / 2);
    EXPECT_NEAR(home().header()->xpButton->amount(), 0.5f, 0.01f);

    // A new game data snapshot brings a new account object: the header follows it.
    bool loaded = false;
    runner.Start(Resolve<Services::IStartupService>().GetGameData([&](const auto&) { loaded = true; }));
    ASSERT_TRUE(RunUntilDelivered([&] { return loaded; }));
    auto* fresh = Resolve<Services::IAccountService>().data();
    // Without a different object the last check would prove nothing, as a header still bound to
    // the old account would pass it as well.
    ASSERT_NE(fresh, account);
    // Set on the new object only, again with no frame before the read, so the header must already
    // have moved its subscription over.
    fresh->coins(1234);
    EXPECT_EQ(UiDriver::ReadText("HomeCanvas/Header/Coins/Amount/Value"), "1234");
}

TEST_F(HeaderTest, ShowingTwicePlaysTheMotionOnce) {
    auto* header = home().header();
    OpenOnHomeTab<Testing::HomePages::SomePage>("Other");
    RunFor(1.0);
    ASSERT_TRUE(header->isVisible());
    // The fade has to be finished before the second call; otherwise a restarted fade and the first
    // one still running would look the same.
    ASSERT_FLOAT_EQ(header->canvasGroup->alpha, 1.0f);
    header->SetVisibility(true);
    // One frame is enough to tell: a fade started anew would have the alpha below 1 at this point,
    // while waiting longer would let it finish and hide the restart.
    RunFrame();
    EXPECT_FLOAT_EQ(header->canvasGroup->alpha, 1.0f) << "a second show must not restart the fade";
    EXPECT_TRUE(header->canvasGroup->blocksRaycasts);
}

// Goes through the amount itself; the separate add button is pressed in the tutorial test.
TEST_F(HeaderTest, TheCoinsButtonOpensTheShopTab) {
    OpenOnHomeTab<Testing::HomePages::SomePage>("Other");
    RunFor(1.0);
    ASSERT_EQ(UiDriver::Press("HomeCanvas/Header/Coins/Amount"), UiDriver::PressResult::Pressed);
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), HomePageUI::shopTabIndex);
}

TEST_F(HeaderTest, AShopRequestWhileATutorialPlaysDoesNothing) {
    OpenOnHomeTab<Testing::HomePages::SomePage>("Other");
    RunFor(1.0);
    SetTutorialPlaying([] { return true; });
    // The press itself still succeeds, since the button is live; it is the shop request behind it
    // that is dropped.
    ASSERT_EQ(UiDriver::Press("HomeCanvas/Header/Coins/Add"), UiDriver::PressResult::Pressed);
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), HomePageUI::homeTabIndex);
    // With the query removed, the same press on the same page opens the shop, so the tutorial was
    // the one thing holding it back.
    SetTutorialPlaying({});
    ASSERT_EQ(UiDriver::Press("HomeCanvas/Header/Coins/Add"), UiDriver::PressResult::Pressed);
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), HomePageUI::shopTabIndex);
}

// The whole table, as a pure rule.
TEST(HeaderStateUpdater, DecidesFromTheRootAndTopPage) {
    using Presentation::HomePage::QuestionViewMode;
    using Presentation::HomePage::HeaderDecision;
    using Presentation::HomePage::HeaderStateUpdater;
    using A = HeaderDecision::Action;
    using V = HeaderButtonVisibility;
    // Inputs are the root page's name, the top page's name and the stack depth, plus the question
    // mode, which is set only for some QuestionUI rows.
    struct Case {
        const char* root;
        const char* top;
        int depth;
        std::optional<QuestionViewMode> mode;
        HeaderDecision expected;
    };
    // The root is weighed along with the top page: SomePage shows a header under HomeUI but none
    // under GroupContainerUI. Under HomeUI depth matters too: at depth 2 SomePage gets the set
    // without back, at depth 3 the set without help. A QuestionUI with no mode is treated like one
    // being answered and hides the header. A root without rules yields Nothing, which is distinct
    // from Hide.
    const Case cases[] = {
        {"ShopUI", "AnyPage", 3, {}, {A::Show, V::Coins}},
        {"StatisticsUI", "LeagueUI", 2, {}, {A::Hide, {}}},
        {"HomeUI", "GameMenuUI", 2, {}, {A::Hide, {}}},
        {"HomeUI", "GameStatusUI", 3, {}, {A::Show, V::Back | V::Help}},
        {"HomeUI", "GameChatUI", 4, {}, {A::Show, V::Back}},
        {"HomeUI", "GameRewardUI", 4, {}, {A::Hide, {}}},
        {"HomeUI", "QuestionUI", 4, QuestionViewMode::View, {A::Show, V::Back}},
        {"HomeUI", "QuestionUI", 4, QuestionViewMode::Answer, {A::Hide, {}}},
        {"HomeUI", "QuestionUI", 4, std::nullopt, {A::Hide, {}}},
        {"HomeUI", "AvatarShopUI", 3, {}, {A::Show, V::Coins | V::Back}},
        {"HomeUI", "VideoUI", 3, {}, {A::Show, V::Coins | V::Back}},
        {"HomeUI", "InboxUI", 3, {}, {A::Show, V::Back}},
        {"HomeUI", "RecordGameGameplayUI", 5, {}, {A::Hide, V::None}},
        {"HomeUI", "RealtimeMiniGameChallengeTypeUI", 3, {}, {A::Show, V::Coins | V::Back | V::Help}},
        {"HomeUI", "RealtimeCompetitionUI", 4, {}, {A::Hide, {}}},
        {"HomeUI", "SomePage", 2, {}, {A::Show, V::AllExceptBack}},
        {"HomeUI", "SomePage", 3, {}, {A::Show, V::AllExceptHelp}},
        {"GroupContainerUI", "GroupEditorUI", 2, {}, {A::Show, V::Back}},
        {"GroupContainerUI", "GroupGameStatusUI", 3, {}, {A::Show, V::Back | V::Help}},
        {"GroupContainerUI", "QuestionUI", 3, QuestionViewMode::View, {A::Show, V::Back}},
        {"GroupContainerUI", "GroupDescriptionUI", 2, {}, {A::Hide, {}}},
        {"GroupContainerUI", "SomePage", 2, {}, {A::Hide, {}}},
        {"SettingsUI", "SettingsUI", 1, {}, {A::Hide, {}}},
        {"SettingsUI", "InboxUI", 2, {}, {A::Show, V::Back}},
        {"PlaceholderTabUI", "PlaceholderTabUI", 1, {}, {A::Nothing, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " / " + c.top + " / " + std::to_string(c.depth));
        EXPECT_EQ(HeaderStateUpdater::Decide(c.root, c.top, c.depth, c.mode), c.expected);
    }
}

TEST(BottomNavigationStateUpdater, ShowsTheBarOnlyAtATabsRoot) {
    using Presentation::HomePage::BottomNavigationStateUpdater;
    // The result has three states: show, hide, or nullopt for a root that has no rule.
    struct Case {
        const char* root;
        int depth;
        std::optional<bool> shown;
    };
    // A tab's root is not at the same depth everywhere: HomeUI and GroupContainerUI have the bar
    // at depth 2, because another page sits below their first visible one, while ShopUI and
    // StatisticsUI have it at depth 1. HomeUI at depth 1 therefore hides it, just as depth 3 does.
    const Case cases[] = {
        {"ShopUI", 1, true},      {"ShopUI", 2, false},          {"StatisticsUI", 1, true},
        {"SettingsUI", 2, false}, {"HomeUI", 2, true},           {"HomeUI", 1, false},
        {"HomeUI", 3, false},     {"GroupContainerUI", 2, true}, {"GroupContainerUI", 3, false},
        {"SomePage", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " / " + std::to_string(c.depth));
        EXPECT_EQ(BottomNavigationStateUpdater::Decide(c.root, c.depth), c.shown);
    }
}

}  // namespace

namespace {

TEST_F(HeaderTest, SelectPageContainingChoosesTheTabThatHoldsTheObject) {
    // Created as a child of the shop page and not as a page itself, so the tab has to be found
    // through the object's parent.
    auto* inShop = Platform::Engine::GameObject::Create("Deep", home().pageNavigation()->pages[0]);
    EXPECT_TRUE(home().SelectPageContaining(inShop));
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), 0);
    auto* elsewhere = Platform::Engine::GameObject::Create("Elsewhere");
    // An object outside the tabs and a null pointer are both answered with false, so callers may
    // pass either.
    EXPECT_FALSE(home().SelectPageContaining(elsewhere));
    EXPECT_FALSE(home().SelectPageContaining(nullptr));
    // Called while the shop tab is active, so the final index shows that opening the form also
    // switches tabs.
    ASSERT_TRUE(home().OpenAccountSettingUI()) << "the settings tab opens the profile form";
    RunFor(1.0);
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), Presentation::HomePage::HomePageUI::settingsTabIndex);
}

}  // namespace
