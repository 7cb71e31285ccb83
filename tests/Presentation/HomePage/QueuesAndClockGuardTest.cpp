// The banner queue (one at a time, 3.0 s each, held during a turn), the dialog
// queue (opens only on the home game list) and the clock-change guard, in the
// home scene against the local world.

#include "HomeSceneFixture.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Time.h"
#include "Presentation/HomePage/AntiTimeCheat.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/Notifications/Notification.h"
#include "Presentation/Notifications/NotificationManager.h"
#include "Presentation/WebSocket/GameHubBinder.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Services/Infrastructure/ServerTime.h"

#include <chrono>
#include <optional>

using namespace Palquin;
using Palquin::Platform::UI::UiDriver;
using Presentation::Notifications::Notification;
using Presentation::Notifications::NotificationColor;
using Presentation::Notifications::NotificationManager;
using Services::Infrastructure::ServerTime;

namespace {

// The common start for the banner, dialog queue and clock tests: signed in, in the home scene,
// with a second for things to settle. The two `using` names below give the same fixture separate
// suite names.
class InHome : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(1.0);
    }
    // The banners now on the banner canvas, by message.
    std::vector<std::string> Banners() {
        std::vector<std::string> out;
        // Banners that have been asked to go are left out even if they are still in the tree, so a
        // banner on its way out is not counted next to its successor.
        for (auto* n : scene.bannerCanvas->GetComponentsInChildren<Notification>(true))
            if (!n->isDestroyRequested()) out.push_back(n->messageText->text());
        return out;
    }
};

using BannerTest = InHome;

TEST_F(BannerTest, BannersQueuedTogetherShowOneAtATimeInOrderForTheirTime) {
    // All three are queued before a frame runs, so the order and spacing seen below come from the
    // queue and not from when they were added.
    auto* manager = NotificationManager::current();
    ASSERT_NE(manager, nullptr);
    manager->Enqueue(NotificationColor::Green, "یک");
    manager->Enqueue(NotificationColor::Red, "دو");
    manager->Enqueue(NotificationColor::Green, "سه");

    // Each banner's text with the time of the first frame it was seen in.
    std::vector<std::pair<std::string, double>> shownAt;
    // 840 frames, which is 14 s at sixty a second. Three banners of 3.0 + 0.3 s need 9.9 s, so the
    // canvas has time to be empty again at the end.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        RunFrame();
        auto now = Banners();
        ASSERT_LE(now.size(), 1u) << "two banners at once";
        // A new entry is made only when the text changes, so a banner that stays for many frames
        // is recorded once. This needs neighbouring banners to have different texts.
        if (!now.empty() && (shownAt.empty() || shownAt.back().first != now.front()))
            shownAt.emplace_back(now.front(), Platform::Engine::Time::time());
    }
    ASSERT_EQ(shownAt.size(), 3u);
    EXPECT_EQ(shownAt[0].first, "یک");
    EXPECT_EQ(shownAt[1].first, "دو");
    EXPECT_EQ(shownAt[2].first, "سه");
    // Each stays its 3.0 s and hides (0.3 s) before the next one comes.
    for (int i = 1; i < 3; ++i) {
        // Measured from start to start, so it covers one banner's stay and its hiding. With the
        // tolerances, 3.25 s to 3.5 s is accepted.
        const double gap = shownAt[i].second - shownAt[i - 1].second;
        EXPECT_GE(gap, 3.0 + 0.3 - 0.05);
        EXPECT_LE(gap, 3.0 + 0.3 + 0.2);
    }
    EXPECT_TRUE(Banners().empty());
}

TEST_F(BannerTest, ABannerQueuedDuringATurnWaitsForTheTurnToEnd) {
    gameStatus->turnPlaying = true;
    NotificationManager::current()->Enqueue(NotificationColor::Green, "بعد از نوبت");
    // Longer than a banner's whole life of about 3.3 s. An empty canvas here could also mean shown
    // and gone, so it is the appearance after the turn that proves the banner was held.
    RunFor(5.0);
    EXPECT_TRUE(Banners().empty());
    gameStatus->turnPlaying = false;
    RunFrames(3);
    EXPECT_EQ(Banners(), std::vector<std::string>{"بعد از نوبت"});
}

