// The start-up sequence end to end against the local world: the whole chain from
// a fresh device through the guest sign-in to the home scene, and each of its
// failure roads with the prompt the player sees.

#include "StartupWorld.h"

#include "DataAccess/IRepository.h"
#include "Domain/Games/Game.h"
#include "Presentation/Startup/StartupUI.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "WebApi/Infrastructure/IHttpRequest.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Platform/Console/LogConsole.h"
#include "Presentation/Applications/LogErrorHandler.h"
#include "Services/ILevelService.h"
#include "Services/IShopService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"

using namespace Palquin;
using Platform::Engine::Application;
using Platform::Engine::SceneManager;
using Presentation::Startup::StartupUI;
using Testing::LocalServer::DefaultTables;
using Testing::LocalServer::RouteFault;
namespace Scenes = Presentation::Scenes;

namespace {

// Drives the app through its start-up chain and checks it from outside: by the requests the local
// server received, by exact log lines, by the scene reached and by the prompt in front. Tests
// mostly go StartWorld, StartApp or SignInToHome, then SetFault, Restart and an answer to the
// prompt. Faults meant for a signed-in player are set after SignInToHome, because that helper runs
// the chain itself, twice. Requests and logs add up over a whole test, so later checks compare
// against a count taken earlier. Screen looks the start-up canvas up afresh and gives null while
// another scene is shown.
class StartupSequenceTest : public Testing::StartupWorld {
protected:
    StartupUI* Screen() const {
        auto* canvas = Platform::UI::UiDriver::Find("Startup");
        return canvas ? canvas->GetComponent<StartupUI>() : nullptr;
    }
};

// Flags for Answer(), which picks the button by them. It takes a flag other than OK, YES or NO to
// mean the cancel button.
constexpr int Ok = Core::Dialogs::WarningMessageBox::BTN_OK;
constexpr int Yes = Core::Dialogs::WarningMessageBox::BTN_YES;
constexpr int No = Core::Dialogs::WarningMessageBox::BTN_NO;
constexpr int Cancel = Core::Dialogs::WarningMessageBox::BTN_CANCEL;

// The chain runs twice here. The first run finds no tokens and ends at login after the start-up
// data; the guest sign-in then starts it again and it goes through to home. That is why the
// start-up data is asked for twice and the player's data, shop and levels once.
TEST_F(StartupSequenceTest, FreshDeviceSignsInAsGuestThenRunsTheWholeChainToHome) {
    StartWorld();
    StartApp();
    ASSERT_TRUE(RunToScene(Scenes::login)) << "no tokens: login first";
    // These zero counts have to be read while the login scene is still in front; after the guest
    // choice the second run fetches both.
    EXPECT_EQ(Calls("Startup/GetGameData"), 0u) << "nothing of the player is fetched before login";
    EXPECT_EQ(Calls("Shops/GetAll"), 0u);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(Application::sleepTimeout(), Platform::Engine::SleepTimeout::NeverSleep);
    EXPECT_FALSE(Application::runInBackground());

    ASSERT_TRUE(ChooseGuest());
    ASSERT_TRUE(RunToScene(Scenes::home)) << "the guest account signs in and the restart reaches home";
    EXPECT_EQ(Calls("Accounts/Create"), 1u);
    EXPECT_EQ(Calls("Auth/LoginAsGuest"), 1u);
    EXPECT_EQ(Calls("Startup/GetStartupData"), 2u) << "once per run of the chain";
    EXPECT_EQ(Calls("Startup/GetGameData"), 1u);
    EXPECT_EQ(Calls("Shops/GetAll"), 1u);
    EXPECT_EQ(Calls("Startup/GetAllLevels"), 1u);
    // Count() compares whole lines, so a changed log text fails here even if the step ran. At
    // least one is asked for, not exactly one, because steps before login are passed in both runs.
    for (const char* line : {"GetStartUpData done", "RunPersistentRequest done", "ValidateTokens done",
                             "GetGameData done", "LoadShops done"}) {
        SCOPED_TRACE(line);
        EXPECT_GE(Count(line), 1);
    }
    EXPECT_EQ(Count("Login Done!"), 1);
    EXPECT_NE(Resolve<Services::IStartupService>().gameData(), nullptr);
    EXPECT_TRUE(Resolve<Services::ILevelService>().levels().has_value());
    EXPECT_EQ(Prompt(), nullptr) << "no prompt on the way";
}

TEST_F(StartupSequenceTest, StartUpScreenShowsTheVersionAndFillsItsBar) {
    StartWorld();
    // Set before StartApp, so the screen has this version from its first frame.
    Application::state().version = "1.4.2";
    StartApp();
    RunFrames(2);
    ASSERT_NE(Screen(), nullptr);
    // The match is exact, including the two spaces between the word and the number.
    EXPECT_EQ(Platform::UI::UiDriver::ReadText("Startup/Version"), "نسخه  1.4.2");
    float last = 0;
    bool rose = false;
    // The condition doubles as a per-frame probe: it samples the bar on each frame until login is
    // reached. The screen may be missing on a frame, as before the scene loads or after it is
    // left, and such a frame is skipped.
    ASSERT_TRUE(RunUntil([&] {
        if (auto* s = Screen()) {
            const float now = s->progressBar->amount();
            rose |= now > last;
            // The small tolerance lets float rounding pass; a real step backwards still fails.
            EXPECT_GE(now + 1e-4f, last) << "the bar never goes back";
            last = now;
        }
        return SceneManager::activeSceneBuildIndex() == Scenes::login;
    }, 3000));
    // Without this a bar stuck at zero would pass, since it never goes back either.
    EXPECT_TRUE(rose);
    ASSERT_NE(Platform::Console::LogConsole::instance(), nullptr) << "the console resource is kept";
    EXPECT_NE(Platform::Console::LogConsole::instance()->Find("svrip"), nullptr) << "with the console commands";
    EXPECT_TRUE(Resolve<Presentation::Applications::LogErrorHandler>().initialized());
}

TEST_F(StartupSequenceTest, SignedInPlayerRefreshesTokensThenReachesHomeAgain) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    // Both counts are taken after the sign-in, so a refresh made during it does not blur the one
    // expected from the restart.
    const auto refreshes = Calls("Auth/RefreshTokens");
    const int logged = Count("Refreshing Tokens");
    Restart();
    ASSERT_TRUE(RunToScene(Scenes::home));
    EXPECT_EQ(Calls("Auth/RefreshTokens"), refreshes + 1) << "an hour's token is within the two days";
    EXPECT_EQ(Count("Refreshing Tokens"), logged + 1);
}

