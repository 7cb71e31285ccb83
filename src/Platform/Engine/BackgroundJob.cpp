#include "Platform/Engine/BackgroundJob.h"

#include <system_error>
#include <utility>

namespace Palquin::Platform::Engine {

std::atomic<std::size_t> BackgroundJob::running_{0};

std::shared_ptr<BackgroundJob> BackgroundJob::Start(std::function<void()> work) {
    auto job = std::make_shared<BackgroundJob>(Token{});
    job->work_ = std::move(work);
    running_.fetch_add(1, std::memory_order_acq_rel);
    // The thread holds the job's own pointer, not a shared one: the job's destructor
    // joins it, so it never outlives the job.
    BackgroundJob* self = job.get();
    try {
        job->thread_ = std::thread([self] { self->Run(); });
    } catch (const std::system_error&) {
        job->Run();  // no thread to be had: the work runs here, late but whole
    }
    return job;
}

void BackgroundJob::Run() {
    try {
        work_();
    } catch (...) {
        failed_.store(true, std::memory_order_release);
    }
    work_ = nullptr;  // what the work captured goes with it, on this thread
    // Done before the count drops, so a fence that sees no job running finds every
    // job it waited for done.
    Complete();
    running_.fetch_sub(1, std::memory_order_acq_rel);
}

void BackgroundJob::Wait() {
    if (thread_.joinable()) thread_.join();
}

BackgroundJob::~BackgroundJob() { Wait(); }

}  // namespace Palquin::Platform::Engine
