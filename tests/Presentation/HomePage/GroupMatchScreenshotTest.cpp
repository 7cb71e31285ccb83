// Pictures of the group match pages for a person to look at: with
// PALQUIN_SCREENSHOT_DIR set and a display (xvfb-run), the lobby, the search,
// the running match, the round board before and after a turn, a question of the
// turn, the list of finished matches and a finished match's board are drawn in
// the desktop window and written there as PNG files. Skipped otherwise; it
// checks nothing a reader could not see in the picture.

#include <cstdlib>

#include "HomeSceneFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/Button.h"
#include "Presentation/HomePage/Groups/Games/Active/GroupActiveGameUI.h"
#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"
#include "Presentation/HomePage/Groups/Games/History/GroupGameHistoryUI.h"
#include "Presentation/HomePage/Groups/Games/Search/GroupGameSearchUI.h"
#include "Presentation/HomePage/Groups/Games/SelectUsers/GroupGameSelectUsersUI.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Services/IGroupService.h"

namespace Palquin {
namespace {

using Platform::UI::UiDriver;
namespace Games = Presentation::HomePage::Groups::Games;

class GroupMatchScreenshotTest : public Testing::HomeSceneFixture {
protected:
    // The bot group is found a few seconds after the search starts.
    GroupMatchScreenshotTest() : HomeSceneFixture(NoRewardDue(), std::chrono::milliseconds(1000)) {}
    void SetUp() override {
        const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR");
        if (!dir || !Platform::Render::DesktopWindow::DisplayAvailable()) GTEST_SKIP() << "no screenshot folder or display";
        folderOut = dir;
        std::string error;
        window = Platform::Render::DesktopWindow::Open({}, &error);
        ASSERT_NE(window, nullptr) << error;
        window->Attach();
        SignInAndLoad();
        EnterHome();
    }
    void TearDown() override { window.reset(); }
    void Shoot(const std::string& name) {
        RunFrames(3);
        std::string error;
        EXPECT_TRUE(Platform::Render::Png::Write(folderOut + "/" + name + ".png", window->Capture(), &error)) << error;
    }
    Games::GroupGameUI* page() {
        return dynamic_cast<Presentation::HomePage::Groups::GroupContainerUI*>(home().groupContainerUI())->groupUI->groupGameUI;
    }

    std::string folderOut;
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(GroupMatchScreenshotTest, EveryPanelOfAMatch) {
    auto* tab = dynamic_cast<Presentation::HomePage::Groups::GroupContainerUI*>(home().groupContainerUI());
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return tab->groupUI->isOpen() && Resolve<Services::IGroupService>().currentGroup(); }));
    RunFrames(5);
    Shoot("group-match-0-group-page");
    ASSERT_EQ(ui.Press(tab->groupUI->groupGameButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return page()->selectUsersPanel() != nullptr; }));
    RunFrames(3);
    ASSERT_EQ(ui.Press(page()->selectUsersPanel()->rows().at(0)->button.Get()), UiDriver::PressResult::Pressed);
    Shoot("group-match-1-lobby");
    ASSERT_EQ(ui.Press(page()->selectUsersPanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return page()->searchPanel() != nullptr; }));
    Shoot("group-match-2-search");
    ASSERT_TRUE(RunUntilDelivered([&] { return page()->activeGamePanel() != nullptr; }));
    RunForDelivered(30);  // the bot teammate's first turn in
    page()->GetGroupGameState();
    RunForDelivered(1);
    Shoot("group-match-3-active");
    ASSERT_EQ(ui.Press(page()->activeGamePanel()->startButton.Get()), UiDriver::PressResult::Pressed);
    auto* board = page()->groupGameStatusUI;
    ASSERT_TRUE(RunUntilDelivered([&] { return board->isOpen() && board->rows().size() == 3; }));
    Shoot("group-match-4-board");
    ASSERT_EQ(ui.Press(board->rows().at(1)->playButton.Get()->button()), UiDriver::PressResult::Pressed);
    for (int i = 0; i < 5; ++i) {
        auto* getReady = board->getReadyUI;
        ASSERT_TRUE(RunUntilDelivered([&] {
            return getReady->isOpen() &&
                   getReady->getReadyStatus() == Presentation::HomePage::Home::GetReady::GetReadyStatus::Waiting;
        }));
        if (i == 0) Shoot("group-match-5-get-ready");
        ASSERT_EQ(ui.Press(getReady->clickButton, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
        auto& question = *board->questionPage.ui;
        ASSERT_TRUE(RunUntilDelivered([&] { return question.isOpen() && question.IsPlaying; }));
        auto* option = board->questionPage.player->options.at(static_cast<std::size_t>(i % 4));
        RunUntilDelivered([&] { return UiDriver::Check(option->button) == UiDriver::PressResult::Pressed; });
        if (i == 0) Shoot("group-match-6-question");
        ASSERT_EQ(ui.Press(option->button), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return !question.isOpen(); }));
    }
    ASSERT_TRUE(RunUntilDelivered([&] { return board->pseudoContent.Get()->activeSelf() && !board->getReadyUI->isOpen(); }));
    RunForDelivered(2);
    Shoot("group-match-7-board-after-turn");
    UiDriver::PressBack();
    ASSERT_TRUE(RunUntilDelivered([&] { return !board->isOpen(); }));
    ASSERT_EQ(ui.Press(page()->historyButton.Get()), UiDriver::PressResult::Pressed);
    auto* history = page()->groupGameHistoryUI;
    ASSERT_TRUE(RunUntilDelivered([&] { return history->isOpen() && !history->rows().empty(); }));
    Shoot("group-match-8-history");
    RunFrames(2);
    ASSERT_EQ(ui.Press(history->rows().front()->button.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return board->isOpen(); }));
    Shoot("group-match-9-finished-board");
}

}  // namespace
}  // namespace Palquin
