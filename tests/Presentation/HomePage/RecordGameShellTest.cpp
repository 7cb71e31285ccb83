// The record game's pages inside the real home shell: the game list's
// record-game button, the header over them, the back key. With
// PALQUIN_SCREENSHOT_DIR set and a display (xvfb-run) the pages are also
// drawn in the desktop window and written there as PNG files.
#include <gtest/gtest.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"

#include <cstdlib>

#include "HomeSceneFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Presentation/HomePage/Header/Header.h"

namespace {

using namespace Palquin;
using Platform::UI::UiDriver;

// Walks the record game's pages by pressing real buttons and checking which page is open after a
// press. Both tests call OpenWindowIfAsked, then Enter, then alternate presses with Settle,
// because requests and header motion must finish before the next check means anything. Presses are
// asserted, so one that does not take stops the walk there instead of failing at later pages. The
// window pointer doubles as the switch for pictures: while it is null, Shoot returns at once and
// the rest of the test runs the same.
class RecordGameShellTest : public Testing::HomeSceneFixture {
protected:
    void Enter() {
        SignInAndLoad();
        EnterHome(/*standInGameList=*/false);
        RunFor(1.0);
    }
    // Both conditions must hold: no queued request and no progress box on screen. The wait's
    // result is not checked here, so a wait that runs out shows up in the press or page check that
    // follows.
    void Settle() {
        RunUntilDelivered([&] {
            auto& runner = Resolve<Presentation::ServiceRunners::ServiceRunner>();
            return runner.queue().count() == 0 && !runner.currentProgressBox();
        });
        RunFor(0.6);  // the header's motion
    }
    // Gives false for a missing object, one without a Page component, a closed page, and an open
    // page under a hidden parent. An expected false therefore does not tell these cases apart.
    static bool Open(const char* page) {
        auto* o = UiDriver::Find(std::string("HomeCanvas/Pages/HomeTab/") + page);
        auto* p = o ? o->GetComponent<Core::Page::Page>() : nullptr;
        return p && p->isOpen() && o->activeInHierarchy();
    }
    // The three frames let the latest state be drawn before the capture. With the folder
    // /tmp/shots, "record-league" becomes /tmp/shots/record-league.png. A failed write fails the
    // test but does not stop it.
    void Shoot(const std::string& name) {
        if (!window) return;
        RunFrames(3);
        std::string error;
        EXPECT_TRUE(Platform::Render::Png::Write(folderOut + "/" + name + ".png", window->Capture(), &error)) << error;
    }
    // No variable or no display leaves the window null, and the test goes on without pictures. A
    // window that was asked for but will not open is a failure. It is called before Enter so that
    // the window is attached before the home scene comes up.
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
    EXPECT_TRUE(home().header()->isVisible());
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
    // This BackButton belongs to the league's periods, not to the header. The page stays in place:
    // a single header back afterwards still lands on RecordGameUI.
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
    // Views count from 0 and ranks from 1, so view 0 shows "1".
    EXPECT_EQ(UiDriver::ReadText("RecordGameRankingItemView-0/Card/Rank/Index"), "1");
    Shoot("record-top-users");
    // Another player's row opens that player's card over the page.
    ASSERT_EQ(ui.Press("RecordGameRankingItemView-1/Card"), UiDriver::PressResult::Pressed);
    Settle();
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    ASSERT_NE(dialogs, nullptr);
    // The pointer is weak because closing the dialog may destroy it, and it is read again after
    // the close. If the top dialog is of another type the cast gives null, which the next
    // assertion catches.
    Platform::Engine::Weak<Presentation::HomePage::Dialogs::UserDialogBox> card =
        dynamic_cast<Presentation::HomePage::Dialogs::UserDialogBox*>(dialogs->top());
    ASSERT_TRUE(card) << "the player's card is open";
    EXPECT_TRUE(card->opened());
    ASSERT_EQ(UiDriver::Press(card->cancelButton.Get()), UiDriver::PressResult::Pressed);
    Settle();
    // A closed card may be gone or kept and merely not open; both pass. IsGone comes first so that
    // a destroyed card is not dereferenced.
    EXPECT_TRUE(card.IsGone() || !card->opened());

    // Two steps back: from the ranking to the subjects, then from the subjects to the game list.
    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_FALSE(Open("RecordGameSubjectSelectionUI"));
    EXPECT_TRUE(UiDriver::Find("GameMenuUI")->activeInHierarchy()) << "back on the game list";
}

TEST_F(RecordGameShellTest, ARecordGameIsPlayedFromTheGameListToItsEnd) {
    OpenWindowIfAsked();
    Enter();
    ASSERT_EQ(ui.Press("MainPanelView-0/Card/RecordGameButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_EQ(ui.Press("Subject-0/Card"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_EQ(ui.Press("RecordGameItemView-0/Card/StartGameButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(Open("ReadyRecordGameUI"));
    EXPECT_EQ(UiDriver::ReadText("ReadyRecordGameUI/Category/CategoryCard/Title"), "تاریخ");
    Shoot("record-start");

    ASSERT_EQ(ui.Press("ReadyRecordGameUI/Start/StartButton"), UiDriver::PressResult::Pressed);
    // Settle's wait ends as soon as the queue is empty, so the game first gets a moment to start.
    RunFor(0.3);
    Settle();
    // The pointer is kept because the same object is checked again after the game, when it must be
    // hidden.
    auto* play = UiDriver::Find("HomeCanvas/Pages/HomeTab/RecordGameGameplayUI");
    ASSERT_TRUE(play && play->activeInHierarchy());
    EXPECT_FALSE(home().header()->backButton->gameObject()->activeSelf()) << "no way back during a game";
    Shoot("record-play");

    // History's first question is answered with its first choice: press another one.
    ASSERT_EQ(ui.Press("RecordGameGameplayUI/Option3/Button") == UiDriver::PressResult::Pressed ||
                  ui.Press("RecordGameGameplayUI/Option2/Button") == UiDriver::PressResult::Pressed,
              true);
    Settle();
    auto* end = UiDriver::Find("RecordGameDialogBox");
    // The dialog may not exist yet or may exist hidden; either way the game is still running.
    if (!end || !end->activeInHierarchy()) {
        // The pressed option was the right one: the next step comes, and its first wrong choice ends the game.
        RunFor(3);
        Settle();
        ASSERT_EQ(ui.Press("RecordGameGameplayUI/Option0/Button") == UiDriver::PressResult::Pressed ||
                      ui.Press("RecordGameGameplayUI/Option1/Button") == UiDriver::PressResult::Pressed,
                  true);
        Settle();
        // Looked up again, since the first search may have found nothing.
        end = UiDriver::Find("RecordGameDialogBox");
    }
    ASSERT_TRUE(end && end->activeInHierarchy());
    Shoot("record-end");
    ASSERT_EQ(ui.Press("RecordGameDialogBox/Form/CancelPlace/Cancel"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_FALSE(play->activeInHierarchy());
    EXPECT_TRUE(Open("RecordGameUI"));
    EXPECT_TRUE(home().header()->backButton->gameObject()->activeSelf());
    // One press leads from the categories to the subjects, so neither the start page nor the
    // finished game is left in between.
    ASSERT_EQ(ui.Press("HomeCanvas/Header/Back"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_TRUE(Open("RecordGameSubjectSelectionUI")) << "the category page may be left again";
}

}  // namespace
