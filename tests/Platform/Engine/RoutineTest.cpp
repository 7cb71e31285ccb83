#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Time.h"
#include "support/RuntimeFixture.h"

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;
using Palquin::Testing::VirtualRuntime;

// Counts its own destruction: a task holding one tells when its frame is freed.
struct Probe {
    int* destroyed;
    ~Probe() { ++*destroyed; }
};

// Starts a routine from its Update in frame `startFrame`.
class Host : public Component {
public:
    std::function<Routine()> body;
    int startFrame = 1;
    Coroutine started;

protected:
    void Update() override {
        if (Time::frameCount() == startFrame && body) started = StartCoroutine(body());
    }
};

Routine WaitNextFrames(int n, std::vector<int>& frames) {
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        frames.push_back(Time::frameCount());
    }
}

Task<int> Twice(int x) {
    co_await NextFrame{};
    co_return x * 2;
}

TEST(RoutineWaits, ResumeInTheFrameTheRulesSay) {
    struct Case {
        const char* name;
        double delta;
        double timeScale;
        std::function<Routine(int& resumedAt)> body;
        int expected;  // frame count when the routine went on; started in Update of frame 1
    };
    const Case cases[] = {
        {"next frame", 1.0 / 60, 1, [](int& at) -> Routine { co_await NextFrame{}; at = Time::frameCount(); }, 2},
        {"1 s at 60 fps", 1.0 / 60, 1,
         [](int& at) -> Routine { co_await WaitForSeconds(1); at = Time::frameCount(); }, 61},
        {"1 s at 30 fps", 1.0 / 30, 1,
         [](int& at) -> Routine { co_await WaitForSeconds(1); at = Time::frameCount(); }, 31},
        {"0.25 s at 10 fps lands on the first frame after", 0.1, 1,
         [](int& at) -> Routine { co_await WaitForSeconds(0.25); at = Time::frameCount(); }, 4},
        {"0 s waits a frame", 1.0 / 60, 1,
         [](int& at) -> Routine { co_await WaitForSeconds(0); at = Time::frameCount(); }, 2},
        {"scaled seconds follow the time scale", 1.0 / 60, 0.5,
         [](int& at) -> Routine { co_await WaitForSeconds(0.5); at = Time::frameCount(); }, 61},
        {"realtime seconds ignore a zero time scale", 1.0 / 60, 0,
         [](int& at) -> Routine { co_await WaitForSecondsRealtime(0.5); at = Time::frameCount(); }, 31},
        {"end of frame from update is this frame", 1.0 / 60, 1,
         [](int& at) -> Routine { co_await WaitForEndOfFrame{}; at = Time::frameCount(); }, 1},
        {"end of frame from the end-of-frame step is the next frame", 1.0 / 60, 1,
         [](int& at) -> Routine {
             co_await WaitForEndOfFrame{};
             co_await WaitForEndOfFrame{};
             at = Time::frameCount();
         },
         2},
        {"predicate checked each frame", 1.0 / 60, 1,
         [](int& at) -> Routine {
             co_await WaitUntil([] { return Time::frameCount() >= 5; });
             at = Time::frameCount();
         },
         5},
        {"predicate already true goes on at once", 1.0 / 60, 1,
         [](int& at) -> Routine { co_await WaitUntil([] { return true; }); at = Time::frameCount(); }, 1},
        {"wait while", 1.0 / 60, 1,
         [](int& at) -> Routine {
             co_await WaitWhile([] { return Time::frameCount() < 3; });
             at = Time::frameCount();
         },
         3},
        {"nested task: parent resumes when the child ends", 1.0 / 60, 1,
         [](int& at) -> Routine {
             std::vector<int> frames;
             co_await WaitNextFrames(2, frames);
             at = Time::frameCount();
         },
         3},
        {"nested task returns a value", 1.0 / 60, 1,
         [](int& at) -> Routine {
             int v = co_await Twice(21);
             at = v == 42 ? Time::frameCount() : -1;
         },
         2},
        {"null operation goes on at once", 1.0 / 60, 1,
         [](int& at) -> Routine {
             co_await std::shared_ptr<AsyncOperation>();
             at = Time::frameCount();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRuntime engine(c.delta);
        engine.runtime().mutableTime().timeScale = c.timeScale;
        int resumedAt = 0;
        auto* host = GameObject::Create("host")->AddComponent<Host>();
        host->body = [&] { return c.body(resumedAt); };
        for (int frame = 1; frame <= 100 && resumedAt == 0; ++frame) engine.RunFrame();
        EXPECT_EQ(resumedAt, c.expected);
    }
}

TEST_F(RuntimeFixture, WaitsOfEveryKindResumeInTheOrderTheyStartedWaiting) {
    // Time waits are kept apart from the polled ones; a frame still resumes all that
    // are due in the order they began to wait.
    std::vector<std::string> order;
    RoutineRunner runner;
    auto note = [&order](const char* name) { order.push_back(std::string(name) + "@" + std::to_string(Time::frameCount())); };
    runner.Start([](auto note) -> Routine { co_await WaitForSeconds(0.1); note("scaled"); }(note));
    runner.Start([](auto note) -> Routine {
        co_await WaitUntil([] { return Time::time() + 1e-6 >= 0.1; });
        note("predicate");
    }(note));
    runner.Start([](auto note) -> Routine { co_await WaitForSecondsRealtime(0.1); note("realtime"); }(note));
    runner.Start([](auto note) -> Routine { co_await WaitForSeconds(0.05); note("earlier"); }(note));
    runner.Start([](auto note) -> Routine { co_await WaitForSeconds(0.1); note("scaled2"); }(note));
    RunFrames(8);
    EXPECT_EQ(order, (std::vector<std::string>{"earlier@3", "scaled@6", "predicate@6", "realtime@6", "scaled2@6"}));
}

TEST_F(RuntimeFixture, AConditionThatThrowsIsLoggedAndStopsOnlyItsTask) {
    // With and without a time wait due in the same frame: a frame walks its polled
    // waits alone or together with the due ones, and either way the others go on in
    // their order.
    AllowExceptionLogs();
    struct OnDestroy {
        std::function<void()> fn;
        ~OnDestroy() { fn(); }
    };
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "with a time wait due" : "polled waits only");
        engine.logs.clear();
        std::vector<std::string> order;
        bool cleaned = false;
        const std::int64_t at = Time::frameCount() + 3;
        auto note = [&order, at](const char* name) {
            order.push_back(std::string(name) + "@" + std::to_string(Time::frameCount() - at));
        };
        auto reached = [at] { return Time::frameCount() >= at; };
        RoutineRunner runner;
        runner.Start([](auto note, auto reached) -> Routine {
            co_await WaitUntil(reached);
            note("before");
        }(note, reached));
        Coroutine failing = runner.Start([](auto note, auto reached, bool& cleaned) -> Routine {
            OnDestroy d{[&] { cleaned = true; }};
            co_await WaitUntil([reached]() -> bool {
                if (reached()) throw std::runtime_error("bad condition");
                return false;
            });
            note("failing");
        }(note, reached, cleaned));
        if (timed) runner.Start([](auto note) -> Routine { co_await WaitForSeconds(0.05); note("timed"); }(note));
        runner.Start([](auto note, auto reached) -> Routine {
            co_await WaitUntil(reached);
            note("after");
        }(note, reached));
        RunFrames(5);
        const std::vector<std::string> expected =
            timed ? std::vector<std::string>{"before@0", "timed@0", "after@0"}
                  : std::vector<std::string>{"before@0", "after@0"};
        EXPECT_EQ(order, expected);
        EXPECT_FALSE(failing.IsRunning());
        EXPECT_TRUE(cleaned) << "the stopped task's frames are gone";
        EXPECT_EQ(Logs(LogType::Exception), std::vector<std::string>{"bad condition"});
        EXPECT_EQ(runner.runningCount(), 0u);
    }
}