// A refused refresh is no error for the player to retry: the chain turns to login without a
// prompt, and the player's data is not fetched with the old tokens.
TEST_F(StartupSequenceTest, RefusedRefreshTokenGoesToTheLoginScene) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    world->SetFault("Auth/RefreshTokens", {.resultCode = 6, .times = 1});
    const auto gameData = Calls("Startup/GetGameData");
    Restart();
    ASSERT_TRUE(RunToScene(Scenes::login));
    EXPECT_EQ(Calls("Startup/GetGameData"), gameData);
}

TEST_F(StartupSequenceTest, FailedRefreshOffersRetryThatRestarts) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    // Lasts for one request, so the run after the retry gets its tokens and can reach home.
    world->SetFault("Auth/RefreshTokens", {.status = 500, .resultCode = 2, .times = 1});
    Restart();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "متاسفانه خطایی رخ داده\nتلاش مجدد؟");
    // Read after the test's own Restart(), which logs the same line, and before the answer, since
    // the retry may log while Answer() waits for the box to close.
    const int restarts = Count("Restart Application");
    Answer(Yes);
    EXPECT_EQ(Count("Restart Application"), restarts + 1) << "the internet was there: retry restarts";
    ASSERT_TRUE(RunToScene(Scenes::home));
}

TEST_F(StartupSequenceTest, HandledResponseShowsOnlyTheCentralPromptAndStopsTheChain) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    // With no number of times the fault stays on, so a second request would meet it as well and be
    // counted.
    world->SetFault("Startup/GetStartupData", {.resultCode = 1, .message = "سرور در حال بروزرسانی است"});
    const auto shops = Calls("Shops/GetAll");
    Restart();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptTitle(), "خطا");
    EXPECT_EQ(PromptText(), "سرور در حال بروزرسانی است") << "the server's message, without a retry";
    // Gives the chain a second of virtual time in which a stray resend or a next step would show
    // up in the counts below.
    RunFor(1);
    // Two requests come from SignInToHome, one for each run of the chain, and the third from this
    // restart.
    EXPECT_EQ(Calls("Startup/GetStartupData"), 3u) << "not sent again";
    EXPECT_EQ(Calls("Shops/GetAll"), shops);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), Scenes::startup);
}

