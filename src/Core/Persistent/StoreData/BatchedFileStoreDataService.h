#pragma once

// Entity rows as files, in the same folder and under the same names as
// FileStoreDataService, but no frame waits for the disk: a change is kept in
// memory at once (every read and listing sees it) and the changes of one frame
// go to the disk as one batch, on the writer's own thread, each file replaced
// atomically and the folder flushed once per batch. A row saved with the text it
// already has is not written at all. For rows that are saved in bulk, many in one
// frame (the match cache after a game-data reply, most of it unchanged).
//
//   BatchedFileStoreDataService store(json, dataFolder);   // commits at each frame's end
//   store.Save("Game", id, game);      // read back at once; on the disk after the frame
//   store.Flush();                     // waits until every change is on the disk
//
// With a current runtime the batch of a frame is handed over at its end; without
// one, each change is its own batch. The runtime must outlive the store. A batch
// that fails in part is reported by the next Save or Delete (the repository logs
// it); the rows it could not write keep their last stored text on the disk. The
// destructor waits until everything is on the disk. Main thread only.

#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Platform/Engine/Event.h"
#include "Platform/Storage/BackgroundWriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Palquin::Core::Persistent::StoreData {

class BatchedFileStoreDataService final : public FileStoreDataService {
public:
    BatchedFileStoreDataService(const Json::IJsonService& serializationService,
                                const Platform::Storage::DataFolder& dataFolder);
    ~BatchedFileStoreDataService() override;

    StoreStatus Delete(std::string_view entityName, std::string_view entityId) override;

    // Hands the changes made since the last commit to the writer as one batch.
    void Commit();
    // Commits, then waits until every change is on the disk.
    void Flush();
    // Batches handed to the writer so far.
    std::uint64_t committedBatches() const { return committed_; }

protected:
    StoreResult<std::optional<std::string>> ReadRow(std::string_view entityName, std::string_view entityId) override;
    StoreStatus WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) override;
    StoreStatus WriteRowText(std::string_view entityName, std::string_view entityId, const RowText& row) override;
    StoreResult<std::vector<std::string>> ListIds(std::string_view entityName) override;

private:
    // A row's latest change that may not be on the disk yet.
    struct Pending {
        std::shared_ptr<const std::string> content;  // null: deleted
        std::uint64_t batch = 0;
    };
    void Change(std::string relative, std::shared_ptr<const std::string> content);
    // A row's new text, kept unless the row already holds it; `share` gives the text to keep.
    template <class Share>
    StoreStatus Keep(std::string_view entityName, std::string_view entityId, std::size_t fingerprint, Share share);
    // Failures the writer reported since the last call, as a status.
    StoreStatus EarlierFailures();

    std::map<std::string, Pending, std::less<>> pending_;  // by relative path
    // A hash of each row's text as this store last read or wrote it, by relative
    // path: a row saved again with the same text is not written.
    std::unordered_map<std::string, std::size_t> known_;
    std::vector<Platform::Storage::FileChange> open_;       // the batch being gathered
    std::uint64_t committed_ = 0;
    std::string droppedError_;  // a batch refused before it reached the writer
    bool commitEachChange_ = false;
    Platform::Storage::BackgroundWriter writer_;
    Platform::Engine::Subscription frameEnd_;
};

}  // namespace Palquin::Core::Persistent::StoreData