TEST_F(RuntimeFixture, ATaskStoppedWhileItsTimeWaitIsDueOrPendingNeverResumes) {
    RoutineRunner runner;
    int late = 0, pending = 0;
    Coroutine victim, waiting;
    runner.Start([](Coroutine& victim, RoutineRunner& runner) -> Routine {
        co_await WaitForSeconds(0.1);
        runner.Stop(victim);  // its wait came due in this same frame, later in the order
    }(victim, runner));
    victim = runner.Start([](int& late) -> Routine {
        co_await WaitForSeconds(0.1);
        ++late;
    }(late));
    waiting = runner.Start([](int& pending) -> Routine {
        co_await WaitForSecondsRealtime(0.2);
        ++pending;
    }(pending));
    RunFrames(2);
    runner.Stop(waiting);
    RunFrames(20);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(RuntimeFixture, StartCoroutineRunsAtOnceUpToTheFirstWait) {
    std::vector<std::string> steps;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    auto body = [&]() -> Routine {
        steps.push_back("before");
        co_await NextFrame{};
        steps.push_back("after");
    };
    Routine lazy = body();
    EXPECT_TRUE(steps.empty()) << "a task runs nothing until first advanced";
    host->StartCoroutine(std::move(lazy));
    EXPECT_EQ(steps, std::vector<std::string>{"before"});
    RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RuntimeFixture, NextFrameStartedBetweenFramesResumesInTheNextOne) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> frames;
    host->StartCoroutine(WaitNextFrames(3, frames));
    RunFrames(4);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RuntimeFixture, DestroyingATaskCancelsItAndTheTaskItAwaits) {
    int destroyed = 0;
    bool childFinished = false;
    auto child = [&]() -> Routine {
        Probe p{&destroyed};
        co_await WaitForSeconds(10);
        childFinished = true;
    };
    auto parent = [&]() -> Routine {
        Probe p{&destroyed};
        co_await child();
    };
    RoutineRunner runner;
    Coroutine c = runner.Start(parent());
    EXPECT_TRUE(c.IsRunning());
    RunFrames(2);
    EXPECT_TRUE(runner.Stop(c));
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(c.IsRunning());
    RunFor(11);
    EXPECT_FALSE(childFinished);
}

