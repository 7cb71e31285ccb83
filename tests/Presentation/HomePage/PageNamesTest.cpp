// Declared page names: every page the home scene builds says its own class's
// name, and each name the shell's tables use is the name its class declares.

#include "HomeSceneFixture.h"

#include <string_view>
#include <typeinfo>

#include "Core/Utils/TypeNames.h"
#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"
#include "Presentation/HomePage/Groups/Games/History/GroupGameHistoryUI.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"
#include "Presentation/HomePage/Home/ChangeDisplayName/ChangeDisplayNameUI.h"
#include "Presentation/HomePage/Home/Event/EventPageUI.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardUI.h"
#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/League/LeagueUI.h"
#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/RealtimeCompetitionUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeRewardUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeSearchUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameUI.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/HomePage/PageNames.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/WebView/WebViewUI.h"

using namespace Palquin;

namespace {

namespace Home = Presentation::HomePage::Home;
namespace Names = Presentation::HomePage::PageNames;

// Checks page names from two sides: the pages found in the built home scene against their runtime
// class names, and the shell's constants against the name each class declares. A class renamed
// without its declaration fails the first test if the scene builds it, and a declaration changed
// without the shell's constant fails the second. Only the first needs a signed-in player and a
// scene; the second compares constants and runs without the fixture.
class PageNamesTest : public Testing::HomeSceneFixture {};

TEST_F(PageNamesTest, EveryPageOfTheHomeSceneDeclaresItsOwnClassName) {
    // The player is signed in and the data loaded before the scene is entered, and one frame runs
    // before its pages are gathered.
    SignInAndLoad();
    EnterHome(/*standInGameList=*/false);
    RunFrame();
    std::vector<Core::Page::Page*> pages;
    // Pages are spread over three canvases, and a missing one ends the test here, before it is
    // dereferenced. All pages go into one list so that the count below covers the scene as a
    // whole.
    for (auto* root : {scene.canvas, scene.dialogCanvas, scene.bannerCanvas}) {
        ASSERT_NE(root, nullptr);
        for (auto* page : root->GetComponentsInChildren<Core::Page::Page>(true)) pages.push_back(page);
    }
    // The loop below would pass on an empty list, so a scene that built few or no pages has to
    // fail here.
    ASSERT_GT(pages.size(), 10u) << "the scene builds its pages up front";
    for (auto* page : pages) {
        // typeid on the dereferenced pointer gives the class of the actual object, not Page, so a
        // GameMenuUI reached through a Page pointer has to answer "GameMenuUI". The trace adds the
        // object's name, which tells where in the scene a failing page sits.
        SCOPED_TRACE(page->gameObject()->name());
        // A page that forgot its own declaration would answer with its base's name.
        EXPECT_EQ(page->GetPageName(), Core::Utils::ShortTypeName(typeid(*page)));
    }
}

TEST(PageNames, TheShellsNamesAreTheNamesTheClassesDeclare) {
    // Views compare by their characters, so the two names may be separate constants and still
    // match.
    struct Case {
        std::string_view shell;
        std::string_view declared;
    };
    // Each row pairs a shell constant with the class it stands for, and a constant is checked only
    // if it has a row, so a new page needs one here. The names are case-sensitive: the class
    // RealtimeCompetitionUI sits in a namespace spelled RealTimeCompetitionUI, and the row
    // compares the name declared by the class, not the namespace.
    const Case cases[] = {
        {Names::HomeUI, Presentation::HomePage::HomeUI::pageName},
        {Names::GameMenuUI, Home::GameMenu::GameMenuUI::pageName},
        {Names::GameStatusUI, Home::GameStatus::GameStatusUI::pageName},
        {Names::GameChatUI, Home::GameStatus::GameChatUI::pageName},
        {Names::GetReadyUI, Home::GetReady::GetReadyUI::pageName},
        {Names::GameRewardUI, Home::GameReward::GameRewardUI::pageName},
        {Names::QuestionUI, Presentation::MiniGames::QuestionUI::pageName},
        {Names::SelectGameCategoryUI, Home::SelectGameCategory::SelectGameCategoryUI::pageName},
        {Names::ChangeDisplayNameUI, Home::ChangeDisplayName::ChangeDisplayNameUI::pageName},
        {Names::LeagueUI, Home::League::LeagueUI::pageName},
        {Names::EventPageUI, Home::Event::EventPageUI::pageName},
        {Names::RecordGameLeagueUI, Home::League::RecordGameLeagueUI::pageName},
        {Names::RecordGameSubjectSelectionUI, Home::RecordGame::RecordGameSubjectSelectionUI::pageName},
        {Names::RecordGameUI, Home::RecordGame::RecordGameUI::pageName},
        {Names::ReadyRecordGameUI, Home::RecordGame::ReadyRecordGameUI::pageName},
        {Names::WebViewUI, Presentation::WebView::WebViewUI::pageName},
        {Names::RealtimeMiniGameChallengeTypeUI,
         Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI::pageName},
        {Names::RealtimeMiniGameChallengeSearchUI,
         Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeSearchUI::pageName},
        {Names::RealtimeMiniGameChallengeRewardUI,
         Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeRewardUI::pageName},
        {Names::RealtimeCompetitionUI, Home::RealTimeCompetitionUI::RealtimeCompetitionUI::pageName},
        {Names::GroupGameUI, Presentation::HomePage::Groups::Games::GroupGameUI::pageName},
        {Names::GroupGameStatusUI, Presentation::HomePage::Groups::Games::Status::GroupGameStatusUI::pageName},
        {Names::GroupGameHistoryUI, Presentation::HomePage::Groups::Games::History::GroupGameHistoryUI::pageName},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every differing pair, each
    // traced by its declared name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        EXPECT_EQ(c.shell, c.declared);
    }
}

}  // namespace
