#pragma once

// One entity back end: stores the rows of an entity name as JSON texts. The rows are
// the entities written by the JSON service, `entityId` included; nothing is cached,
// so every Load reads and parses the stored text again.
//
//   store.Save("OAuthTokens", id, tokens);
//   std::optional<OAuthTokens> t = store.Load<OAuthTokens>("OAuthTokens", id);
//   std::vector<OAuthTokens> all = store.LoadAll<OAuthTokens>("OAuthTokens");
//
// Failures are raised to the caller: a stored text that no longer parses raises
// Json::JsonError, a disk failure StoreDataError; the caller decides what they mean.
// Only the repository calls a back end. Main thread only.

#include "Core/Json/IJsonService.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Core::Persistent::StoreData {

class StoreDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using EntityIdFilter = std::function<bool(const std::string&)>;

class IStoreDataService {
public:
    explicit IStoreDataService(const Json::IJsonService& serializationService)
        : _serializationService(serializationService) {}
    virtual ~IStoreDataService() = default;
    IStoreDataService(const IStoreDataService&) = delete;
    IStoreDataService& operator=(const IStoreDataService&) = delete;

    // A row that is not stored is no error.
    virtual void Delete(std::string_view entityName, std::string_view entityId) = 0;
    // Every row of the name, or those whose id the filter accepts.
    virtual void DeleteAll(std::string_view entityName, const EntityIdFilter& entityIdFilter = {}) = 0;

    // The stored row, `defaultValue` when there is none, nullopt for a row stored as null.
    template <class T>
    std::optional<T> Load(std::string_view entityName, std::string_view entityId,
                          std::optional<T> defaultValue = std::nullopt) {
        auto text = ReadRow(entityName, entityId);
        if (!text) return defaultValue;
        return _serializationService.Deserialize<T>(*text);
    }

    // Every stored row of the name that is not null, in the back end's order.
    template <class T>
    std::vector<T> LoadAll(std::string_view entityName) {
        std::vector<T> rows;
        for (const auto& id : ListIds(entityName)) {
            if (auto row = Load<T>(entityName, id)) rows.push_back(std::move(*row));
        }
        return rows;
    }

    // Creates or replaces the row whole.
    template <class T>
    void Save(std::string_view entityName, std::string_view entityId, const T& value) {
        WriteRow(entityName, entityId, _serializationService.Serialize(value));
    }

protected:
    // The stored text of a row; nullopt when the row does not exist.
    virtual std::optional<std::string> ReadRow(std::string_view entityName, std::string_view entityId) = 0;
    virtual void WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) = 0;
    virtual std::vector<std::string> ListIds(std::string_view entityName) = 0;

    const Json::IJsonService& _serializationService;
};

}  // namespace Palquin::Core::Persistent::StoreData
