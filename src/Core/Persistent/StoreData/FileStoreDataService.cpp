#include "Core/Persistent/StoreData/FileStoreDataService.h"

#include <fmt/format.h>

namespace Palquin::Core::Persistent::StoreData {

namespace {

void RequirePlain(std::string_view what, std::string_view value) {
    if (value.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        value.find("..") != std::string_view::npos)
        throw std::invalid_argument(std::string(what) + " is not a plain name: " + std::string(value));
}

std::string CreateFolder(const Platform::Storage::DataFolder& folder) {
    auto status = folder.CreateFolder(FileStoreDataService::FOLDER);
    if (!status.ok()) throw StoreDataError("Cannot create the entity folder: " + status.error);
    auto path = folder.FullPath(FileStoreDataService::FOLDER);
    if (!path) throw StoreDataError("Cannot locate the entity folder: " + path.error);
    return path->string();
}

}  // namespace

FileStoreDataService::FileStoreDataService(const Json::IJsonService& serializationService,
                                           const Platform::Storage::DataFolder& dataFolder)
    : IStoreDataService(serializationService), directory(CreateFolder(dataFolder)), folder_(dataFolder) {}

std::string FileStoreDataService::RowPath(std::string_view entityName, std::string_view entityId) const {
    RequirePlain("Entity name", entityName);
    if (entityName.empty() || entityName.find('-') != std::string_view::npos)
        throw std::invalid_argument("Entity name must be non-empty and hold no '-': " + std::string(entityName));
    RequirePlain("Entity id", entityId);
    return std::string(FOLDER) + "/" + fmt::format(fmt::runtime(ENTITIY_NAME_FORMAT), entityName, entityId);
}

std::string FileStoreDataService::CreatePath(std::string_view entityName, std::string_view entityId) const {
    auto path = folder_.FullPath(RowPath(entityName, entityId));
    if (!path) throw std::invalid_argument(path.error);
    return path->string();
}

bool FileStoreDataService::Exists(std::string_view entityName, std::string_view entityId) const {
    return folder_.Exists(RowPath(entityName, entityId));
}

std::optional<std::string> FileStoreDataService::ReadRow(std::string_view entityName, std::string_view entityId) {
    auto path = RowPath(entityName, entityId);
    if (!folder_.Exists(path)) return std::nullopt;
    auto text = folder_.ReadAllText(path);
    if (!text) throw StoreDataError("Cannot read " + path + ": " + text.error);
    return *text;
}

void FileStoreDataService::WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) {
    auto path = RowPath(entityName, entityId);
    auto status = folder_.WriteAllText(path, text);
    if (!status.ok()) throw StoreDataError("Cannot write " + path + ": " + status.error);
}

std::vector<std::string> FileStoreDataService::ListIds(std::string_view entityName) {
    RequirePlain("Entity name", entityName);
    const std::string prefix = std::string(entityName) + "-";
    constexpr std::string_view extension = ".json";
    auto names = folder_.List(FOLDER, prefix);
    if (!names) throw StoreDataError("Cannot list " + std::string(FOLDER) + ": " + names.error);
    std::vector<std::string> ids;
    for (const auto& name : *names) {
        if (name.size() < prefix.size() + extension.size() || !name.ends_with(extension) || !name.starts_with(prefix))
            continue;
        auto stem = name.substr(0, name.size() - extension.size());
        ids.push_back(stem.substr(stem.find('-') + 1));
    }
    return ids;
}

void FileStoreDataService::Delete(std::string_view entityName, std::string_view entityId) {
    auto path = RowPath(entityName, entityId);
    auto status = folder_.Delete(path);
    if (!status.ok()) throw StoreDataError("Cannot delete " + path + ": " + status.error);
}

void FileStoreDataService::DeleteAll(std::string_view entityName, const EntityIdFilter& entityIdFilter) {
    for (const auto& id : ListIds(entityName)) {
        if (!entityIdFilter || entityIdFilter(id)) Delete(entityName, id);
    }
}

}  // namespace Palquin::Core::Persistent::StoreData
