#pragma once

// Entity rows as files "{name}-{id}.json" (UTF-8, no byte-order mark) in the folder
// "Entities" of the data folder. A row's id is the file name after the first "-",
// without ".json", so GUID ids with their own dashes come back whole and the name
// "Game" never lists the rows of "GameChatClearDate". Every write replaces the file
// atomically. A name or id that could leave the folder (a path separator, "..", NUL)
// and an empty id are refused, as a failure, before anything is read or written.

#include "Core/Persistent/StoreData/IStoreDataService.h"
#include "Platform/Storage/DataFolder.h"

namespace Palquin::Core::Persistent::StoreData {

class FileStoreDataService : public IStoreDataService {
public:
    static constexpr std::string_view ENTITIY_NAME_FORMAT = "{0}-{1}.json";
    static constexpr std::string_view FOLDER = "Entities";

    // Creates the folder when it is missing; when it cannot, every write tries again
    // and fails with the reason until the folder can be made.
    FileStoreDataService(const Json::IJsonService& serializationService, const Platform::Storage::DataFolder& dataFolder);

    StoreStatus Delete(std::string_view entityName, std::string_view entityId) override;

    // False for a name or id that is refused.
    bool Exists(std::string_view entityName, std::string_view entityId) const;
    // The row's full file path; nullopt for a name or id that is refused.
    std::optional<std::string> CreatePath(std::string_view entityName, std::string_view entityId) const;

    const std::string directory;

protected:
    StoreResult<std::optional<std::string>> ReadRow(std::string_view entityName, std::string_view entityId) override;
    StoreStatus WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) override;
    StoreResult<std::vector<std::string>> ListIds(std::string_view entityName) override;

    // "Entities/{name}-{id}.json" after the plain-name checks.
    Platform::Storage::StorageResult<std::string> RowPath(std::string_view entityName, std::string_view entityId) const;
    StoreStatus EnsureFolder();

    const Platform::Storage::DataFolder& folder_;

private:
    bool folderReady_ = false;
};

}  // namespace Palquin::Core::Persistent::StoreData