TEST_F(BannerTest, AnEntryThatKeepsItsOwnHideHandlerHoldsTheQueueUntilDisposed) {
    auto* manager = NotificationManager::current();
    Presentation::Notifications::QueuedNotification* held = nullptr;
    auto first = manager->Enqueue(NotificationColor::Green, "اول");
    // Set before any frame runs, so the handler is in place when the banner hides. It notes the
    // entry and does not dispose of it, and that is what keeps the queue from moving on.
    first->onHide = [&](Presentation::Notifications::QueuedNotification& e) { held = &e; };
    manager->Enqueue(NotificationColor::Green, "دوم");
    // Time for two banners in a row. If the second had followed the first, it would have come and
    // gone by now and could not appear after Dispose below.
    RunFor(8.0);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(Banners().empty()) << "the second must wait";
    // Releases the entry; the next banner follows within a few frames.
    held->Dispose();
    RunFrames(3);
    EXPECT_EQ(Banners(), std::vector<std::string>{"دوم"});
}

TEST_F(BannerTest, AGroupAcceptancePushedByTheGameHubShowsAGreenBanner) {
    // Pushed by the local game hub, so the message takes the whole way from the socket to the
    // banner. It arrives later, hence the wait for the first banner.
    ASSERT_TRUE(world->gameHub().Push("JoinedTheGroup", boost::json::array{}));
    ASSERT_TRUE(RunUntilDelivered([&] { return !Banners().empty(); }));
    EXPECT_EQ(Banners().front(), Presentation::WebSocket::GameHubBinder::joinedGroupText);
}

using DialogQueueTest = InHome;

TEST_F(DialogQueueTest, ADialogQueuedOnTheShopTabOpensOnlyBackOnTheGameList) {
    auto& queue = Resolve<Presentation::Notifications::DialogBoxQueue>();
    home().OpenShopUI(Presentation::HomePage::ShopGroupType::Coin);
    RunFor(1.0);
    ASSERT_EQ(home().pageNavigation()->activePageIndex(), Presentation::HomePage::HomePageUI::shopTabIndex);
    int opened = 0;
    // What is queued is a function that opens a dialog and returns it, not an open dialog.
    // `opened` therefore counts how often the queue let one through.
    queue.Enqueue([&]() -> Core::Dialogs::DialogBox* {
        ++opened;
        return Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>()->Open(
            "خبر", "یک", Core::Dialogs::WarningMessageBox::BTN_OK);
    });
    queue.Enqueue([&]() -> Core::Dialogs::DialogBox* {
        ++opened;
        return Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>()->Open(
            "خبر", "دو", Core::Dialogs::WarningMessageBox::BTN_OK);
    });
    // Two seconds on the shop tab with both entries waiting; neither function may be called.
    RunFor(2.0);
    EXPECT_EQ(opened, 0);

    // Back to the home tab through the navigation bar. The first entry opens there, and the second
    // stays queued until the first dialog is answered with Ok.
    home().bottomNavigation()->Select(home().bottomNavigation()->buttons[2], false);
    RunFor(1.0);
    EXPECT_EQ(opened, 1) << "one at a time";
    EXPECT_EQ(TopDialogMessage(), "یک");
    ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
    RunFor(0.5);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(TopDialogMessage(), "دو");
}

// The clock guard, on resume and on the game hub's time pushes.
class ClockGuardTest : public InHome {
protected:
    // The device clock is set through a static call and would carry over into later tests.
    // Restoring it in the destructor also covers a test that leaves early on a failed assertion.
    ~ClockGuardTest() override {
        if (replaced_) ServerTime::SetDeviceClock(std::move(*replaced_));
    }
    std::size_t ServerTimeRequests() { return world->server().RequestsTo("/api/v2/Startup/GetServerTime").size(); }
    // The device clock moved by `offset` against the fixture's (on the world's time),
    // which comes back when the test ends.
    void MoveDeviceClock(std::chrono::seconds offset) {
        // Setting a clock hands back the one before it, so an empty one is put in for a moment to
        // get hold of it. The first clock obtained is kept as the base, and each offset counts
        // from there: moving by 30 s and then by 120 s gives 120 s, not 150 s.
        auto previous = ServerTime::SetDeviceClock({});
        if (!replaced_) replaced_ = std::move(previous);
        // The lambda holds its own copy of the base clock, so it does not depend on the fixture's
        // member.
        ServerTime::SetDeviceClock([base = *replaced_, offset] { return base() + offset; });
    }
    void PauseAndResume() {
        // The frame in between lets the pause be noticed. No frame runs after the resume, so
        // callers have to run some before they look for its effects.
        runtime().SetApplicationPaused(true);
        RunFrame();
        runtime().SetApplicationPaused(false);
    }
    void SetValidPause(std::int32_t seconds) {
        // Changes the live game data, so the new limit counts from the next time push.
        Resolve<Services::IStartupService>().gameData()->settings.validPauseDuration = seconds;
    }

private:
    std::optional<ServerTime::DeviceClock> replaced_;  // set by the first move
};

