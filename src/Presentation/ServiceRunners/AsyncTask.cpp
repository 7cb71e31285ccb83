/*
 * Settles a task's verdict after a run and gives the ordering by which the queue sorts its tasks.
 */
#include "Presentation/ServiceRunners/AsyncTask.h"

#include <exception>

#include "Platform/Engine/Application.h"

namespace Palquin::Presentation::ServiceRunners {

using Platform::Engine::Debug;

void AsyncTask::Finish() {
    if (!onFinish) {
        disposed = false;
        return;
    }
    try {
        disposed = onFinish();
    } catch (const std::exception& e) {
        Debug::LogError("Completion check of task '" + tag + "' failed: " + e.what());
        disposed = true;
    } catch (...) {
        Debug::LogError("Completion check of task '" + tag + "' failed with an unknown exception");
        disposed = true;
    }
}

int AsyncTask::CompareTo(const AsyncTask* other) const {
    if (!other) return 1;
    auto mine = static_cast<int>(priority);
    auto theirs = static_cast<int>(other->priority);
    // Negated so that High sorts first: High (1) against Low (0) compares as 1 and returns -1,
    // which the queue's sort reads as "goes before".
    return -((mine > theirs) - (mine < theirs));
}

}  // namespace Palquin::Presentation::ServiceRunners
