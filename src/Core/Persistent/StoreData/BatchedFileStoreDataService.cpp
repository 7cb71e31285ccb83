#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"

#include "Platform/Engine/Runtime.h"

#include <set>
#include <utility>

namespace Palquin::Core::Persistent::StoreData {

namespace {

constexpr std::string_view kExtension = ".json";

}  // namespace

BatchedFileStoreDataService::BatchedFileStoreDataService(const Json::IJsonService& serializationService,
                                                         const Platform::Storage::DataFolder& dataFolder)
    : FileStoreDataService(serializationService, dataFolder) {
    if (auto* runtime = Platform::Engine::Runtime::TryCurrent()) {
        frameEnd_ = runtime->AddFrameHook(Platform::Engine::FramePhase::FrameEnd, [this] { Commit(); });
    } else {
        commitEachChange_ = true;
    }
}

BatchedFileStoreDataService::~BatchedFileStoreDataService() {
    frameEnd_.Reset();
    Commit();
    // The writer's destructor finishes every batch before it returns.
}

void BatchedFileStoreDataService::Commit() {
    // Rows whose last change is on the disk are read from there again.
    const std::uint64_t durable = writer_.durable();
    std::erase_if(pending_, [durable](const auto& entry) { return entry.second.batch <= durable; });
    if (open_.empty()) return;
    // The folder is checked once a batch: a link put in its place must not take the rows out.
    auto folder = folder_.FullPath(FOLDER);
    if (!folder) {
        for (auto& [path, change] : pending_)
            if (change.batch == committed_ + 1) change.batch = 0;  // dropped: read from the disk again
        std::erase_if(pending_, [](const auto& entry) { return entry.second.batch == 0; });
        open_.clear();
        droppedError_ = "Cannot write the entity folder: " + folder.error;
        return;
    }
    ++committed_;
    writer_.Submit(std::exchange(open_, {}));
}

void BatchedFileStoreDataService::Flush() {
    Commit();
    writer_.WaitUntilDurable(committed_);
    const std::uint64_t durable = writer_.durable();
    std::erase_if(pending_, [durable](const auto& entry) { return entry.second.batch <= durable; });
}

StoreStatus BatchedFileStoreDataService::EarlierFailures() {
    std::string errors = writer_.TakeErrors();
    if (!droppedError_.empty()) {
        if (!errors.empty()) errors += "\n";
        errors += std::exchange(droppedError_, std::string());
    }
    if (errors.empty()) return StoreStatus::Ok();
    // Which rows kept their old text is not known: every row is written again when next saved.
    known_.clear();
    return StoreStatus::Fail("An earlier write did not reach the disk: " + errors);
}

void BatchedFileStoreDataService::Change(std::string relative, std::shared_ptr<const std::string> content) {
    // The name was checked by RowPath, so it stays in the folder made at construction.
    const std::string name = relative.substr(FOLDER.size() + 1);
    open_.push_back({std::filesystem::path(directory) / name, content});
    pending_.insert_or_assign(std::move(relative), Pending{std::move(content), committed_ + 1});
    if (commitEachChange_) Commit();
}

template <class Share>
StoreStatus BatchedFileStoreDataService::Keep(std::string_view entityName, std::string_view entityId,
                                              std::size_t fingerprint, Share share) {
    auto path = RowPath(entityName, entityId);
    if (!path) return StoreStatus::Fail(path.error);
    auto earlier = EarlierFailures();
    auto [known, added] = known_.try_emplace(*path, fingerprint);
    if (!added) {
        if (known->second == fingerprint) return earlier;
        known->second = fingerprint;
    }
    if (auto ready = EnsureFolder(); !ready) {
        known_.erase(known);
        return ready;
    }
    Change(std::move(*path), share());
    return earlier;
}

StoreStatus BatchedFileStoreDataService::WriteRow(std::string_view entityName, std::string_view entityId,
                                                  const std::string& text) {
    return Keep(entityName, entityId, Fingerprint(text), [&text] { return std::make_shared<const std::string>(text); });
}

StoreStatus BatchedFileStoreDataService::WriteRowText(std::string_view entityName, std::string_view entityId,
                                                      const RowText& row) {
    return Keep(entityName, entityId, row.fingerprint, [&row] { return row.text; });
}

StoreStatus BatchedFileStoreDataService::Delete(std::string_view entityName, std::string_view entityId) {
    auto path = RowPath(entityName, entityId);
    if (!path) return StoreStatus::Fail(path.error);
    auto earlier = EarlierFailures();
    known_.erase(*path);
    Change(std::move(*path), nullptr);
    return earlier;
}

StoreResult<std::optional<std::string>> BatchedFileStoreDataService::ReadRow(std::string_view entityName,
                                                                             std::string_view entityId) {
    using Result = StoreResult<std::optional<std::string>>;
    auto path = RowPath(entityName, entityId);
    if (!path) return Result::Fail(path.error);
    if (auto it = pending_.find(*path); it != pending_.end()) {
        if (!it->second.content) return Result::Ok(std::nullopt);
        return Result::Ok(*it->second.content);
    }
    auto read = FileStoreDataService::ReadRow(entityName, entityId);
    if (read.ok() && read.value) known_.insert_or_assign(std::move(*path), Fingerprint(*read.value));
    return read;
}

StoreResult<std::vector<std::string>> BatchedFileStoreDataService::ListIds(std::string_view entityName) {
    auto listed = FileStoreDataService::ListIds(entityName);
    if (!listed.ok()) return listed;
    const std::string prefix = std::string(FOLDER) + "/" + std::string(entityName) + "-";
    auto it = pending_.lower_bound(prefix);
    if (it == pending_.end() || !it->first.starts_with(prefix)) return listed;
    std::set<std::string> ids(std::make_move_iterator(listed.value.begin()), std::make_move_iterator(listed.value.end()));
    for (; it != pending_.end() && it->first.starts_with(prefix); ++it) {
        const std::string& path = it->first;
        if (!path.ends_with(kExtension) || path.size() <= prefix.size() + kExtension.size()) continue;
        std::string id = path.substr(prefix.size(), path.size() - prefix.size() - kExtension.size());
        if (it->second.content) ids.insert(std::move(id));
        else ids.erase(id);
    }
    listed.value.assign(std::make_move_iterator(ids.begin()), std::make_move_iterator(ids.end()));
    return listed;
}

}  // namespace Palquin::Core::Persistent::StoreData