TEST_F(RuntimeFixture, StopCoroutineAndStopAllStopOnlyTheirTasks) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int a = 0, b = 0;
    auto counter = [](int& n) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++n;
        }
    };
    Coroutine ca = host->StartCoroutine(counter(a));
    host->StartCoroutine(counter(b));
    RunFrames(2);
    host->StopCoroutine(ca);
    RunFrames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host->StopAllCoroutines();
    RunFrames(2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(host->runningCoroutineCount(), 0u);
}

TEST_F(RuntimeFixture, ATaskMayStopItselfWhileRunning) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int after = 0;
    host->StartCoroutine([](Component* self, int& after) -> Routine {
        co_await NextFrame{};
        self->StopAllCoroutines();
        co_await NextFrame{};
        ++after;
    }(host, after));
    RunFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(host->runningCoroutineCount(), 0u);
}

// However a task is stopped while it runs, its body goes on to its next suspension
// and its frame is freed there, once, before the frame step goes on.
TEST_F(RuntimeFixture, ATaskStoppedWhileRunningIsFreedWhenItNextSuspends) {
    struct Case {
        const char* name;
        std::function<void(RoutineRunner& runner, const Coroutine& self)> stop;
    };
    const Case cases[] = {
        {"Stop on its own handle", [](RoutineRunner& r, const Coroutine& self) { EXPECT_TRUE(r.Stop(self)); }},
        {"StopAll of its runner", [](RoutineRunner& r, const Coroutine&) { r.StopAll(); }},
        {"a task it starts stops it",
         [](RoutineRunner& r, const Coroutine& self) {
             r.Start([](RoutineRunner& r, Coroutine self) -> Routine {
                 r.Stop(self);
                 co_await NextFrame{};
             }(r, self));
         }},
        {"stopped twice", [](RoutineRunner& r, const Coroutine& self) {
             EXPECT_TRUE(r.Stop(self));
             EXPECT_FALSE(r.Stop(self));
             r.StopAll();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineRunner runner;
        Coroutine self;
        int destroyed = 0;
        bool wentOn = false, resumedAfterStop = false;
        auto body = [&]() -> Routine {
            Probe probe{&destroyed};
            co_await NextFrame{};
            c.stop(runner, self);
            EXPECT_EQ(destroyed, 0) << "still running: the frame is not freed under it";
            wentOn = true;
            co_await NextFrame{};
            resumedAfterStop = true;
        };
        self = runner.Start(body());
        RunFrame();
        EXPECT_TRUE(wentOn);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(self.IsRunning());
        RunFrames(2);
        EXPECT_FALSE(resumedAfterStop);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(runner.runningCount(), 0u);
    }
}

// A handle keeps only the task's record: the task's frame goes when the task ends
// or is stopped, whoever holds handles, and a handle dropped by that very frame
// (a task holding the last handle to itself) frees the record once, afterwards.
TEST_F(RuntimeFixture, HandlesOutliveTheirTaskAndItsRunner) {
    struct Case {
        const char* name;
        // Ends the task started on `runner`, whose frame holds the only handle to it.
        std::function<void(std::unique_ptr<RoutineRunner>& runner, bool& finish)> end;
    };
    const Case cases[] = {
        {"it ends", [](std::unique_ptr<RoutineRunner>&, bool& finish) { finish = true; }},
        {"StopAll", [](std::unique_ptr<RoutineRunner>& r, bool&) { r->StopAll(); }},
        {"its runner is destroyed", [](std::unique_ptr<RoutineRunner>& r, bool&) { r.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runner = std::make_unique<RoutineRunner>();
        int destroyed = 0;
        bool finish = false;
        Coroutine* held = nullptr;
        auto body = [&](Coroutine& mine) -> Routine {
            Probe probe{&destroyed};
            co_await NextFrame{};   // `mine` is set once Start returned
            Coroutine self = mine;  // a copy in the frame
            held = &self;
            mine = Coroutine();     // now the frame's copy is the only handle
            while (!finish) co_await NextFrame{};
            EXPECT_TRUE(self.IsRunning()) << "running until its body ends";
        };
        Coroutine outer;
        outer = runner->Start(body(outer));
        RunFrame();  // the body takes its copy and drops the outer handle
        ASSERT_NE(held, nullptr);
        EXPECT_FALSE(outer.IsRunning());
        EXPECT_EQ(destroyed, 0);
        c.end(runner, finish);
        RunFrame();
        EXPECT_EQ(destroyed, 1);
        if (runner) {
            EXPECT_EQ(runner->runningCount(), 0u);
        }
    }

    // Handles copied out stay answerable after the task and its runner are gone.
    std::vector<Coroutine> copies;
    {
        RoutineRunner runner;
        Coroutine first = runner.Start([]() -> Routine { co_await WaitForSeconds(5); }());
        copies = {first, first};
        Coroutine moved = std::move(first);
        EXPECT_FALSE(first.IsRunning());
        EXPECT_TRUE(moved.IsRunning());
        copies.push_back(runner.Start([]() -> Routine { co_return; }()));  // ended in its first step
        EXPECT_EQ(runner.runningCount(), 1u);
    }
    for (const Coroutine& h : copies) EXPECT_FALSE(h.IsRunning());
    RoutineRunner other;
    EXPECT_FALSE(other.Stop(copies.front())) << "a handle of another runner's task";
}

// StopAll takes the whole list first: a task started while the stopped ones are
// destroyed stays, and a stopped one a destructor stops again is already off.
TEST_F(RuntimeFixture, StopAllKeepsTasksStartedWhileItDestroysTheStopped) {
    RoutineRunner runner;
    int late = 0;
    Coroutine second;
    struct OnDestroy {
        std::function<void()> fn;
        ~OnDestroy() { fn(); }
    };
    std::vector<std::string> order;
    runner.Start([](RoutineRunner& r, Coroutine& second, int& late, std::vector<std::string>& order) -> Routine {
        OnDestroy d{[&] {
            order.push_back("first");
            EXPECT_FALSE(r.Stop(second));
            r.Start([](int& late) -> Routine {
                for (;;) {
                    co_await NextFrame{};
                    ++late;
                }
            }(late));
        }};
        co_await WaitForSeconds(100);
    }(runner, second, late, order));
    second = runner.Start([](std::vector<std::string>& order) -> Routine {
        OnDestroy d{[&] { order.push_back("second"); }};
        co_await WaitForSeconds(100);
    }(order));
    EXPECT_EQ(runner.runningCount(), 2u);
    runner.StopAll();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"})) << "stopped in start order";
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(runner.runningCount(), 1u);
    RunFrames(2);
    EXPECT_EQ(late, 2);
}

TEST_F(RuntimeFixture, AnExceptionInATaskIsLoggedAndEndsItAndReachesTheAwaitingParent) {
    AllowExceptionLogs();
    auto thrower = []() -> Task<int> {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    std::string caught;
    RoutineRunner runner;
    // Named lambdas: a coroutine lambda's captures live in the lambda object.
    auto guarded = [&]() -> Routine {
        try {
            co_await thrower();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    auto bare = [&]() -> Routine { (void)co_await thrower(); };
    runner.Start(guarded());
    Coroutine unguarded = runner.Start(bare());
    RunFrame();
    EXPECT_EQ(caught, "boom");
    EXPECT_FALSE(unguarded.IsRunning());
    EXPECT_EQ(Logs(LogType::Exception), std::vector<std::string>{"boom"});
    EXPECT_EQ(runner.runningCount(), 0u);
}

TEST_F(RuntimeFixture, OperationCompletedOnAnotherThreadResumesOnTheMainThreadInALaterFrame) {
    auto op = std::make_shared<AsyncOperation>();
    const auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    int resumedFrame = 0;
    RoutineRunner runner;
    auto waiter = [&]() -> Routine {
        co_await op;
        resumedOn = std::this_thread::get_id();
        resumedFrame = Time::frameCount();
    };
    runner.Start(waiter());
    RunFrames(2);
    EXPECT_EQ(resumedFrame, 0);
    std::thread producer([op] {
        op->SetProgress(0.5f);
        op->Complete();
    });
    producer.join();
    EXPECT_EQ(resumedFrame, 0) << "nothing runs on the producer's thread";
    RunFrame();
    EXPECT_EQ(resumedFrame, 3);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(RuntimeFixture, AwaitingAStartedCoroutineWaitsUntilItStops) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> frames;
    int parentAt = 0;
    auto parent = [&]() -> Routine {
        Coroutine inner = host->StartCoroutine(WaitNextFrames(2, frames));
        co_await inner;
        parentAt = Time::frameCount();
    };
    RunFrame();
    host->StartCoroutine(parent());
    RunFrames(4);
    EXPECT_EQ(frames, (std::vector<int>{2, 3}));
    EXPECT_EQ(parentAt, 4) << "checked like a predicate, in the frame after it ended";
}

TEST(VirtualRuntime, AnExceptionLeftInAHookFailsTheTestUnlessAllowed) {
    EXPECT_NONFATAL_FAILURE(
        {
            Palquin::Testing::VirtualRuntime engine;
            Application::Log(LogType::Exception, "stray", "");
        },
        "unexpected exception: stray");
    Palquin::Testing::VirtualRuntime allowed;
    allowed.allowExceptionLogs = true;
    Application::Log(LogType::Exception, "expected", "");
}

TEST_F(RuntimeFixture, TasksOutlivingTheRuntimeAreHarmless) {
    auto runner = std::make_unique<RoutineRunner>();
    {
        VirtualRuntime other;
        runner->Start([]() -> Routine { co_await WaitForSeconds(5); }());
        other.RunFrame();
    }
    runner.reset();  // the awaiter must not touch the runtime that is gone
    SUCCEED();
}

}  // namespace
}  // namespace Palquin::Platform::Engine
