/*
 * Keeps the waiting tasks in order: both Enqueue forms end in Add, which appends the task and
 * sorts the list again.
 */
#include "Presentation/ServiceRunners/AsyncTaskQueue.h"

#include <algorithm>
#include <utility>

namespace Palquin::Presentation::ServiceRunners {

using Platform::Engine::Routine;

std::shared_ptr<AsyncTask> AsyncTaskQueue::Enqueue(Routine operation, bool silentMode, AsyncTaskPriority priority) {
    // Held through a shared pointer so that all copies of the job refer to one routine, and the
    // first start takes it for good.
    auto held = std::make_shared<Routine>(std::move(operation));
    // Moving the operation out leaves an empty routine, which ends at once.
    return Enqueue([held]() { return std::move(*held); }, silentMode, priority, "Routine");
}

std::shared_ptr<AsyncTask> AsyncTaskQueue::Enqueue(AsyncTask::Job factory, bool silentMode, AsyncTaskPriority priority,
                                                   std::string tag) {
    auto task = std::make_shared<AsyncTask>();
    task->job = std::move(factory);
    task->silentMode = silentMode;
    task->priority = priority;
    task->tag = std::move(tag);
    return Add(std::move(task));
}

std::shared_ptr<AsyncTask> AsyncTaskQueue::Add(std::shared_ptr<AsyncTask> task) {
    tasks_.push_back(task);
    // The sort must be stable to keep equal priorities in submission order: with Low A and Low B
    // waiting, adding High C gives C, A, B.
    std::stable_sort(tasks_.begin(), tasks_.end(),
                     [](const auto& a, const auto& b) { return a->CompareTo(b.get()) < 0; });
    return task;
}

// Matches by address; a task that is no longer listed, or null, leaves the queue unchanged.
void AsyncTaskQueue::Remove(const AsyncTask* task) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [task](const auto& t) { return t.get() == task; });
    if (it != tasks_.end()) tasks_.erase(it);
}

}  // namespace Palquin::Presentation::ServiceRunners