TEST_F(StartupSequenceTest, RejectedTokenOffersRestartOrQuit) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    // The 401 comes from the game data, after the token step has passed, so it is a token the
    // chain held to be good that the server turns down.
    world->SetFault("Startup/GetGameData", {.status = 401, .times = 1});
    Restart();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "دسترسی به حساب کاربری ممکن نیست\nتلاش مجدد؟");
    Answer(No);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(StartupSequenceTest, SlowStartUpDataIsSentAgainAtMostThreeTimes) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    const auto before = Calls("Startup/GetStartupData");
    // The sign-in has logged this line already, so the wait below looks for one more than the
    // present count.
    const int done = Count("GetStartUpData done");
    // Every round trip spans at least one frame, so each now takes 2.5 s on the device clock.
    SetFrameDelta(2.5);
    Restart();
    // The limit is in frames: 200 frames of 2.5 s leave 500 s of virtual time, ample for four slow
    // requests.
    ASSERT_TRUE(RunUntil([&] { return Count("GetStartUpData done") == done + 1; }, 200));
    // One first request and three resends make four. The last reply is as slow as the others but
    // is accepted, so a slow network ends in a loaded game instead of an endless loop.
    EXPECT_EQ(Calls("Startup/GetStartupData") - before, 4u) << "three resends, the fourth slow reply is taken";
    // Back to normal frames before the later steps, which would otherwise run on the slow clock
    // too.
    SetFrameDelta(1.0 / 60);
    ASSERT_TRUE(RunToScene(Scenes::home));
}

// A link as the server might send it, and whether the app may hand it to the system to open.
struct UpdateCase {
    const char* name;
    const char* link;
    bool opens;
};

// The check is a static function of the text, so no world or app is started. The rows show that
// the scheme's case does not matter, that the store schemes pass beside https, and that a bare
// scheme with nothing behind it is refused.
TEST_F(StartupSequenceTest, UpdateLinkOpensOnlyForHttpsOrAStore) {
    const UpdateCase cases[] = {
        {"https", "https://store.example/palquin", true},
        {"upper-case scheme", "HTTPS://store.example/palquin", true},
        {"myket", "myket://details?id=ir.palquin.client", true},
        {"bazaar", "bazaar://details?id=ir.palquin.client", true},
        {"market", "market://details?id=ir.palquin.client", true},
        {"plain http", "http://store.example/palquin", false},
        {"script", "javascript:alert(1)", false},
        {"file", "file:///etc/passwd", false},
        {"scheme only", "https://", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartupUI::IsOpenableUpdateLink(c.link), c.opens);
    }
}

// The app's 1.2.3 is below the minimum 1.2.4, so the update is forced; that it is also below the
// target 1.3.0 no longer matters.
TEST_F(StartupSequenceTest, ForcedUpdateClearsTheCachesAndLoadsNothing) {
    auto tables = DefaultTables();
    tables.minVersion = "1.2.4";
    tables.targetVersion = "1.3.0";
    tables.updateLink = "https://store.example/palquin";
    tables.updateMessage = "نسخه جدید را نصب کنید";
    // The tables are handed over to the world here, so they must be filled in before this call.
    StartWorld(tables);
    Application::state().version = "1.2.3";
    StartApp();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptTitle(), "بروزرسانی اجباری");
    EXPECT_EQ(PromptText(), "نسخه جدید را نصب کنید");
    EXPECT_FALSE(Resolve<Services::IShopService>().shop().has_value());
    EXPECT_TRUE(Resolve<DataAccess::IRepository>().GetAll<Domain::Games::Game>().value.empty());
    Answer(Ok);
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls()[0], "https://store.example/palquin");
    RunFor(1);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), Scenes::startup) << "loading stops";
    // The step does not log its end when an update is forced, which shows the chain halted inside
    // it and did not merely wait at a later one.
    EXPECT_EQ(Count("GetStartUpData done"), 0);
    EXPECT_FALSE(Application::quitRequested());
}

