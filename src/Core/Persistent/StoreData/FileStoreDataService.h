#pragma once

// Entity rows as files "{name}-{id}.json" (UTF-8, no byte-order mark) in the folder
// "Entities" of the data folder. A row's id is the file name after the first "-",
// without ".json", so GUID ids with their own dashes come back whole and the name
// "Game" never lists the rows of "GameChatClearDate". Every write replaces the file
// atomically. A name or id that could leave the folder (a path separator, "..", NUL)
// is refused with std::invalid_argument before anything is read or written.

#include "Core/Persistent/StoreData/IStoreDataService.h"
#include "Platform/Storage/DataFolder.h"

namespace Palquin::Core::Persistent::StoreData {

class FileStoreDataService final : public IStoreDataService {
public:
    static constexpr std::string_view ENTITIY_NAME_FORMAT = "{0}-{1}.json";
    static constexpr std::string_view FOLDER = "Entities";

    // Creates the folder when it is missing (StoreDataError when it cannot).
    FileStoreDataService(const Json::IJsonService& serializationService, const Platform::Storage::DataFolder& dataFolder);

    void Delete(std::string_view entityName, std::string_view entityId) override;
    void DeleteAll(std::string_view entityName, const EntityIdFilter& entityIdFilter = {}) override;

    bool Exists(std::string_view entityName, std::string_view entityId) const;
    // The row's full file path.
    std::string CreatePath(std::string_view entityName, std::string_view entityId) const;

    const std::string directory;

protected:
    std::optional<std::string> ReadRow(std::string_view entityName, std::string_view entityId) override;
    void WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) override;
    std::vector<std::string> ListIds(std::string_view entityName) override;

private:
    // "Entities/{name}-{id}.json" after the plain-name checks.
    std::string RowPath(std::string_view entityName, std::string_view entityId) const;

    const Platform::Storage::DataFolder& folder_;
};

}  // namespace Palquin::Core::Persistent::StoreData
