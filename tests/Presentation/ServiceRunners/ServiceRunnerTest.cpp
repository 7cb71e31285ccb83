// The service runner: one task at a time, High before Low, the shared progress
// box, completion checks (true, false, missing, throwing), operations that throw,
// and the onRunning notice.

#include "Presentation/ServiceRunners/ServiceRunner.h"

#include "Core/Dialogs/DialogFixture.h"
#include "Core/Dialogs/ProgressBar/ProgressBox.h"
#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Engine/Time.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin::Presentation::ServiceRunners;
using Palquin::Core::Dialogs::ProgressBar::ProgressBox;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::NextFrame;
using Palquin::Platform::Engine::Routine;

namespace {

class ServiceRunnerTest : public Palquin::Testing::DialogFixture {
public:
    ServiceRunner* runner = GameObject::Create("ServiceRunner")->AddComponent<ServiceRunner>();
    std::vector<std::string> trace;
    std::map<std::string, bool> ended;

    // An operation that notes its start, takes `frames` frames and notes its end.
    Routine Op(std::string name, int frames) {
        trace.push_back("start " + name);
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        trace.push_back("end " + name);
        ended[name] = true;
    }

    std::shared_ptr<AsyncTask> Submit(const std::string& name, AsyncTaskPriority priority, bool silent,
                                      int frames = 2) {
        auto task = runner->Run(Op(name, frames), silent, priority);
        task->onFinish = [this, name] {
            trace.push_back("finish " + name);
            return true;
        };
        return task;
    }

    int OpenBoxes() const {
        int open = 0;
        for (auto* box : canvas->GetComponentsInChildren<ProgressBox>(true))
            if (box->gameObject()->activeSelf() && !box->escaping()) ++open;
        return open;
    }

    bool Drained() { return RunUntil([&] { return runner->queue().count() == 0; }); }
};

}  // namespace

TEST_F(ServiceRunnerTest, AHighForegroundTaskOpensTheBoxBeforeItStarts) {
    Submit("a", AsyncTaskPriority::High, false);
    EXPECT_NE(runner->currentProgressBox(), nullptr) << "opened inside Run";
    EXPECT_TRUE(trace.empty()) << "the task has not started yet";
    ASSERT_TRUE(Drained());
    EXPECT_EQ(runner->currentProgressBox(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"start a", "end a", "finish a"}));
}