// Covers both answers in one app: OK with a link that may not be opened, then, after a restart
// brings the prompt back, Cancel. The first answer must neither open nor quit, or the second half
// would prove nothing.
TEST_F(StartupSequenceTest, ForcedUpdateRefusedQuitsAndABadLinkOpensNothing) {
    auto tables = DefaultTables();
    tables.minVersion = "2.0.0";
    tables.updateLink = "http://store.example/palquin";
    StartWorld(tables);
    Application::state().version = "1.2.3";
    StartApp();
    ASSERT_TRUE(WaitForPrompt());
    Answer(Ok);
    EXPECT_TRUE(Application::openedUrls().empty()) << "not an https address";
    EXPECT_FALSE(Application::quitRequested());

    Restart();
    ASSERT_TRUE(WaitForPrompt());
    Answer(Cancel);
    EXPECT_TRUE(Application::quitRequested());
}

// The app's 1.2.3 equals the minimum, so it is still allowed, but it lies below the target 1.3.0,
// so the update is merely offered. The refusal is not remembered: the restart after the guest
// sign-in asks again.
TEST_F(StartupSequenceTest, OptionalUpdateDeclinedGoesOnAndAcceptedOpensTheStore) {
    auto tables = DefaultTables();
    tables.minVersion = "1.2.3";
    tables.targetVersion = "1.3.0";
    tables.updateLink = "myket://details?id=ir.palquin.client";
    tables.updateMessage = "نسخه تازه آمده";
    StartWorld(tables);
    Application::state().version = "1.2.3";
    StartApp();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptTitle(), "بروزرسانی");
    Answer(No);
    ASSERT_TRUE(RunToScene(Scenes::login)) << "No continues with the pending request and the tokens";
    ASSERT_TRUE(ChooseGuest());
    // The login scene is still active when the guest button is pressed, so the test waits for the
    // start-up scene before it looks for the second prompt.
    ASSERT_TRUE(RunToScene(Scenes::startup)) << "after the guest sign-in";

    ASSERT_TRUE(WaitForPrompt());
    Answer(Yes);
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls()[0], "myket://details?id=ir.palquin.client");
    RunFor(1);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), Scenes::startup) << "loading stays where it is";
}

TEST_F(StartupSequenceTest, UnreadableVersionOffersRetryOrQuit) {
    auto tables = DefaultTables();
    // Not a version number at all. The chain can't compare it with the app's version, and takes it
    // neither as "up to date" nor as "update needed".
    tables.minVersion = "one.two";
    StartWorld(tables);
    StartApp();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), std::string(StartupUI::unreadableVersionMessage) + "\nتلاش مجدد؟");
    Answer(Yes);
    // Answer() returns once the old box is gone, so a prompt found here is a new one.
    ASSERT_TRUE(WaitForPrompt()) << "the chain starts over and meets the same text";
    EXPECT_EQ(Calls("Startup/GetStartupData"), 2u);
    Answer(No);
    EXPECT_TRUE(Application::quitRequested());
}

// One stored request and its fate at the next start: whether it reaches the server, and whether it
// still sits in the slot afterwards.
struct PendingCase {
    const char* name;
    std::chrono::seconds tokenLifetime;
    std::optional<int> replayStatus;  // a fault on the replayed route
    bool sent;
    bool kept;
};

