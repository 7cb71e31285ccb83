#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace Palquin::Core::Persistent::StoreData {

namespace {

StoreResult<std::optional<std::string>> ReadKey(const Platform::Storage::PreferenceStore& store, const std::string& key) {
    auto text = store.GetString(key);
    if (!text && !store.lastError().empty())
        return StoreResult<std::optional<std::string>>::Fail("Cannot read preference " + key + ": " + store.lastError());
    return StoreResult<std::optional<std::string>>::Ok(std::move(text));
}

StoreStatus Check(const Platform::Storage::StorageStatus& status, const std::string& what) {
    return status.ok() ? status : StoreStatus::Fail(what + ": " + status.error);
}

std::string ListKey(std::string_view name) {
    return fmt::format(fmt::runtime(PreferenceStoreDataService::EntitiyList::ENTITY_LIST_FORMAT), name);
}

}  // namespace

PreferenceStoreDataService::EntitiyList::EntitiyList(const Json::IJsonService& serializationService,
                                                     Platform::Storage::PreferenceStore& store)
    : _serializationService(serializationService), store_(store) {}

StoreResult<std::vector<std::string>> PreferenceStoreDataService::EntitiyList::Read(std::string_view name,
                                                                                   bool& damaged) const {
    using Result = StoreResult<std::vector<std::string>>;
    damaged = false;
    auto key = ListKey(name);
    auto text = ReadKey(store_, key);
    if (!text.ok()) return Result::Fail(std::move(text.error));
    if (!text.value || text.value->empty()) return Result::Ok({});
    try {
        return Result::Ok(_serializationService.Deserialize<std::vector<std::string>>(*text.value).value_or(
            std::vector<std::string>{}));
    } catch (const std::exception& e) {
        damaged = true;
        return Result::Fail("Index " + key + " is damaged: " + e.what());
    }
}

StoreResult<std::vector<std::string>> PreferenceStoreDataService::EntitiyList::GetAll(std::string_view name) const {
    bool damaged = false;
    return Read(name, damaged);
}

StoreStatus PreferenceStoreDataService::EntitiyList::Add(std::string_view name, std::string_view id) {
    bool damaged = false;
    auto ids = Read(name, damaged);
    if (!ids.ok() && !damaged) return ids.status();
    if (std::find(ids->begin(), ids->end(), id) != ids->end()) return StoreStatus::Ok();
    ids->emplace_back(id);
    return Write(name, *ids);
}

StoreStatus PreferenceStoreDataService::EntitiyList::Remove(std::string_view name, std::string_view id) {
    auto ids = GetAll(name);
    if (!ids.ok()) return ids.status();
    auto it = std::find(ids->begin(), ids->end(), id);
    if (it == ids->end()) return StoreStatus::Ok();
    ids->erase(it);
    return Write(name, *ids);
}

StoreStatus PreferenceStoreDataService::EntitiyList::Write(std::string_view name, const std::vector<std::string>& ids) {
    auto key = ListKey(name);
    return Check(store_.SetString(key, _serializationService.Serialize(ids)), "Cannot write preference " + key);
}

PreferenceStoreDataService::PreferenceStoreDataService(const Json::IJsonService& serializationService,
                                                       Platform::Storage::PreferenceStore& store)
    : IStoreDataService(serializationService), store_(store), _entitiyList(serializationService, store) {}

std::string PreferenceStoreDataService::RowKey(std::string_view entityName, std::string_view entityId) {
    return fmt::format(fmt::runtime(ENTITY_NAME_FORMAT), entityName, entityId);
}

StoreResult<std::optional<std::string>> PreferenceStoreDataService::ReadRow(std::string_view entityName,
                                                                            std::string_view entityId) {
    return ReadKey(store_, RowKey(entityName, entityId));
}

StoreStatus PreferenceStoreDataService::WriteRow(std::string_view entityName, std::string_view entityId,
                                                 const std::string& text) {
    if (auto indexed = _entitiyList.Add(entityName, entityId); !indexed) return indexed;
    auto key = RowKey(entityName, entityId);
    return Check(store_.SetString(key, text), "Cannot write preference " + key);
}

StoreResult<std::vector<std::string>> PreferenceStoreDataService::ListIds(std::string_view entityName) {
    return _entitiyList.GetAll(entityName);
}

StoreStatus PreferenceStoreDataService::Delete(std::string_view entityName, std::string_view entityId) {
    auto key = RowKey(entityName, entityId);
    if (auto deleted = Check(store_.DeleteKey(key), "Cannot delete preference " + key); !deleted) return deleted;
    return _entitiyList.Remove(entityName, entityId);
}

}  // namespace Palquin::Core::Persistent::StoreData
