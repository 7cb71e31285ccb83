// The home page shell against the local world: what the scene shows on entry,
// the game hub it connects, the game data it fetches again after a reconnect,
// and the hubs it takes down when the scene goes.

#include "HomeSceneFixture.h"

#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HeaderStateUpdater.h"
#include "Presentation/HomePage/PageNames.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Time.h"
#include <algorithm>

using namespace Palquin;
using Palquin::Platform::UI::UiDriver;

namespace {

// Adds nothing to the fixture but the suite's name. The default constructor applies: no daily
// reward due, so no dialog of that kind covers the shell, and no bot delay.
class HomeShellTest : public Testing::HomeSceneFixture {};

// Uses the real game list, because the header's state depends on the type of the page on top.
TEST_F(HomeShellTest, EntryShowsTheHeaderAndTheBarOnTheHomeTabAndConnectsTheGameHub) {
    SignInAndLoad();
    EnterHome(/*standInGameList=*/false);
    RunFor(1.0);  // the header's and the bar's motions

    EXPECT_TRUE(GameHubConnected());
    EXPECT_EQ(home().pageNavigation()->activePageIndex(), Presentation::HomePage::HomePageUI::homeTabIndex);
    EXPECT_TRUE(home().bottomNavigation()->isVisible());
    // Over the game list the header shows as its table says for the list's page type.
    auto* homeUI = home().homeUI();
    // The expected state is asked from the same decision table the header follows, not written
    // down as true or false. The test therefore checks that the header obeys the table, and stays
    // valid if the table's answer for this page changes.
    const bool headerWanted = Presentation::HomePage::HeaderStateUpdater::Decide(
                                  "HomeUI", Presentation::HomePage::TopPageName(*homeUI),
                                  homeUI->stack()->depth(), std::nullopt)
                                  .action == Presentation::HomePage::HeaderDecision::Action::Show;
    EXPECT_EQ(home().header()->isVisible(), headerWanted);
    const std::string dump = UiDriver::Dump();
    // The dump puts object names in quotes, so searching with the quotes avoids a match inside a
    // longer name. The search result is compared with headerWanted, which covers both the shown
    // and the hidden case.
    EXPECT_EQ(dump.find("\"Header\"") != std::string::npos, headerWanted) << dump;
    EXPECT_NE(dump.find("\"BottomBar\""), std::string::npos) << dump;
    // The coins of the seeded player, as the game data gave them.
    auto* account = Resolve<Services::IAccountService>().data();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UiDriver::ReadText("HomeCanvas/Header/Coins/Amount/Value"), std::to_string(account->coins()));
    EXPECT_EQ(UiDriver::ReadText("HomeCanvas/Header/XP/Level"), std::to_string(account->level()));
    EXPECT_TRUE(Resolve<Presentation::WebSocket::HubCloseHandler>().IsRegistered(
        Resolve<Presentation::WebSocket::IGameHub>()));
}

}  // namespace