// The needed token lifetime lies between the first two rows: with 100 s left the request is thrown
// away, with 200 s it is sent. A 503 is no final answer, so the request stays for a later start,
// and the chain goes on to home in spite of it.
TEST_F(StartupSequenceTest, PendingRequestIsReplayedWhileTheTokensHoldElseDropped) {
    const PendingCase cases[] = {
        {"tokens for 100 s: dropped unsent", std::chrono::seconds(100), std::nullopt, false, false},
        {"tokens for 200 s: replayed, then emptied", std::chrono::seconds(200), std::nullopt, true, false},
        // Tokens that need no refresh: a refresh is itself replayed and would find the slot taken.
        {"replay answered 503: kept", std::chrono::hours(72), 503, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own device and guest, because the token lifetime is fixed when the
        // world is built.
        Reset();
        auto options = QuickOptions();
        options.tokenLifetime = c.tokenLifetime;
        StartWorld(DefaultTables(), options);
        ASSERT_TRUE(SignInToHome());

        // The reference stays good across Restart(), which keeps the composition root; Reset() is
        // what ends it.
        auto& pending = Resolve<WebApi::Infrastructure::IPendingRequestService>();
        auto request = Resolve<WebApi::Infrastructure::IHttpRequest>().Post(
            world->BaseUrl() + "/api/v2/Accounts/CompleteTutorial", std::string_view(" "));
        // Stored without being sent, so the requests counted on this route below are replays
        // alone.
        pending.Store(*request);
        ASSERT_NE(pending.pendingRequest(), nullptr);
        if (c.replayStatus) world->SetFault("Accounts/CompleteTutorial", {.status = *c.replayStatus});

        Restart();
        ASSERT_TRUE(RunToScene(Scenes::home));
        // The server is asked by full path, while SetFault takes the route without its prefix.
        const auto replays = world->server().RequestsTo("/api/v2/Accounts/CompleteTutorial");
        EXPECT_EQ(replays.size(), c.sent ? 1u : 0u);
        // The header tells the server that this is a repeat and not a new request.
        if (!replays.empty()) { EXPECT_EQ(replays[0].Header("IsRetry").value_or(""), "true"); }
        EXPECT_EQ(pending.pendingRequest() != nullptr, c.kept);
        world->ClearFaults();
    }
}

// A server clock at the calendar's end (.NET's DateTime.MaxValue, a common
// sentinel) is refused as no reading: the start ends on its prompt instead of
// stopping without a word, for a new device and for one already signed in.
TEST_F(StartupSequenceTest, AServerClockAtTheCalendarsEndEndsOnAPromptNotStuck) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    // Changed after the sign-in, so the two runs before it had a usable clock and the device
    // already holds tokens.
    world->SetServerTime(*DateTime::ParseIso("9999-12-31T23:59:59.9999999Z"));
    const int started = Count("GetStartUpData done");
    Restart();
    ASSERT_TRUE(WaitForPrompt()) << LastLogs();
    EXPECT_EQ(PromptText(), "ساعتی که سرور فرستاده خوانا نیست\nتلاش مجدد؟");
    EXPECT_EQ(Count("GetStartUpData done"), started) << "the chain stopped at its first step, with a prompt";
    world->SetServerTime(Services::Infrastructure::ServerTime::DeviceNow());  // back on the device's clock
    Answer(Yes);
    ASSERT_TRUE(RunToScene(Scenes::home));
}

TEST_F(StartupSequenceTest, AlreadySignedInElsewhereOffersRetryThatFetchesAgain) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    world->SetFault("Startup/GetGameData", {.resultCode = 27, .times = 1});
    const auto fetches = Calls("Startup/GetGameData");
    Restart();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "امکان ورود همزمان دو کاربر با یک حساب وجود نداره\nتلاش مجدد؟");
    const int restarts = Count("Restart Application");
    Answer(Yes);
    ASSERT_TRUE(RunToScene(Scenes::home));
    // The failed fetch and its retry make two. The restart count below stays put, so the second
    // fetch came from repeating the step, not from a new run of the chain.
    EXPECT_EQ(Calls("Startup/GetGameData"), fetches + 2);
    EXPECT_EQ(Count("Restart Application"), restarts) << "a first failure retries the step alone";
}

