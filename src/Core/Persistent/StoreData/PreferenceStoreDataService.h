#pragma once

// Entity rows in the preference store: each row under the key "{name}-{id}", and per
// name an index "{name}.entitiyList" holding a JSON array of the ids in the order
// they were first saved. A row is found by LoadAll and DeleteAll only through the
// index. The index is written before a new row and after a deleted one.

#include "Core/Persistent/StoreData/IStoreDataService.h"
#include "Platform/Storage/PreferenceStore.h"

namespace Palquin::Core::Persistent::StoreData {

class PreferenceStoreDataService final : public IStoreDataService {
public:
    static constexpr std::string_view ENTITY_NAME_FORMAT = "{0}-{1}";

    // The id index of each entity name.
    class EntitiyList {
    public:
        static constexpr std::string_view ENTITY_LIST_FORMAT = "{0}.entitiyList";

        EntitiyList(const Json::IJsonService& serializationService, Platform::Storage::PreferenceStore& store);
        // Missing or empty index text gives an empty list; a damaged one raises JsonError.
        std::vector<std::string> GetAll(std::string_view name) const;
        // Appends the id when it is new; the index is rewritten only then.
        void Add(std::string_view name, std::string_view id);
        // Removes the first occurrence; the index is rewritten only when one was found.
        void Remove(std::string_view name, std::string_view id);

    private:
        void Write(std::string_view name, const std::vector<std::string>& ids);
        const Json::IJsonService& _serializationService;
        Platform::Storage::PreferenceStore& store_;
    };

    PreferenceStoreDataService(const Json::IJsonService& serializationService, Platform::Storage::PreferenceStore& store);

    void Delete(std::string_view entityName, std::string_view entityId) override;
    void DeleteAll(std::string_view entityName, const EntityIdFilter& entityIdFilter = {}) override;

    EntitiyList& entitiyList() { return _entitiyList; }
    static std::string RowKey(std::string_view entityName, std::string_view entityId);

protected:
    std::optional<std::string> ReadRow(std::string_view entityName, std::string_view entityId) override;
    void WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) override;
    std::vector<std::string> ListIds(std::string_view entityName) override;

private:
    Platform::Storage::PreferenceStore& store_;
    EntitiyList _entitiyList;
};

}  // namespace Palquin::Core::Persistent::StoreData
