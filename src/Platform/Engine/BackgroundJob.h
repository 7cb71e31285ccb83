#pragma once

// One piece of work run on a thread of its own, awaited as an operation: for work
// too long for a frame that touches nothing of the main thread's (decoding a large
// reply into a model the main thread then takes over).
//
//   auto decoded = std::make_shared<Decoded>();
//   AsyncOperationPtr job = BackgroundJob::Start([decoded, body] { decoded->model = Read(*body); });
//   co_await job;                 // inside a Routine: resumes in a frame after the work ended
//
// The work owns what it reads and writes (captured by value or shared): it must not
// refer to the awaiting task's locals, since the task may be destroyed first. An
// exception that leaves the work is kept; `failed()` tells the awaiting task so, and
// it does the work its own way (the work's results are then not to be read).
// The job completes only after the work returned, so whatever the work wrote is
// visible to the task it resumes. The destructor waits for the work to end; abandoning
// the job does not stop the work. `running()` counts the jobs whose work has not ended
// (in the whole process), for tests that fence their frames on outstanding work.
// Start, Wait and the destructor: main thread (any one thread).

#include "Platform/Engine/AsyncOperation.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace Palquin::Platform::Engine {

class BackgroundJob final : public AsyncOperation {
public:
    // Starts the work at once. A thread that cannot be made runs the work here, before
    // returning (the job is then done already).
    static std::shared_ptr<BackgroundJob> Start(std::function<void()> work);
    ~BackgroundJob() override;

    // Blocks until the work has ended (at once when it has); for an owner of what the
    // work writes that goes away first.
    void Wait();
    // True once done when the work threw; its results are then not to be read.
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    static std::size_t running() { return running_.load(std::memory_order_acquire); }

    // Made through Start only (public for make_shared).
    struct Token {};
    explicit BackgroundJob(Token) {}

private:
    void Run();

    std::function<void()> work_;  // read by the work's thread only, once it runs
    std::atomic<bool> failed_{false};
    std::thread thread_;
    static std::atomic<std::size_t> running_;
};

}  // namespace Palquin::Platform::Engine