// The fault covers exactly two fetches: the first and its retry. The second failure takes the
// retry away and leaves OK, which restarts the app; the third fetch then succeeds.
TEST_F(StartupSequenceTest, RepeatedGameDataFailuresEndInAPromptWithoutRetryThenARestart) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    world->SetFault("Startup/GetGameData", {.status = 500, .resultCode = 2, .times = 2});
    Restart();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "متاسفانه خطایی رخ داده\nتلاش مجدد؟") << "the first failure may be retried";
    Answer(Yes);
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "متاسفانه خطایی رخ داده") << "the second in a row: no retry";
    EXPECT_NE(Prompt()->okButton.Get(), nullptr);
    const int restarts = Count("Restart Application");
    Answer(Ok);
    EXPECT_EQ(Count("Restart Application"), restarts + 1);
    EXPECT_FALSE(Resolve<Services::IStartupHelperService>().isConsecutiveGameDataErrorOccurred())
        << "the counter starts again";
    ASSERT_TRUE(RunToScene(Scenes::home));
}

// After two failures in a row with this code the prompt still has both buttons, but Yes now
// restarts the app where it repeated the step the first time. The two answers need separate
// worlds, since one ends in a quit.
TEST_F(StartupSequenceTest, WhenRetryAndRestartBothApplyRestartWinsAndQuitOnlyQuits) {
    for (const int pressed : {Yes, No}) {
        SCOPED_TRACE(pressed == Yes ? "retry" : "quit");
        Reset();
        StartWorld();
        ASSERT_TRUE(SignInToHome());
        world->SetFault("Startup/GetGameData", {.resultCode = 27, .times = 2});
        Restart();
        ASSERT_TRUE(WaitForPrompt());
        Answer(Yes);
        ASSERT_TRUE(WaitForPrompt()) << "the second failure in a row still offers retry or quit";
        const auto fetches = Calls("Startup/GetGameData");
        const int restarts = Count("Restart Application");
        Answer(pressed);
        // Must be checked before running on to home, because the restarted chain fetches the data
        // again.
        EXPECT_EQ(Calls("Startup/GetGameData"), fetches) << "no retry of the step";
        if (pressed == Yes) {
            EXPECT_EQ(Count("Restart Application"), restarts + 1);
            EXPECT_FALSE(Application::quitRequested());
            ASSERT_TRUE(RunToScene(Scenes::home));
        } else {
            EXPECT_EQ(Count("Restart Application"), restarts) << "quit does not restart first";
            EXPECT_TRUE(Application::quitRequested());
        }
    }
}

TEST_F(StartupSequenceTest, InvalidPlatformRestartsThreeTimesInARowThenAsksToQuit) {
    auto options = QuickOptions();
    // 72 hours lie beyond the two days within which a token is refreshed, so ordinary runs add
    // nothing to the refresh count.
    options.tokenLifetime = std::chrono::hours(72);  // so only a dropped token is refreshed
    StartWorld(DefaultTables(), options);
    ASSERT_TRUE(SignInToHome());
    world->SetFault("Startup/GetGameData", {.resultCode = 42});
    const auto fetches = Calls("Startup/GetGameData");
    const auto refreshes = Calls("Auth/RefreshTokens");
    const int restarts = Count("Restart Application");
    Restart();
    ASSERT_TRUE(WaitForPrompt());
    // The fault has no end, so the app's own limit stops the loop: the test's restart plus three
    // automatic ones give four runs, four fetches and, on the fourth failure, the prompt. The
    // first run still has its token, hence three refreshes and not four.
    EXPECT_EQ(Count("Restart Application") - restarts, 1 + 3) << "ours, then three for the code";
    EXPECT_EQ(Calls("Startup/GetGameData") - fetches, 4u);
    EXPECT_EQ(PromptText(), StartupUI::unsupportedPlatformMessage);
    EXPECT_EQ(Calls("Auth/RefreshTokens") - refreshes, 3u) << "each restart found its access token dropped";
    Answer(Ok);
    EXPECT_TRUE(Application::quitRequested());
}

// Three failures are exactly what the automatic restarts can absorb, with the fourth fetch
// succeeding. Were the count carried over to the second round, its first failure would already
// bring up the quit prompt and home would not be reached.
TEST_F(StartupSequenceTest, InvalidPlatformCountStartsAgainAfterASuccess) {
    StartWorld();
    ASSERT_TRUE(SignInToHome());
    world->SetFault("Startup/GetGameData", {.resultCode = 42, .times = 3});
    Restart();
    ASSERT_TRUE(RunToScene(Scenes::home)) << "three restarts, then the data comes";
    world->SetFault("Startup/GetGameData", {.resultCode = 42, .times = 3});
    Restart();
    ASSERT_TRUE(RunToScene(Scenes::home)) << "the count of the earlier ones was forgotten";
    EXPECT_EQ(Prompt(), nullptr);
}

