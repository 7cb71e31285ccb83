/*
 * Drives a virtual runtime frame by frame and checks the engine's global services: time, frame
 * phases, application settings, logging and random numbers. Most tests follow one pattern: set a
 * value or subscribe, run frames or call the service, then compare what was recorded. Recorded
 * text goes into local vectors through handlers and hooks whose handles are kept in locals,
 * because dropping a handle ends the registration. LogText is also tested directly, without a
 * runtime.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <string>
#include <vector>

#include "Platform/Engine/LogText.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Time.h"
#include "support/RuntimeFixture.h"

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;
using Palquin::Platform::Engine::kLoggedLine;
using Palquin::Platform::Engine::LogText;

// After three frames of 0.1 s, time is 0.3. At scale 0.5 the fourth frame adds 0.05 to scaled
// time, giving 0.35, and the full 0.1 to unscaled time, giving 0.4.
TEST_F(RuntimeFixture, TimeAdvancesPerFrameScaledClampedAndUnscaled) {
    SetFrameDelta(0.1);
    RunFrames(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 0.3, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.1, 1e-6);
    Time::SetTimeScale(0.5f);
    RunFrame();
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_NEAR(Time::time(), 0.35, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-6);
    // A long stall (the app was in the background) is clamped for scaled time only.
    Time::SetTimeScale(1);
    // The 5 s frame counts as 1/3 s scaled and 5 s unscaled. Real time is then 0.4 + 5 + 0.25 =
    // 5.65, where the last 0.25 s passes without a frame.
    SetFrameDelta(5);
    RunFrame();
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5, 1e-6);
    engine.clock().AdvanceSeconds(0.25);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.65, 1e-5) << "reads the clock, not the frame";
}

TEST_F(RuntimeFixture, FrameHooksRunAtTheirPhaseInTheDocumentedOrder) {
    std::vector<std::string> order;
    struct Probe : Component {
        std::vector<std::string>* order;
        explicit Probe(std::vector<std::string>* o) : order(o) {}
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>(&order);
    // Runs one frame so that the probe is already started, then drops what that frame recorded.
    // The expected list below therefore covers exactly one ordinary frame.
    RunFrame();
    order.clear();
    auto input = runtime().AddFrameHook(FramePhase::Input, [&] { order.push_back("Input"); });
    auto anim = runtime().AddFrameHook(FramePhase::Animation, [&] { order.push_back("Animation"); });
    auto end = runtime().AddFrameHook(FramePhase::FrameEnd, [&] { order.push_back("FrameEnd"); });
    // A delay of 0 does not call the function here; it runs in the next frame, after Update and
    // before resumed tasks.
    probe->Invoke("call", 0, [&] { order.push_back("Invoke"); });
    // The coroutine reaches its captures through this closure object, so the closure has a name
    // and outlives the task. A temporary closure would be gone by the first resume.
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        order.push_back("Task");
        co_await WaitForEndOfFrame{};
        order.push_back("EndOfFrame");
    };
    // The body runs at once up to its first co_await, so "Task" is recorded in the frame that
    // follows and "EndOfFrame" later in that same frame.
    probe->StartCoroutine(body());
    RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"Input", "Update", "Invoke", "Task", "Animation", "LateUpdate",
                                               "EndOfFrame", "FrameEnd"}));
    // Resetting the handle removes the Input hook. The invoked function and the task are absent
    // from the next list too, since both ran once and are finished.
    input.Reset();
    order.clear();
    RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"Update", "Animation", "LateUpdate", "FrameEnd"}));
}

TEST_F(RuntimeFixture, ApplicationSettingsAndFacts) {
    Application::SetTargetFrameRate(60);
    Application::SetVSyncCount(0);
    Application::SetSleepTimeout(SleepTimeout::NeverSleep);
    Application::SetRunInBackground(false);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::vSyncCount(), 0);
    // The NeverSleep setting reads back as the plain number -1.
    EXPECT_EQ(Application::sleepTimeout(), -1);
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::deviceUniqueIdentifier().size(), 40u);
    EXPECT_FALSE(Application::operatingSystem().empty());
    EXPECT_FALSE(Application::persistentDataPath().empty());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::OpenURL("https://example.invalid/update");
    // The runtime under test keeps the requested address in a list, which lets the test see the
    // call.
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://example.invalid/update"});
    int quitting = 0;
    auto sub = Application::quitting().Subscribe([&] { ++quitting; });
    // Two requests raise the quitting event once, so handlers need no guard of their own against a
    // repeated Quit.
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(quitting, 1);
}

TEST_F(RuntimeFixture, LogCallbackCarriesMessageStackAndKind) {
    // Comes before the logging below because this test writes an exception entry on purpose.
    AllowExceptionLogs();
    std::vector<std::tuple<std::string, std::string, LogType>> seen;
    auto sub = Application::logMessageReceived().Subscribe(
        [&](const std::string& m, const std::string& st, LogType t) { seen.emplace_back(m, st, t); });
    Debug::LogWarning("careful");
    Application::Log(LogType::Exception, "boom", "at Foo()");
    ASSERT_EQ(seen.size(), 2u);
    // A warning written through Debug arrives with an empty stack text; Application::Log passes on
    // the stack it is given.
    EXPECT_EQ(seen[0], std::make_tuple(std::string("careful"), std::string(), LogType::Warning));
    EXPECT_EQ(seen[1], std::make_tuple(std::string("boom"), std::string("at Foo()"), LogType::Exception));
}

// Outside text in a log line: control characters as escapes, at most 200 code
// points where a caller marks it as outside text, and every whole line capped,
// with a marker telling how much was left out; UTF-8 never split.
TEST(LogText, EscapesControlCharactersAndCapsWithAMarker) {
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    const std::string persian = "نسخه";  // 4 code points, 8 bytes
    // The marker counts code points, not bytes: 70,000 less the 200 kept leaves 69,800, and 199 +
    // 4 = 203 leaves 3. The explicit length 4 keeps the NUL inside its string, and the split
    // literal stops the following "b" from being read as a hex digit.
    const Case cases[] = {
        {"plain", "1.2.3", "1.2.3"},
        {"line breaks and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
        {"a terminal sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"a C1 control", "a\xc2\x9b" "b", "a\\u009bb"},
        {"Persian kept", persian, persian},
        {"200 exactly", std::string(200, 'x'), std::string(200, 'x')},
        {"70,000 characters", std::string(70000, 'x'), std::string(200, 'x') + "…[+69800]"},
        {"capped between code points", std::string(199, 'x') + persian, std::string(199, 'x') + "ن…[+3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogText(c.text), c.logged);
    }
}

TEST_F(RuntimeFixture, EveryLogEntryIsFreeOfTerminalSequencesAndOfABoundedLength) {
    std::vector<std::string> seen;
    auto sub = Application::logMessageReceived().Subscribe(
        [&](const std::string& m, const std::string&, LogType) { seen.push_back(m); });
    // Two layers act here. LogText turns the line feed of outside text into a visible escape, so
    // it cannot begin a new line, while the pass over the whole entry escapes the terminal
    // sequence but leaves line feeds and tabs alone.
    Debug::LogWarning("Unreadable version from the server: min='" + LogText("1\n[Error] forged line") + "'");
    Debug::LogWarning("\x1b[2Jcleared\tand\nkept");
    Debug::LogWarning(std::string(100000, 'y'));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Unreadable version from the server: min='1\\n[Error] forged line'");
    EXPECT_EQ(seen[1], "\\x1b[2Jcleared\tand\nkept") << "the app's own line feeds and tabs stay";
    EXPECT_EQ(seen[2], std::string(kLoggedLine, 'y') + "…[+" + std::to_string(100000 - kLoggedLine) + "]");
}

TEST_F(RuntimeFixture, LogLinesFromAnotherThreadNeverReachTheMainThreadHandlers) {
    int calls = 0;
    auto sub = Application::logMessageReceived().Subscribe(
        [&](const std::string&, const std::string&, LogType) { ++calls; });
    // Joining first makes sure the other thread has finished its log call before the count is
    // read.
    std::thread([] { Debug::LogWarning("from the hub thread"); }).join();
    EXPECT_EQ(calls, 0);
    Debug::LogWarning("from the main thread");
    EXPECT_EQ(calls, 1);
}

TEST_F(RuntimeFixture, RandomIsSeedableAndKeepsItsBounds) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 10));
    // The same seed must replay the same 20 draws.
    Random::InitState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), first[i]);

    std::set<int> ints;
    // The extremes start the wrong way round, lo at 1 and hi at 0, so that the first draw from 0.5
    // to 1 replaces hi and can lower lo.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        ints.insert(Random::Range(-2, 3));
        float f = Random::Range(0.5f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2})) << "upper bound excluded";
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.0f);
    // An empty range and a reversed one both give the lower argument back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);

    // Scripted sources reach both float ends.
    struct Fixed : RandomSource {
        // Gives the same raw number on each draw, which makes the two ends of a range reachable
        // without luck.
        std::uint32_t v;
        explicit Fixed(std::uint32_t x) : v(x) {}
        std::uint32_t Next() override { return v; }
    };
    // The largest raw number maps to 1.0 for floats, whose upper bound is included, but to 9 for
    // the integers 0 to 10, whose upper bound is not. Zero maps to the lower bound in both.
    runtime().SetRandomSource(std::make_unique<Fixed>(0xFFFFFFFFu));
    EXPECT_EQ(Random::Range(0.5f, 1.0f), 1.0f);
    EXPECT_EQ(Random::Range(0, 10), 9);
    runtime().SetRandomSource(std::make_unique<Fixed>(0));
    EXPECT_EQ(Random::Range(0.5f, 1.0f), 0.5f);
    EXPECT_EQ(Random::Range(0, 10), 0);
}

TEST_F(RuntimeFixture, RunUntilFailsInsteadOfHanging) {
    // EXPECT_NONFATAL_FAILURE needs a statement without locals; use a static.
    static bool result;
    static Palquin::Testing::VirtualRuntime* e;
    e = &engine;
    // Starts as true so that the later false can only come from RunUntil.
    result = true;
    EXPECT_NONFATAL_FAILURE(result = e->RunUntil([] { return false; }, 5), "still false after 5 frames");
    EXPECT_FALSE(result);
    EXPECT_EQ(Time::frameCount(), 5);
}

}  // namespace
}  // namespace Palquin::Platform::Engine
