// Pictures of the match screens for a person to look at: with
// PALQUIN_SCREENSHOT_DIR set and a display (xvfb-run), the home list and the
// match page are drawn in the desktop window and written there as PNG files.
// Skipped otherwise; it checks nothing a reader could not see in the picture.

#include "MatchScreenFixture.h"

#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Presentation/HomePage/Home/GameReward/GameRewardUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"
#include "Services/ILevelService.h"
#include "Services/IMessagingService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"

#include <cstdlib>

using namespace Palquin;

namespace {

// Brings the match screens into a chosen state and writes each as a PNG; the assertions mostly
// guard the steps needed to reach a screen. SetUp decides whether a test runs at all: without a
// folder or a display it skips and the body is not entered, which is why Shoot uses the window
// without a null check. Each test opens the home scene first, then moves gameStatus to the wanted
// page, by presses or by direct calls, and shoots.
class ScreenshotTest : public Testing::MatchScreenFixture {
protected:
    void SetUp() override {
        const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR");
        if (!dir || !Platform::Render::DesktopWindow::DisplayAvailable()) GTEST_SKIP() << "no screenshot folder or display";
        folderOut = dir;
        std::string error;
        window = Platform::Render::DesktopWindow::Open({}, &error);
        ASSERT_NE(window, nullptr) << error;
        window->Attach();
    }
    // The window goes first, while the scene it was attached to still stands. This also runs after
    // a skip, when the window is null and the reset does nothing.
    void TearDown() override {
        window.reset();
        MatchScreenFixture::TearDown();
    }
    // A failed write is reported without ending the test, so the later pictures are still taken.
    void Shoot(const std::string& name) {
        RunFrames(3);
        std::string error;
        EXPECT_TRUE(Platform::Render::Png::Write(folderOut + "/" + name + ".png", window->Capture(), &error)) << error;
    }
    std::string folderOut;
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

}  // namespace

TEST_F(ScreenshotTest, HomeListAndMatchPage) {
    OpenHome();
    Shoot("home-list");
    ASSERT_EQ(ui.Press("CurrentUserTurnGameView-2/Card"), Platform::UI::UiDriver::PressResult::Pressed);
    Shoot("match-page");
    ASSERT_EQ(ui.Press(gameStatus->roundListUI->statusButton->playButtonView.button),
              Platform::UI::UiDriver::PressResult::Pressed);
    Shoot("after-play");
    // Play does not have to lead to the category choice, so this part runs only when that page has
    // opened. The "after-play" picture is taken either way.
    if (gameStatus->selectGameCategoryUI->isOpen()) {
        ASSERT_EQ(ui.Press("SelectGameCategoryUI/CategoryCard0"), Platform::UI::UiDriver::PressResult::Pressed);
        // The get-ready page need not be open right after the press, so frames run until it is.
        ASSERT_TRUE(RunUntil([&] { return gameStatus->getReadyUI->isOpen(); }, 3000));
        Shoot("get-ready");
    }
}

namespace {

// Replaces the fixture's world with one whose match table holds a single won match, so that the
// reward page has a result to show.
class RewardScreenshotTest : public ScreenshotTest {
protected:
    RewardScreenshotTest() {
        auto t = Testing::LocalServer::DefaultTables();
        t.matches = {{701, 2001, Domain::Enums::GameType::RankedMatch, Testing::LocalServer::MatchSeed::Won, 6, true}};
        // The order matters: the old root is released while the world it was started against still
        // exists, and the assignment to world then destroys that one.
        fence.Clear();
        root.reset();
        world = std::make_unique<World>(std::move(t), OnDeviceTimeline(QuickOptions()));
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        // Version and address come from the new world, so the root can only be built after it.
        settings.serverSettings = {world->apiVersion(), world->BaseUrl()};
        settings.cryptographySettings =
            Core::Security::CryptographySettings::FromValues("m4tch5alt0123abc", "m4bhwt9js6e01344", "screenss");
        root.emplace(std::move(settings), folder);
        root->Start();
        WatchTraffic();
    }
};

}  // namespace

TEST_F(RewardScreenshotTest, RewardPageOfAWonMatch) {
    OpenHome();
    // The levels are requested before the page opens, and the returned table itself is dropped.
    auto& levels = Get<Services::ILevelService>();
    (void)Call<Services::LevelTable>([&](auto cb) { return levels.GetAll(cb); });
    // Index 0 is the one match seeded in the constructor.
    auto game = Get<Services::IGameHelperService>().games().value()[0];
    game->showedReward = true;
    gameStatus->Open(gameMenu);
    gameStatus->game(game);
    gameStatus->ShowRewardUI(true);
    // Running a little past the clip's length puts the picture after the animation's end.
    RunFor(Presentation::HomePage::Home::GameReward::GameRewardUI::clipLength + 0.3);
    Shoot("reward-progressive");
}

TEST_F(ScreenshotTest, MatchChatPage) {
    OpenHome();
    gameStatus->Open(gameMenu);
    gameStatus->game(Get<Services::IGameHelperService>().games().value()[0]);
    // The cast gives null if the chat page is of another class, and the test stops at the
    // assertion.
    auto* chat = dynamic_cast<Presentation::HomePage::Home::GameStatus::GameChatUI*>(gameStatus->chatUI);
    ASSERT_NE(chat, nullptr);
    auto& messaging = Get<Services::IMessagingService>();
    const auto me = Get<Services::IAccountService>().userId();
    const auto other = gameStatus->game()->GetCompetitor(me)->id;
    std::vector<Services::Models::Account::ChatServiceOutput> history;
    const char* texts[] = {"سلام! آماده‌ای؟", "آره، شروع کن", "این دور رو می‌برم <b>حتما</b>", "خواهیم دید"};
    // Odd entries are sent by the signed-in player and even ones by the competitor, so both sides
    // of the chat appear. The times run 40, 30, 20 and 10 minutes ago, oldest first.
    for (int i = 0; i < 4; ++i) {
        Services::Models::Account::ChatServiceOutput m;
        // The text goes through the messaging service's own encoding. The third one carries a bold
        // tag, so the picture shows how markup in a message is drawn.
        m.message = messaging.EncodeText(texts[i]);
        m.senderUserId = i % 2 ? me : other;
        m.createdDate = Services::Infrastructure::ServerTime::now() - std::chrono::minutes(40 - i * 10);
        history.push_back(m);
    }
    // The history is handed in directly, so no message has to be sent to fill the page.
    chat->Open(gameStatus, gameStatus->game(), history, {});
    Shoot("match-chat");
}
