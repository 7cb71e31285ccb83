#include "Platform/Engine/BackgroundJob.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;

class BackgroundJobTest : public RuntimeFixture {};

// The work runs on another thread while the frames go on; the task that awaits it
// resumes in a frame after it ended and reads what it wrote.
TEST_F(BackgroundJobTest, TheWorkRunsElsewhereAndItsTaskReadsWhatItWrote) {
    auto gate = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<std::optional<std::thread::id>>();
    std::optional<std::thread::id> seen;
    bool failed = true;
    Routine task = [](std::shared_ptr<std::atomic<bool>> gate, std::shared_ptr<std::optional<std::thread::id>> result,
                      std::optional<std::thread::id>& seen, bool& failed) -> Routine {
        std::shared_ptr<BackgroundJob> job = BackgroundJob::Start([gate, result] {
            while (!gate->load()) std::this_thread::yield();
            *result = std::this_thread::get_id();
        });
        AsyncOperationPtr awaited = job;
        co_await std::move(awaited);
        failed = job->failed();
        seen = *result;
    }(gate, result, seen, failed);
    RoutineRunner runner;
    runner.Start(std::move(task));
    RunFrames(3);
    EXPECT_FALSE(seen.has_value()) << "the task went on before the work ended";
    EXPECT_EQ(BackgroundJob::running(), 1u);

    gate->store(true);
    while (BackgroundJob::running() > 0) std::this_thread::yield();
    RunFrame();
    ASSERT_TRUE(seen.has_value());
    EXPECT_NE(*seen, std::this_thread::get_id());
    EXPECT_FALSE(failed);
}

// A work that throws ends the job as failed; one whose owner goes first is waited for.
TEST_F(BackgroundJobTest, AThrowingWorkFailsTheJobAndAnOwnerGoingFirstWaitsForIt) {
    auto thrown = BackgroundJob::Start([] { throw std::runtime_error("unreadable"); });
    thrown->Wait();
    EXPECT_TRUE(thrown->isDone());
    EXPECT_TRUE(thrown->failed());

    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        auto job = BackgroundJob::Start([finished] {
            std::this_thread::yield();
            finished->store(true);
        });
    }  // the destructor waits
    EXPECT_TRUE(finished->load());
    EXPECT_EQ(BackgroundJob::running(), 0u);
}

}  // namespace
}  // namespace Palquin::Platform::Engine