// Which tasks open the box and which task's end closes it.
TEST_F(ServiceRunnerTest, TheBoxIsSharedAndClosedByTheFirstForegroundTaskThatEnds) {
    struct Step {
        const char* name;
        AsyncTaskPriority priority;
        bool silent;
    };
    struct Case {
        const char* what;
        std::vector<Step> submitted;
        bool firstStartsAlone;  // a frame passes after the first submission
        bool boxAfterSubmitting;
        // Whether a box is open while each task runs (its start is the witness).
        std::vector<std::pair<const char*, bool>> boxWhileRunning;
    };
    const auto High = AsyncTaskPriority::High;
    const auto Low = AsyncTaskPriority::Low;
    const std::vector<Case> cases = {
        {"two high foreground tasks share one box", {{"a", High, false}, {"b", High, false}}, false, true,
         {{"a", true}, {"b", false}}},
        {"a low foreground task closes the box opened for a waiting high one",
         {{"low", Low, false}, {"high", High, false}}, true, true, {{"low", false}, {"high", false}}},
        {"a silent high task never opens the box", {{"s", High, true}}, false, false, {{"s", false}}},
        {"a low foreground task alone opens nothing", {{"l", Low, false}}, false, false, {{"l", false}}},
        {"a silent task ending leaves the box open", {{"s", High, true}, {"f", High, false}}, false,
         true, {{"s", true}, {"f", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clear();
        std::map<std::string, bool> boxAtStart;
        for (const Step& s : c.submitted) {
            auto task = runner->Run(
                [](ServiceRunnerTest* self, std::string name, std::map<std::string, bool>* seen) -> Routine {
                    (*seen)[name] = self->runner->currentProgressBox() != nullptr;
                    co_await NextFrame{};
                    co_await NextFrame{};
                }(this, s.name, &boxAtStart),
                s.silent, s.priority);
            task->onFinish = [] { return true; };
            if (c.firstStartsAlone && &s == &c.submitted.front()) RunFrame();
        }
        EXPECT_EQ(runner->currentProgressBox() != nullptr, c.boxAfterSubmitting);
        if (c.firstStartsAlone) {
            // The running low task ends first and closes the box the high one opened.
            RunUntil([&] { return runner->queue().count() == 1; });
            EXPECT_EQ(runner->currentProgressBox(), nullptr);
        }
        ASSERT_TRUE(Drained());
        RunFrames(2);
        for (auto [name, open] : c.boxWhileRunning) EXPECT_EQ(boxAtStart[name], open) << name;
        EXPECT_EQ(runner->currentProgressBox(), nullptr);
        EXPECT_EQ(OpenBoxes(), 0) << "every box that opened has closed";
    }
}

TEST_F(ServiceRunnerTest, HighRunsBeforeWaitingLowButNeverInterruptsTheRunningTask) {
    Submit("running", AsyncTaskPriority::Low, true, 3);
    RunFrame();
    ASSERT_EQ(trace, (std::vector<std::string>{"start running"}));
    Submit("low1", AsyncTaskPriority::Low, true, 1);
    Submit("low2", AsyncTaskPriority::Low, true, 1);
    Submit("high", AsyncTaskPriority::High, true, 1);
    ASSERT_TRUE(Drained());
    std::vector<std::string> starts;
    for (auto& line : trace)
        if (line.rfind("start ", 0) == 0) starts.push_back(line.substr(6));
    EXPECT_EQ(starts, (std::vector<std::string>{"running", "high", "low1", "low2"}));
}

TEST_F(ServiceRunnerTest, TheVerdictIsAskedOnlyOnceTheBoxHasFinishedClosing) {
    auto task = Submit("a", AsyncTaskPriority::High, false, 1);
    Palquin::Platform::Engine::Weak<ProgressBox> box = runner->currentProgressBox();
    box->AddCloseHandler([this](auto*) { trace.push_back("box closed"); });
    ASSERT_TRUE(Drained());
    EXPECT_EQ(trace, (std::vector<std::string>{"start a", "end a", "box closed", "finish a"}));
}

TEST_F(ServiceRunnerTest, CompletionChecksDecideWhetherATaskRunsAgain) {
    struct Case {
        const char* what;
        int falseAnswers;  // answers false this many times, then true
        bool throws;
        bool missing;
        int expectedChecks;
    };
    for (const Case& c : {Case{"true at once", 0, false, false, 1}, Case{"false twice, then true", 2, false, false, 3},
                          Case{"a throwing check drops the task", 0, true, false, 1},
                          Case{"no check: the task stays", 0, false, true, 0}}) {
        SCOPED_TRACE(c.what);
        engine.logs.clear();
        int made = 0, checks = 0;
        auto task = runner->RunAsPreProcess(
            [&made]() -> Routine {
                ++made;
                co_return;
            },
            true, AsyncTaskPriority::High, "check");
        if (!c.missing) {
            task->onFinish = [&] {
                ++checks;
                if (c.throws) throw std::runtime_error("check broke");
                return checks > c.falseAnswers;
            };
        }
        Submit("next", AsyncTaskPriority::Low, true, 1);
        trace.clear();
        RunFrames(10);
        if (c.missing) {
            EXPECT_GT(made, 3) << "rerun, once a frame";
            EXPECT_LT(made, 12);
            EXPECT_TRUE(trace.empty()) << "the task without a check holds the queue";
            task->onFinish = [] { return true; };
            ASSERT_TRUE(Drained());
            continue;
        }
        EXPECT_EQ(checks, c.expectedChecks);
        EXPECT_EQ(made, c.expectedChecks) << "the factory is called at each start";
        EXPECT_EQ(trace.front(), "start next") << "the next task ran afterwards";
        EXPECT_EQ(runner->queue().count(), 0u);
        auto errors = Logs(LogType::Error);
        EXPECT_EQ(errors.size(), c.throws ? 1u : 0u);
        if (c.throws) {
            EXPECT_NE(errors[0].find("check broke"), std::string::npos);
        }
        EXPECT_TRUE(Logs(LogType::Exception).empty()) << "a failed check is not an uncaught exception";
    }
}

TEST_F(ServiceRunnerTest, ARunOperationIsNotStartedTwice) {
    int checks = 0;
    auto task = runner->Run(Op("once", 1), true, AsyncTaskPriority::High);
    task->onFinish = [&] { return ++checks == 3; };
    ASSERT_TRUE(Drained());
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"start once", "end once"})) << "reruns end at once";
}