namespace {

using Presentation::HomePage::HomePageUI;
using Presentation::ServiceRunners::AsyncTaskPriority;
using Presentation::ServiceRunners::ServiceRunner;

// The tags of the runner's queued tasks with their priorities, as seen each frame.
struct QueueWatch {
    // Holds each pair of tag and priority once. The same tag queued at two priorities gives two
    // entries, so a wrong priority is not hidden by an earlier right one. A task that comes and
    // goes between two looks is not recorded.
    std::vector<std::pair<std::string, AsyncTaskPriority>> seen;
    void Look(const ServiceRunner& runner) {
        for (const auto& t : runner.queue().tasks()) {
            std::pair entry{t->tag, t->priority};
            if (std::find(seen.begin(), seen.end(), entry) == seen.end()) seen.push_back(entry);
        }
    }
    bool Saw(const std::string& tag) const {
        return std::any_of(seen.begin(), seen.end(), [&](const auto& e) { return e.first == tag; });
    }
};

// Runs a call that only notes it ran, as a screen's call through the runner.
void Submit(ServiceRunner& runner, bool& ran, bool silent, AsyncTaskPriority priority) {
    // The flag comes in as a parameter and not as a capture: the routine may run after Submit has
    // returned, when the lambda object is gone. The reference then points at the caller's bool,
    // which must live until the queue has run the call or dropped it.
    auto mark = [](bool& flag) -> Platform::Engine::Routine {
        flag = true;
        co_return;
    };
    auto operation = mark(ran);
    runner.Run(std::move(operation), silent, priority)->onFinish = [] { return true; };
}

TEST_F(HomeShellTest, AGameHubReconnectFetchesTheGameDataAgainAtLowPriorityAndRedrawsTheList) {
    SignInAndLoad();
    EnterHome();
    const auto before = GameDataRequests();
    auto& serviceRunner = Resolve<ServiceRunner>();
    QueueWatch watch;
    // The hook reads locals of the test by reference and lasts as long as the `hook` variable, so
    // it is declared after what it reads and goes before it.
    auto hook = runtime().AddFrameHook(Platform::Engine::FramePhase::Animation, [&] { watch.Look(serviceRunner); });

    ASSERT_TRUE(world->DropHub("game"));
    ASSERT_TRUE(RunUntilDelivered([&] { return GameDataRequests() > before && gameMenu->rebinds > 0; }))
        << "no game data after the reconnect";
    EXPECT_TRUE(GameHubConnected());
    // Without this check the loop below would pass on an empty record.
    ASSERT_TRUE(watch.Saw(HomePageUI::gameDataTag));
    for (const auto& [tag, priority] : watch.seen)
        if (tag == HomePageUI::gameDataTag) {
            EXPECT_EQ(priority, AsyncTaskPriority::Low);
        }
    // Lets the queue run dry before counting, so a second fetch still waiting there would be
    // caught by the exact count.
    RunUntilDelivered([&] { return serviceRunner.queue().count() == 0; });
    EXPECT_EQ(GameDataRequests(), before + 1);
    EXPECT_FALSE(home().isGameDataRefreshInFlight());
}

TEST_F(HomeShellTest, AReconnectDuringARefreshStartsNoSecondOne) {
    SignInAndLoad();
    EnterHome();
    const auto before = GameDataRequests();
    // The delay of 600 ms keeps the first refresh open while the hub drops, so the reconnect has a
    // running refresh to meet.
    world->SetFault("Startup/GetGameData", {.delay = std::chrono::milliseconds(600)});
    home().GetGameDataOnHubConnection();
    ASSERT_TRUE(home().isGameDataRefreshInFlight());
    ASSERT_TRUE(world->DropHub("game"));
    ASSERT_TRUE(RunUntilDelivered([&] { return !home().isGameDataRefreshInFlight(); }));
    RunUntilDelivered([&] { return GameHubConnected(); });
    // The three waits come in this order so that the refresh has ended, the hub is back and
    // nothing is left in the queue. Only then does a count of before + 1 show that the reconnect
    // added no request of its own.
    RunUntilDelivered([&] { return Resolve<ServiceRunner>().queue().count() == 0; });
    EXPECT_EQ(GameDataRequests(), before + 1);
}

TEST_F(HomeShellTest, AReconnectWhileGameDataIsHeldBackFetchesOnceTheHoldEnds) {
    SignInAndLoad();
    EnterHome();
    const auto before = GameDataRequests();
    home().IsSkippingGameData(true);
    ASSERT_TRUE(world->DropHub("game"));
    // The pending mark shows that the reconnect was noticed and its fetch put off. Waiting for it
    // first gives the unchanged count below a meaning; otherwise the test could pass simply
    // because the hub was not back yet.
    ASSERT_TRUE(RunUntilDelivered([&] { return home().IsAnyPendingGameData(); }));
    RunFor(0.5);
    EXPECT_EQ(GameDataRequests(), before);

    home().IsSkippingGameData(false);
    // Both numbers are exact: the held fetch goes out once and redraws the list once, however long
    // the hold lasted.
    ASSERT_TRUE(RunUntilDelivered([&] { return GameDataRequests() == before + 1 && gameMenu->rebinds == 1; }));
    EXPECT_FALSE(home().IsAnyPendingGameData());
}

TEST_F(HomeShellTest, LeavingTheSceneDisconnectsTheGameAndGroupHubsAndUnbinds) {
    SignInAndLoad();
    EnterHome();
    auto& gameHub = Resolve<Presentation::WebSocket::IGameHub>();
    auto& groupHub = Resolve<Presentation::WebSocket::IGroupHub>();
    auto& closeHandler = Resolve<Presentation::WebSocket::HubCloseHandler>();
    auto& realtimeBinder = Resolve<Presentation::WebSocket::RealtimeInformativeGameHubBinder>();
    auto& serviceRunner = Resolve<ServiceRunner>();
    ASSERT_TRUE(realtimeBinder.isBound());
    // Other parts may listen to the runner too, so the test later asks only for fewer handlers
    // than now, not for none.
    const auto runningHandlers = serviceRunner.onRunning.SubscriberCount();

    Platform::Engine::SceneManager::LoadScene(otherScene);
    // A hub without a connection counts as disconnected, as does one whose connection has reached
    // that state. Merely reconnecting does not count.
    auto disconnected = [](Presentation::WebSocket::IHub& hub) {
        auto* c = hub.connection();
        return !c || c->state() == Platform::SignalR::HubConnectionState::Disconnected;
    };
    ASSERT_TRUE(RunUntilDelivered([&] { return disconnected(gameHub) && disconnected(groupHub); }));
    EXPECT_EQ(HomePageUI::instance(), nullptr);
    EXPECT_FALSE(closeHandler.IsRegistered(gameHub));
    EXPECT_FALSE(closeHandler.IsRegistered(groupHub));
    EXPECT_LT(serviceRunner.onRunning.SubscriberCount(), runningHandlers);
    // The hubs and the runner belong to the container and outlive the scene, so a handler left on
    // them would be called for a page that no longer exists.
    EXPECT_FALSE(gameHub.onConnect.HasSubscribers());
    EXPECT_FALSE(gameHub.onGameUpdated.HasSubscribers()) << "the game hub binder is still bound";
    EXPECT_TRUE(realtimeBinder.isBound()) << "the mini-game binder stays bound";
    // The hub stays down: no reconnect brings it back behind the scene's back.
    RunFor(3.0);
    EXPECT_TRUE(disconnected(gameHub));
}

TEST_F(HomeShellTest, AForegroundCallWhileTheGameHubIsDownRunsThenTheWatchdogHoldsTheQueue) {
    SignInAndLoad();
    EnterHome();
    auto& serviceRunner = Resolve<ServiceRunner>();
    // Three refused starts keep the hub away long enough to watch the queue, yet let it return by
    // itself later in the same test.
    ASSERT_TRUE(world->DropHub("game", /*refusedStarts=*/3));
    ASSERT_TRUE(RunUntilDelivered([&] { return !GameHubConnected(); }));

    bool highRan = false, lowRan = false;
    // The order of submission matters: the high call is not silent and runs at once, and the
    // watchdog it brings along stands before the low call.
    Submit(serviceRunner, highRan, false, AsyncTaskPriority::High);
    Submit(serviceRunner, lowRan, false, AsyncTaskPriority::Low);

    ASSERT_TRUE(RunUntilDelivered([&] { return highRan; }));
    RunFrames(5);
    // Makes sure the hub is still away after the five frames; had it come back, the low call would
    // be free to run and the next check would prove nothing.
    ASSERT_FALSE(GameHubConnected());
    EXPECT_FALSE(lowRan) << "work behind the watchdog must wait for the game hub";
    ASSERT_TRUE(RunUntilDelivered([&] { return GameHubConnected(); }));
    EXPECT_TRUE(RunUntilDelivered([&] { return lowRan; }));
}

TEST_F(HomeShellTest, SilentOrLowCallsQueueNoWatchdog) {
    SignInAndLoad();
    EnterHome();
    auto& serviceRunner = Resolve<ServiceRunner>();
    // So many refusals keep the hub down for the whole test. The queue can then empty only because
    // no watchdog holds it.
    ASSERT_TRUE(world->DropHub("game", /*refusedStarts=*/1000));
    ASSERT_TRUE(RunUntilDelivered([&] { return !GameHubConnected(); }));
    QueueWatch watch;
    // The watch starts before the calls are submitted, so a watchdog queued by either of them
    // would be seen while it waits.
    auto hook = runtime().AddFrameHook(Platform::Engine::FramePhase::Animation, [&] { watch.Look(serviceRunner); });
    bool silentRan = false, lowRan = false;
    Submit(serviceRunner, silentRan, true, AsyncTaskPriority::High);
    Submit(serviceRunner, lowRan, false, AsyncTaskPriority::Low);
    ASSERT_TRUE(RunUntilDelivered([&] { return serviceRunner.queue().count() == 0; }));
    EXPECT_FALSE(watch.Saw(HomePageUI::watchdogTag));
}

// Goes through the prompt twice, since retry and quit are both answers to it: the first round is
// answered with "Yes", the second with "No".
TEST_F(HomeShellTest, TheWatchdogGivesUpAfterItsTimeWithARetryOrQuitPrompt) {
    SignInAndLoad();
    EnterHome();
    auto& serviceRunner = Resolve<ServiceRunner>();
    ASSERT_TRUE(world->DropHub("game", /*refusedStarts=*/100000));
    ASSERT_TRUE(RunUntilDelivered([&] { return !GameHubConnected(); }));
    bool ran = false;
    Submit(serviceRunner, ran, false, AsyncTaskPriority::High);
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    // Looks for the text within the message, because the prompt adds a question after it. The top
    // dialog is read on each call and may be null.
    auto promptShown = [&] {
        auto* top = dialogs->top();
        return top && top->message().value_or("").find(HomePageUI::gameHubLostText) != std::string::npos;
    };
    const float start = Platform::Engine::Time::unscaledTime();
    ASSERT_TRUE(RunUntilDelivered(promptShown));
    // The time is unscaled virtual time, read right after the call is submitted. The lower limit
    // leaves 0.1 s for rounding to frames, the upper one 5 s for the steps before the wait begins
    // and for the prompt to open.
    EXPECT_GE(Platform::Engine::Time::unscaledTime() - start, HomePageUI::watchdogTimeoutSeconds - 0.1);
    EXPECT_LE(Platform::Engine::Time::unscaledTime() - start, HomePageUI::watchdogTimeoutSeconds + 5);
    EXPECT_EQ(serviceRunner.queue().Peek()->tag, HomePageUI::watchdogTag) << "the queue is still held";

    // Retry waits again; quit ends the app.
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    // The first prompt must be gone before the second wait, or promptShown would be met at once by
    // the old dialog.
    ASSERT_TRUE(RunUntilDelivered([&] { return dialogs->top() == nullptr; }));
    EXPECT_FALSE(Platform::Engine::Application::quitRequested());
    ASSERT_TRUE(RunUntilDelivered(promptShown));
    ASSERT_EQ(PressOnTopDialog("No"), UiDriver::PressResult::Pressed);
    // Quitting also releases the queue, so the watchdog does not stay in front of it.
    ASSERT_TRUE(RunUntilDelivered([&] { return serviceRunner.queue().count() == 0; }));
    EXPECT_TRUE(Platform::Engine::Application::quitRequested());
}

// The prompt stays up only while the hub is away: once the hub is back, it
// closes itself as a retry would, and the held queue goes on.
TEST_F(HomeShellTest, TheWatchdogsPromptClosesItselfWhenTheHubIsBack) {
    SignInAndLoad();
    EnterHome();
    auto& serviceRunner = Resolve<ServiceRunner>();
    // The hub cannot return by itself here; the test decides the moment further down, once the
    // prompt is up.
    ASSERT_TRUE(world->DropHub("game", /*refusedStarts=*/100000));
    ASSERT_TRUE(RunUntilDelivered([&] { return !GameHubConnected(); }));
    bool ran = false;
    Submit(serviceRunner, ran, false, AsyncTaskPriority::High);
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto promptShown = [&] {
        auto* top = dialogs->top();
        return top && top->message().value_or("").find(HomePageUI::gameHubLostText) != std::string::npos;
    };
    ASSERT_TRUE(RunUntilDelivered(promptShown));
    // Compares the whole message, unlike promptShown, and so also fixes the line break and the
    // question that follows the text.
    EXPECT_EQ(TopDialogMessage(), std::string(HomePageUI::gameHubLostText) + "\nتلاش مجدد؟");

    // Replaces what is left of the 100000 refusals, so the next attempt to connect succeeds.
    world->gameHub().RefuseNextStarts(0);  // the server takes connections again
    ASSERT_TRUE(RunUntilDelivered([&] { return GameHubConnected(); }));
    ASSERT_TRUE(RunUntilDelivered([&] { return dialogs->top() == nullptr; })) << "the prompt stayed up";
    ASSERT_TRUE(RunUntilDelivered([&] { return ran; })) << "the held queue went on";
    // The prompt must close as a retry does; closing it as a refusal would also empty the screen
    // but ask the app to quit.
    EXPECT_FALSE(Platform::Engine::Application::quitRequested());
}

}  // namespace