TEST_F(ClockGuardTest, OnResumeAClockMovedTwoMinutesRestartsAndThirtySecondsDoNot) {
    const auto before = ServerTimeRequests();
    MoveDeviceClock(std::chrono::seconds(30));
    PauseAndResume();
    // The request alone proves little, as the answer is judged later. The next wait lets the
    // service runner finish, so that "no restart" is checked after the comparison was made.
    ASSERT_TRUE(RunUntilDelivered([&] { return ServerTimeRequests() == before + 1; }));
    RunUntilDelivered([&] { return Resolve<Presentation::ServiceRunners::ServiceRunner>().queue().count() == 0; });
    RunFrames(3);
    EXPECT_EQ(restarts, 0);

    MoveDeviceClock(std::chrono::seconds(120));
    PauseAndResume();
    ASSERT_TRUE(RunUntilDelivered([&] { return restarts == 1; }));
    // One request for each resume: the first found the 30 s acceptable, the second led to the
    // restart.
    EXPECT_EQ(ServerTimeRequests(), before + 2);
}

TEST_F(ClockGuardTest, OnResumeDuringAQuestionNothingIsAsked) {
    gameStatus->questionPlaying = true;
    const auto before = ServerTimeRequests();
    PauseAndResume();
    // A second is given for a request to go out, so the unchanged count is not just a matter of
    // looking too early.
    RunFor(1.0);
    EXPECT_EQ(ServerTimeRequests(), before);
}

TEST_F(ClockGuardTest, ExactlyOneMinuteApartIsNoClockChange) {
    using Presentation::HomePage::AntiTimeCheat;
    // Any fixed moment will do, since the difference is what counts. The limit is strict and the
    // same both ways: 60 s ahead or behind passes, 61 s does not.
    const auto now = Core::Utils::DateTime::FromParts(2026, 12, 27, 20, 0, 0);
    EXPECT_FALSE(AntiTimeCheat::ClockMoved(now + std::chrono::seconds(60), now));
    EXPECT_FALSE(AntiTimeCheat::ClockMoved(now - std::chrono::seconds(60), now));
    EXPECT_TRUE(AntiTimeCheat::ClockMoved(now + std::chrono::seconds(61), now));
    EXPECT_TRUE(AntiTimeCheat::ClockMoved(now - std::chrono::seconds(61), now));
}

TEST_F(ClockGuardTest, DuringAQuestionATimePushBeyondTheValidPauseRestarts) {
    struct Case {
        bool question;
        std::int32_t validPause;
        bool restarts;
    };
    // The push below is 45 s ahead. In a question, a valid pause of 30 s is exceeded and one of 60
    // s is not; outside a question the 30 s limit does not apply.
    const Case cases[] = {{true, 30, true}, {true, 60, false}, {false, 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.validPause) + (c.question ? " in a question" : " outside"));
        // A restart left the home scene: come back to it as the start-up sequence would.
        if (!Presentation::HomePage::HomePageUI::instance()) EnterHome();
        // The counter belongs to the fixture and still holds the restart of an earlier case.
        restarts = 0;
        gameStatus->questionPlaying = c.question;
        SetValidPause(c.validPause);
        world->SetServerTime(ServerTime::now() + std::chrono::seconds(45));  // also pushed as "TimeUpdated"
        RunForDelivered(1.0);  // the push handled, and a second more for a restart to come
        EXPECT_EQ(restarts > 0, c.restarts);
    }
}

TEST_F(ClockGuardTest, ATimePushWhilePausedIsDroppedAndNeverCompared) {
    gameStatus->questionPlaying = true;
    SetValidPause(30);
    auto& dispatcher = Resolve<Presentation::WebSocket::MainThreadDispatcher>();
    runtime().SetApplicationPaused(true);
    RunFrame();
    // Compared before and after the enqueue, as other entries may already be waiting.
    const auto pending = dispatcher.pendingCount();
    // The name given with the entry marks it as a time update, the kind dropped during a pause. If
    // it were kept and run later, it would fail the test by itself.
    dispatcher.Enqueue([] { ADD_FAILURE() << "a dropped entry ran"; }, std::string("OnUpdateTime"));
    EXPECT_EQ(dispatcher.pendingCount(), pending);
    // 45 s against a limit of 30 s during a question would restart if it were compared, so the
    // missing restart shows that the push was dropped.
    world->SetServerTime(ServerTime::now() + std::chrono::seconds(45));
    RunForDelivered(1.0);  // the push handled, and a second more for a restart to come
    EXPECT_EQ(restarts, 0);
    runtime().SetApplicationPaused(false);
    gameStatus->questionPlaying = false;  // no server-time check on this resume either
}

}  // namespace