// The same lost request seen with and without a working connectivity probe, and the text the
// player gets for it.
struct NetworkCase {
    const char* name;
    bool probeAnswers;
    const char* text;
};

TEST_F(StartupSequenceTest, StartUpDataNetworkFailurePingsFirst) {
    const NetworkCase cases[] = {
        {"probe answers: the server is down", true, "ارتباط با سرور ممکن نیست لطفا بعدا تلاش کنید\nتلاش مجدد؟"},
        {"probe fails too: the internet is down", false, "ارتباط با اینترنت نداری\nتلاش مجدد؟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartWorld();
        // Drops the start-up data request alone; the probe's default page is another route on the
        // same server and still answers.
        world->SetFault("Startup/GetStartupData", {.drop = true, .times = 1});
        // The probe address is fixed when the app is made, so the case is chosen here; the second
        // address is a page the server doesn't have.
        if (c.probeAnswers) StartApp();
        else StartApp(world->BaseUrl() + "/no-such-page");
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(PromptText(), c.text);
        Answer(Yes);
        // The device has no account yet, so login is as far as a healthy chain gets.
        ASSERT_TRUE(RunToScene(Scenes::login)) << "retry starts the chain over";
    }
}

// Here the server does reply, but with an error status. A 404 gives the same words as an
// unreachable server, while a 503 has a text of its own.
TEST_F(StartupSequenceTest, StartUpDataFailuresOfferRetryOrQuit) {
    struct Case {
        const char* name;
        RouteFault fault;
        const char* text;
    };
    const Case cases[] = {
        {"not found", {.status = 404, .times = 1}, "ارتباط با سرور ممکن نیست لطفا بعدا تلاش کنید\nتلاش مجدد؟"},
        {"unavailable", {.status = 503, .times = 1}, "سرور قادر به پاسخگویی نیست\nتلاش مجدد؟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartWorld();
        world->SetFault("Startup/GetStartupData", c.fault);
        StartApp();
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(PromptText(), c.text);
        Answer(Yes);
        ASSERT_TRUE(RunToScene(Scenes::login));
    }
}

TEST_F(StartupSequenceTest, NoInternetIsSaidWithoutAskingTheServer) {
    StartWorld();
    // Set before StartApp, as the chain looks at it before its first request.
    Application::SetInternetReachability(Platform::Engine::NetworkReachability::NotReachable);
    StartApp();
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(PromptText(), "ارتباط با اینترنت نداری\nتلاش مجدد؟");
    EXPECT_EQ(Calls("Startup/GetStartupData"), 0u);
    // The network has to be back before the answer, or the retry would end on the same prompt.
    Application::SetInternetReachability(Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Answer(Yes);
    ASSERT_TRUE(RunToScene(Scenes::login));
}

TEST_F(StartupSequenceTest, ShopAndLevelFailuresRetryTheirOwnStep) {
    for (const char* path : {"Shops/GetAll", "Startup/GetAllLevels"}) {
        SCOPED_TRACE(path);
        // A fresh device: once stored, the shop and the levels are served from the device.
        Reset();
        StartWorld();
        // May be set before the app starts: these routes are not called until the guest has signed
        // in, so the run that ends at login does not use the fault up.
        world->SetFault(path, {.status = 503, .times = 1});
        StartApp();
        ASSERT_TRUE(RunToScene(Scenes::login));
        ASSERT_TRUE(ChooseGuest());
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(PromptText(), "سرور قادر به پاسخگویی نیست\nتلاش مجدد؟");
        Answer(Yes);
        ASSERT_TRUE(RunToScene(Scenes::home));
        // The failed request and its retry. Game data staying at one shows that the retry took up
        // the chain at the failed step.
        EXPECT_EQ(Calls(path), 2u);
        EXPECT_EQ(Calls("Startup/GetGameData"), 1u) << "the earlier steps are not repeated";
    }
}

}  // namespace