// A job whose last wait began after the loop's own (a reply read on a worker, say) is
// still seen the frame it ends: the next call goes out in that frame, not one later.
TEST_F(ServiceRunnerTest, TheCheckRunsInTheFrameTheOperationEnds) {
    auto read = std::make_shared<Palquin::Platform::Engine::AsyncOperation>();
    int endedIn = -1, checkedIn = -1;
    auto task = runner->Run([](std::shared_ptr<Palquin::Platform::Engine::AsyncOperation> op,
                               int& ended) -> Routine {
        co_await NextFrame{};
        co_await op;
        ended = Palquin::Platform::Engine::Time::frameCount();
    }(read, endedIn), true, AsyncTaskPriority::High);
    task->onFinish = [&] {
        checkedIn = Palquin::Platform::Engine::Time::frameCount();
        return true;
    };
    RunFrames(2);  // the job now waits for the operation, registered after the loop's wait
    read->Complete();
    ASSERT_TRUE(Drained());
    ASSERT_GE(endedIn, 0);
    EXPECT_EQ(checkedIn, endedIn);
}

TEST_F(ServiceRunnerTest, AnOperationThatThrowsIsReportedAndTheQueueGoesOn) {
    AllowExceptionLogs();
    bool asked = false;
    auto task = runner->Run([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("operation broke");
    }(), false, AsyncTaskPriority::High);
    task->onFinish = [&] { return asked = true; };
    Submit("next", AsyncTaskPriority::High, true, 1);
    ASSERT_TRUE(Drained());
    auto exceptions = Logs(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("operation broke"), std::string::npos);
    EXPECT_FALSE(asked) << "its check would read a reply that never came";
    EXPECT_EQ(trace.back(), "finish next");
    EXPECT_EQ(runner->currentProgressBox(), nullptr);
}

TEST_F(ServiceRunnerTest, OnRunningIsRaisedBeforeQueueingExceptForPreProcessing) {
    std::vector<std::pair<bool, AsyncTaskPriority>> raised;
    std::vector<std::size_t> queuedWhenRaised;
    auto subscription = runner->onRunning.Subscribe([&](bool silent, AsyncTaskPriority priority) {
        raised.emplace_back(silent, priority);
        queuedWhenRaised.push_back(runner->queue().count());
    });
    auto empty = []() -> Routine { co_return; };
    runner->Run(empty(), false, AsyncTaskPriority::Low)->onFinish = [] { return true; };
    runner->RunAsLowPriority(empty, "pushed")->onFinish = [] { return true; };
    runner->RunAsPreProcess(empty, false, AsyncTaskPriority::High, "shell")->onFinish = [] { return true; };
    EXPECT_EQ(raised, (std::vector<std::pair<bool, AsyncTaskPriority>>{{false, AsyncTaskPriority::Low},
                                                                         {true, AsyncTaskPriority::Low}}));
    EXPECT_EQ(queuedWhenRaised, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(runner->currentProgressBox(), nullptr) << "the pre-process task opened no box";
    auto& tasks = runner->queue().tasks();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0]->tag, "shell");
    EXPECT_TRUE(tasks[2]->silentMode) << "the low-priority form is silent";
    EXPECT_EQ(tasks[2]->tag, "pushed");
    ASSERT_TRUE(Drained());
}

TEST(AsyncTask, CompareToPutsHighFirst) {
    AsyncTask high, low, otherHigh;
    high.priority = otherHigh.priority = AsyncTaskPriority::High;
    low.priority = AsyncTaskPriority::Low;
    EXPECT_EQ(high.CompareTo(nullptr), 1);
    EXPECT_EQ(low.CompareTo(nullptr), 1);
    EXPECT_EQ(high.CompareTo(&low), -1);
    EXPECT_EQ(low.CompareTo(&high), 1);
    EXPECT_EQ(high.CompareTo(&otherHigh), 0);
}
