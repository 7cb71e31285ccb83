#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"

#include <fmt/format.h>

#include <algorithm>

namespace Palquin::Core::Persistent::StoreData {

namespace {

std::optional<std::string> ReadKey(const Platform::Storage::PreferenceStore& store, const std::string& key) {
    auto text = store.GetString(key);
    if (!text && !store.lastError().empty()) throw StoreDataError("Cannot read preference " + key + ": " + store.lastError());
    return text;
}

void Check(const Platform::Storage::StorageStatus& status, const std::string& what) {
    if (!status.ok()) throw StoreDataError(what + ": " + status.error);
}

}  // namespace

PreferenceStoreDataService::EntitiyList::EntitiyList(const Json::IJsonService& serializationService,
                                                     Platform::Storage::PreferenceStore& store)
    : _serializationService(serializationService), store_(store) {}

std::vector<std::string> PreferenceStoreDataService::EntitiyList::GetAll(std::string_view name) const {
    auto text = ReadKey(store_, fmt::format(fmt::runtime(ENTITY_LIST_FORMAT), name));
    if (!text || text->empty()) return {};
    return _serializationService.Deserialize<std::vector<std::string>>(*text).value_or(std::vector<std::string>{});
}

void PreferenceStoreDataService::EntitiyList::Add(std::string_view name, std::string_view id) {
    auto ids = GetAll(name);
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.emplace_back(id);
    Write(name, ids);
}

void PreferenceStoreDataService::EntitiyList::Remove(std::string_view name, std::string_view id) {
    auto ids = GetAll(name);
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return;
    ids.erase(it);
    Write(name, ids);
}

void PreferenceStoreDataService::EntitiyList::Write(std::string_view name, const std::vector<std::string>& ids) {
    auto key = fmt::format(fmt::runtime(ENTITY_LIST_FORMAT), name);
    Check(store_.SetString(key, _serializationService.Serialize(ids)), "Cannot write preference " + key);
}

PreferenceStoreDataService::PreferenceStoreDataService(const Json::IJsonService& serializationService,
                                                       Platform::Storage::PreferenceStore& store)
    : IStoreDataService(serializationService), store_(store), _entitiyList(serializationService, store) {}

std::string PreferenceStoreDataService::RowKey(std::string_view entityName, std::string_view entityId) {
    return fmt::format(fmt::runtime(ENTITY_NAME_FORMAT), entityName, entityId);
}

std::optional<std::string> PreferenceStoreDataService::ReadRow(std::string_view entityName, std::string_view entityId) {
    return ReadKey(store_, RowKey(entityName, entityId));
}

void PreferenceStoreDataService::WriteRow(std::string_view entityName, std::string_view entityId,
                                          const std::string& text) {
    _entitiyList.Add(entityName, entityId);
    auto key = RowKey(entityName, entityId);
    Check(store_.SetString(key, text), "Cannot write preference " + key);
}

std::vector<std::string> PreferenceStoreDataService::ListIds(std::string_view entityName) {
    return _entitiyList.GetAll(entityName);
}

void PreferenceStoreDataService::Delete(std::string_view entityName, std::string_view entityId) {
    auto key = RowKey(entityName, entityId);
    Check(store_.DeleteKey(key), "Cannot delete preference " + key);
    _entitiyList.Remove(entityName, entityId);
}

void PreferenceStoreDataService::DeleteAll(std::string_view entityName, const EntityIdFilter& entityIdFilter) {
    for (const auto& id : _entitiyList.GetAll(entityName)) {
        if (!entityIdFilter || entityIdFilter(id)) Delete(entityName, id);
    }
}

}  // namespace Palquin::Core::Persistent::StoreData