namespace {

using Presentation::HomePage::HomePageUI;

TEST_F(HomeShellTest, ARefreshRefusedForASecondLoginAsksToRetryOrQuit) {
    SignInAndLoad();
    EnterHome();
    // The fault holds for one request only, so the refresh meets it and the retry gets a normal
    // answer.
    world->SetFault("Startup/GetGameData", {.resultCode = 27, .message = "already logged in", .times = 1});
    home().GetGameDataOnHubConnection();
    ASSERT_TRUE(RunUntilDelivered([&] { return !TopDialogMessage().empty(); }));
    EXPECT_NE(TopDialogMessage().find(HomePageUI::alreadyLoggedInText), std::string::npos) << TopDialogMessage();

    // Retry fetches again, and this time it succeeds.
    const auto before = GameDataRequests();
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    // The count was read after the refused request, so before + 1 is the retry alone. One rebind
    // in total also shows that the refused refresh did not redraw the list.
    ASSERT_TRUE(RunUntilDelivered([&] { return GameDataRequests() == before + 1 && gameMenu->rebinds == 1; }));
    EXPECT_EQ(restarts, 0);
}

TEST_F(HomeShellTest, RepeatedRefreshFailuresOfferNoRetryAndRestartTheApp) {
    SignInAndLoad();
    EnterHome();
    // No count of times is given, because the retry has to fail as well.
    world->SetFault("Startup/GetGameData", {.status = 503});
    home().GetGameDataOnHubConnection();
    ASSERT_TRUE(RunUntilDelivered([&] { return !TopDialogMessage().empty(); }));
    // The first failure: retry or quit.
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    // A non-empty message alone could still be the first prompt. Asking also that "Yes" is not
    // shown waits for the second dialog, which has no such button.
    ASSERT_TRUE(RunUntilDelivered([&] { return !TopDialogMessage().empty() && !TopDialogShows("Yes"); }));
    // The second in a row: no retry button, and closing it restarts.
    EXPECT_TRUE(TopDialogShows("Ok"));
    EXPECT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    // Checks for exactly one restart, and the line after it that the app restarts instead of
    // quitting.
    EXPECT_TRUE(RunUntilDelivered([&] { return restarts == 1; }));
    EXPECT_FALSE(Platform::Engine::Application::quitRequested());
}

TEST_F(HomeShellTest, NotBeingInAGroupAnyMoreIsToldAndTheHandlerGoesWithTheScene) {
    SignInAndLoad();
    EnterHome();
    auto& preprocessor = Resolve<Services::Infrastructure::ResponsePreprocessorService>();
    // Raises the event directly, with no request behind it, so the test covers only the page's
    // handler and its message.
    preprocessor.onYouAreNotInGroup.Raise();
    RunFrames(2);
    // Position 0 means the message begins with this text; an empty message would give npos and
    // fail.
    EXPECT_EQ(TopDialogMessage().find(HomePageUI::notInGroupText), 0u) << TopDialogMessage();

    Platform::Engine::SceneManager::LoadScene(otherScene);
    // The service lives on in the container after the scene, so the page has to take its handler
    // off when it goes.
    EXPECT_FALSE(preprocessor.onYouAreNotInGroup.HasSubscribers());
}

}  // namespace
