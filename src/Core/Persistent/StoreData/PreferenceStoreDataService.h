#pragma once

// Entity rows in the preference store: each row under the key "{name}-{id}", and per
// name an index "{name}.entitiyList" holding a JSON array of the ids in the order
// they were first saved. A row is found by LoadAll and DeleteAll only through the
// index. The index is written before a new row and after a deleted one.
// An index text that no longer parses lists nothing (a failure); the next new row
// starts a fresh index, so the entity name is usable again. The rows the damaged
// index named stay in the store, unlisted.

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
        // Missing or empty index text gives an empty list; a damaged or unreadable one fails.
        StoreResult<std::vector<std::string>> GetAll(std::string_view name) const;
        // Appends the id when it is new; the index is rewritten only then. A damaged
        // index is replaced by one holding only this id.
        StoreStatus Add(std::string_view name, std::string_view id);
        // Removes the first occurrence; the index is rewritten only when one was found.
        StoreStatus Remove(std::string_view name, std::string_view id);

    private:
        // `damaged` tells a text that does not parse from a store that cannot be read.
        StoreResult<std::vector<std::string>> Read(std::string_view name, bool& damaged) const;
        StoreStatus Write(std::string_view name, const std::vector<std::string>& ids);
        const Json::IJsonService& _serializationService;
        Platform::Storage::PreferenceStore& store_;
    };

    PreferenceStoreDataService(const Json::IJsonService& serializationService, Platform::Storage::PreferenceStore& store);

    StoreStatus Delete(std::string_view entityName, std::string_view entityId) override;

    EntitiyList& entitiyList() { return _entitiyList; }
    static std::string RowKey(std::string_view entityName, std::string_view entityId);

protected:
    StoreResult<std::optional<std::string>> ReadRow(std::string_view entityName, std::string_view entityId) override;
    StoreStatus WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) override;
    StoreResult<std::vector<std::string>> ListIds(std::string_view entityName) override;

private:
    Platform::Storage::PreferenceStore& store_;
    EntitiyList _entitiyList;
};

}  // namespace Palquin::Core::Persistent::StoreData
