#pragma once

// Makes batches of file changes durable on a thread of its own, so no frame waits
// for the disk. A batch is a list of whole-file writes and deletions; each write
// goes through a temporary file that is flushed and renamed into place (a crash
// leaves the old file or the new one, never a part), and the folders a batch
// changed are flushed once, after the whole batch.
//
//   BackgroundWriter writer;
//   auto batch = writer.Submit({{path, std::make_shared<const std::string>(json)}, {gone, nullptr}});
//   writer.WaitUntilDurable(batch);      // only where a caller must know (tests, shutdown)
//
// Batches are applied one after the other in the order they were submitted; within
// one, a later change of a path replaces an earlier one. Paths are absolute and
// already checked by the caller. Failures do not stop a batch: the others still
// happen, and TakeErrors reports them. Any thread may call; the destructor makes
// every submitted batch durable, then stops the thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Palquin::Platform::Storage {

struct FileChange {
    std::filesystem::path path;
    std::shared_ptr<const std::string> content;  // null: delete the file
};

class BackgroundWriter {
public:
    BackgroundWriter();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues the batch and returns its number (1, 2, ...). An empty batch is applied at once.
    std::uint64_t Submit(std::vector<FileChange> batch);
    // The number of the last batch that is on the disk (0: none yet).
    std::uint64_t durable() const;
    void WaitUntilDurable(std::uint64_t batch) const;
    // What failed since the last call, one line per failure; empty when nothing did.
    std::string TakeErrors();

private:
    void Run();
    void Apply(std::vector<FileChange>& batch);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::vector<FileChange>> queue_;
    std::uint64_t submitted_ = 0;
    std::uint64_t durable_ = 0;
    std::string errors_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it reads exists
};

}  // namespace Palquin::Platform::Storage
