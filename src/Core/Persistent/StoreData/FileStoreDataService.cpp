#include "Core/Persistent/StoreData/FileStoreDataService.h"

#include <fmt/format.h>

namespace Palquin::Core::Persistent::StoreData {

using Platform::Storage::StorageResult;

namespace {

// Empty when the value is a plain name.
std::string NotPlain(std::string_view what, std::string_view value) {
    if (value.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        value.find("..") != std::string_view::npos)
        return std::string(what) + " is not a plain name: " + std::string(value);
    return {};
}

std::string EntityFolder(const Platform::Storage::DataFolder& folder) {
    auto path = folder.FullPath(FileStoreDataService::FOLDER);
    return path ? path->string() : (folder.root() / FileStoreDataService::FOLDER).string();
}

}  // namespace

FileStoreDataService::FileStoreDataService(const Json::IJsonService& serializationService,
                                           const Platform::Storage::DataFolder& dataFolder)
    : IStoreDataService(serializationService), directory(EntityFolder(dataFolder)), folder_(dataFolder) {
    (void)EnsureFolder();
}

StoreStatus FileStoreDataService::EnsureFolder() {
    if (folderReady_) return StoreStatus::Ok();
    auto status = folder_.CreateFolder(FOLDER);
    if (!status.ok()) return StoreStatus::Fail("Cannot create the entity folder: " + status.error);
    folderReady_ = true;
    return status;
}

StorageResult<std::string> FileStoreDataService::RowPath(std::string_view entityName, std::string_view entityId) const {
    if (auto why = NotPlain("Entity name", entityName); !why.empty()) return StorageResult<std::string>::Fail(why);
    if (entityName.empty() || entityName.find('-') != std::string_view::npos)
        return StorageResult<std::string>::Fail("Entity name must be non-empty and hold no '-': " +
                                                std::string(entityName));
    if (auto why = NotPlain("Entity id", entityId); !why.empty()) return StorageResult<std::string>::Fail(why);
    // "Game-.json" would be a row no id names.
    if (entityId.empty()) return StorageResult<std::string>::Fail("Entity id is empty");
    return StorageResult<std::string>::Ok(std::string(FOLDER) + "/" +
                                          fmt::format(fmt::runtime(ENTITIY_NAME_FORMAT), entityName, entityId));
}

std::optional<std::string> FileStoreDataService::CreatePath(std::string_view entityName, std::string_view entityId) const {
    auto relative = RowPath(entityName, entityId);
    if (!relative) return std::nullopt;
    auto path = folder_.FullPath(*relative);
    if (!path) return std::nullopt;
    return path->string();
}

bool FileStoreDataService::Exists(std::string_view entityName, std::string_view entityId) const {
    auto path = RowPath(entityName, entityId);
    return path && folder_.Exists(*path);
}

StoreResult<std::optional<std::string>> FileStoreDataService::ReadRow(std::string_view entityName,
                                                                      std::string_view entityId) {
    using Result = StoreResult<std::optional<std::string>>;
    auto path = RowPath(entityName, entityId);
    if (!path) return Result::Fail(path.error);
    if (!folder_.Exists(*path)) return Result::Ok(std::nullopt);
    auto text = folder_.ReadAllText(*path);
    if (!text) return Result::Fail("Cannot read " + *path + ": " + text.error);
    return Result::Ok(*text.value);
}

StoreStatus FileStoreDataService::WriteRow(std::string_view entityName, std::string_view entityId,
                                           const std::string& text) {
    auto path = RowPath(entityName, entityId);
    if (!path) return StoreStatus::Fail(path.error);
    if (auto ready = EnsureFolder(); !ready) return ready;
    auto status = folder_.WriteAllText(*path, text);
    if (!status.ok()) return StoreStatus::Fail("Cannot write " + *path + ": " + status.error);
    return status;
}

StoreResult<std::vector<std::string>> FileStoreDataService::ListIds(std::string_view entityName) {
    using Result = StoreResult<std::vector<std::string>>;
    if (auto why = NotPlain("Entity name", entityName); !why.empty()) return Result::Fail(why);
    const std::string prefix = std::string(entityName) + "-";
    constexpr std::string_view extension = ".json";
    auto names = folder_.List(FOLDER, prefix);
    if (!names) return Result::Fail("Cannot list " + std::string(FOLDER) + ": " + names.error);
    std::vector<std::string> ids;
    for (const auto& name : *names) {
        // "Game-.json" holds no id: never listed, as it could never be read or deleted.
        if (name.size() <= prefix.size() + extension.size() || !name.ends_with(extension) || !name.starts_with(prefix))
            continue;
        auto stem = name.substr(0, name.size() - extension.size());
        ids.push_back(stem.substr(stem.find('-') + 1));
    }
    return Result::Ok(std::move(ids));
}

StoreStatus FileStoreDataService::Delete(std::string_view entityName, std::string_view entityId) {
    auto path = RowPath(entityName, entityId);
    if (!path) return StoreStatus::Fail(path.error);
    auto status = folder_.Delete(*path);
    if (!status.ok()) return StoreStatus::Fail("Cannot delete " + *path + ": " + status.error);
    return status;
}

}  // namespace Palquin::Core::Persistent::StoreData
