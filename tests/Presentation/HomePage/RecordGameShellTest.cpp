// The record game's pages inside the real home shell: the game list's
// record-game button, the header over them, the back key. With
// PALQUIN_SCREENSHOT_DIR set and a display (xvfb-run) the pages are also
// drawn in the desktop window and written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "HomeSceneFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Presentation/HomePage/Header/Header.h"

namespace {

using namespace Palquin;
using Platform::UI::UiDriver;

class RecordGameShellTest : public Testing::HomeSceneFixture {
protected:
    void Enter() {
        SignInAndLoad();
        EnterHome(/*standInGameList=*/false);
        RunFor(1.0);
    }
    void Settle() {
        RunUntilReal([&] {
            auto& runner = Resolve<Presentation::ServiceRunners::ServiceRunner>();
            return runner.queue().count() == 0 && !runner.currentProgressBox();
        });
        RunFor(0.6);  // the header's motion
    }
    static bool Open(const char* page) {
        auto* o = UiDriver::Find(std::string("HomeCanvas/Pages/HomeTab/") + page);
        auto* p = o ? o->GetComponent<Core::Page::Page>() : nullptr;
        return p && p->isOpen() && o->activeInHierarchy();
    }
    void Shoot(const std::string& name) {
        if (!window) return;
        RunFrames(3);
        std::string error;
        EXPECT_TRUE(Platform::Render::Png::Write(folderOut + "/" + name + ".png", window->Capture(), &error)) << error;
    }
    void OpenWindowIfAsked() {
        const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR");
        if (!dir || !Platform::Render::DesktopWindow::DisplayAvailable()) return;
        folderOut = dir;
        std::string error;
        window = Platform::Render::DesktopWindow::Open({}, &error);
        ASSERT_NE(window, nullptr) << error;
        window->Attach();
    }
    void TearDown() override { window.reset(); }

    std::string folderOut;
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(RecordGameShellTest, TheGameListOpensTheSubjectsAndTheirPagesUnderTheHeader) {
    OpenWindowIfAsked();
    Enter();
    ASSERT_EQ(ui.Press("MainPanelView-0/Card/RecordGameButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("RecordGameSubjectSelectionUI"));
    EXPECT_TRUE(home().header->isVisible());
    EXPECT_EQ(UiDriver::ReadText("Subject-0/Card/Title"), "عمومی");
    Shoot("record-subjects");

    ASSERT_EQ(ui.Press("Subject-0/Card"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("RecordGameUI"));
    Shoot("record-categories");

    ASSERT_EQ(ui.Press("RecordGameItemView-0/Card/RankingButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("RecordGameLeagueUI"));
    Shoot("record-league");
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Periods/BackButton"), UiDriver::PressResult::Pressed);
    Settle();
    Shoot("record-league-page2");

    // The header's back button walks back to the subjects.
    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("RecordGameUI"));
    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("RecordGameSubjectSelectionUI"));

    ASSERT_EQ(ui.Press("RecordGameSubjectSelectionUI/TopUsersButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("RecordGameRankingUI"));
    EXPECT_EQ(UiDriver::ReadText("RecordGameRankingItemView-0/Card/Rank/Index"), "1");
    Shoot("record-top-users");

    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_FALSE(Open("RecordGameSubjectSelectionUI"));
    EXPECT_TRUE(UiDriver::Find("GameMenuUI")->activeInHierarchy()) << "back on the game list";
}

}  // namespace
