/*
 * Callers put batches on a queue under mutex_, and one thread takes them off the front, applies
 * each and counts it in durable_. Since submitted_ and durable_ both go up by one in queue order,
 * batch n has been applied once durable_ reaches n. One condition variable serves the thread
 * waiting for work and the callers waiting for a batch.
 */
#include "Platform/Storage/BackgroundWriter.h"

#include "Platform/Storage/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

namespace Palquin::Platform::Storage {

namespace fs = std::filesystem;

BackgroundWriter::BackgroundWriter() : thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::uint64_t BackgroundWriter::Submit(std::vector<FileChange> batch) {
    std::uint64_t number;
    {
        std::lock_guard lock(mutex_);
        number = ++submitted_;
        queue_.push_back(std::move(batch));
    }
    // Wakes all, because callers in WaitUntilDurable wait on the same variable and a single
    // wake-up could go to one of them instead of the thread.
    changed_.notify_all();
    return number;
}

std::uint64_t BackgroundWriter::durable() const {
    std::lock_guard lock(mutex_);
    return durable_;
}

void BackgroundWriter::WaitUntilDurable(std::uint64_t batch) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return durable_ >= batch; });
}

std::string BackgroundWriter::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, std::string());
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything submitted is durable
        auto batch = std::move(queue_.front());
        queue_.pop_front();
        // The disk work runs unlocked so that Submit never waits for it; Apply also locks mutex_
        // itself to store its errors.
        lock.unlock();
        Apply(batch);
        lock.lock();
        // Counted only after Apply has stored its errors, so whoever waited for the batch finds
        // them with TakeErrors.
        ++durable_;
        changed_.notify_all();
    }
}

void BackgroundWriter::Apply(std::vector<FileChange>& batch) {
    // The last change of each path is the one that counts.
    std::unordered_map<std::string, std::size_t> last;
    // For the paths a, b, a this ends with a at 2 and b at 1, so the loop below skips index 0.
    for (std::size_t i = 0; i < batch.size(); ++i) last[batch[i].path.string()] = i;
    std::set<fs::path> folders;
    std::string errors;
    auto fail = [&errors](const std::string& line) {
        if (!errors.empty()) errors += "\n";
        errors += line;
    };
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const FileChange& change = batch[i];
        if (last[change.path.string()] != i) continue;
        // Deleting a file that is already gone counts as done.
        if (change.content) {
            auto status = WriteFileAtomically(change.path, *change.content, /*syncFolder=*/false);
            if (!status.ok()) fail(status.error);
        } else if (::unlink(change.path.c_str()) != 0 && errno != ENOENT) {
            fail("Could not delete \"" + change.path.string() + "\": " + std::strerror(errno));
        }
        folders.insert(change.path.parent_path());
    }
    // Comes after all renames and deletions, so one flush per folder covers them.
    for (const auto& folder : folders) {
        auto status = SyncFolder(folder);
        if (!status.ok()) fail(status.error);
    }
    if (errors.empty()) return;
    std::lock_guard lock(mutex_);
    if (!errors_.empty()) errors_ += "\n";
    errors_ += errors;
}

}  // namespace Palquin::Platform::Storage
