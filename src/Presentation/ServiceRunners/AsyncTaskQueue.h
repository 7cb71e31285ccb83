#pragma once

// The service runner's waiting list: kept sorted by AsyncTask::CompareTo (High
// first), equal priorities in the order they were submitted. The running task
// stays in the list until it is removed, so a High task submitted meanwhile may
// sort before it; the runner already holds the running one.
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Presentation/ServiceRunners/AsyncTask.h"

namespace Palquin::Presentation::ServiceRunners {

class AsyncTaskQueue {
public:
    std::size_t count() const { return tasks_.size(); }

    // Wraps a ready operation: the first start runs it, every later start of
    // the same task gets an operation that has already ended.
    std::shared_ptr<AsyncTask> Enqueue(Platform::Engine::Routine operation, bool silentMode,
                                       AsyncTaskPriority priority);
    std::shared_ptr<AsyncTask> Enqueue(AsyncTask::Job factory, bool silentMode, AsyncTaskPriority priority,
                                       std::string tag);
    // The first task; the queue must not be empty.
    const std::shared_ptr<AsyncTask>& Peek() const { return tasks_.front(); }
    // Removes that task object wherever it stands.
    void Remove(const AsyncTask* task);

    const std::vector<std::shared_ptr<AsyncTask>>& tasks() const { return tasks_; }

private:
    std::shared_ptr<AsyncTask> Add(std::shared_ptr<AsyncTask> task);
    std::vector<std::shared_ptr<AsyncTask>> tasks_;
};

}  // namespace Palquin::Presentation::ServiceRunners
