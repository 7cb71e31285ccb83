#pragma once

// The one door through which services keep entities on the device. The caller names
// only the entity type; the configuration picks the entity name and the back end.
//
//   auto rows = repository.GetAll<OAuthTokens>();        // StoreResult: keep the first row
//   if (!rows.ok()) ...;                                  // some row unreadable, already logged
//   repository.Insert(tokens);                           // new GUID id, row saved
//   tokens.accessToken.reset(); repository.Update(tokens);
//   repository.DeleteAll<OAuthTokens>();                 // every row of the type
//
// Failures of the back ends (a stored row that no longer parses, a disk or database
// failure) are values (Core/Persistent/StoreData/StoreResult.h), logged here once
// with the operation and the entity name; a caller only decides what they mean and
// does not log them again. Only a caller's own fault throws: Update of an entity
// without an id (std::invalid_argument("entityIs is invalid.")) and an entity type
// missing from the configuration (std::out_of_range). Main thread only, but for PrepareInsert.

#include "Core/Persistent/StoreData/StoreResult.h"
#include "DataAccess/DataAccessConfiguration.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::DataAccess {

using Core::Persistent::StoreData::StoreResult;
using Core::Persistent::StoreData::StoreStatus;

class IRepository {
public:
    virtual ~IRepository() = default;

    template <class T>
    StoreStatus Delete(const T& value) {
        const auto& c = ConfigOf<T>();
        return Logged("delete", c, c.storeDataService.Delete(c.entityName, value.entityId.value_or(std::string())));
    }

    // No entities: every row of T. Otherwise exactly the rows of the given entities.
    template <class T>
    StoreStatus DeleteAll(std::span<const T> entities = {}) {
        const auto& c = ConfigOf<T>();
        if (entities.empty()) return Logged("delete all", c, c.storeDataService.DeleteAll(c.entityName));
        std::vector<std::string> ids;
        for (const auto& e : entities)
            if (e.entityId) ids.push_back(*e.entityId);
        return Logged("delete", c, c.storeDataService.DeleteAll(c.entityName, [&ids](const std::string& id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        }));
    }
    template <class T>
    StoreStatus DeleteAll(const std::vector<T>& entities) {
        return DeleteAll<T>(std::span<const T>(entities));
    }
    template <class T, class... Rest>
    StoreStatus DeleteAll(const T& first, const Rest&... rest) {
        std::vector<T> entities{first, rest...};
        return DeleteAll<T>(std::span<const T>(entities));
    }

    // The row, or `defaultValue` when it is not stored or cannot be read (a failure).
    template <class T>
    StoreResult<std::optional<T>> Get(std::string_view id, std::optional<T> defaultValue = std::nullopt) {
        const auto& c = ConfigOf<T>();
        return Logged("read", c, c.storeDataService.template Load<T>(c.entityName, id, std::move(defaultValue)));
    }

    // Every readable row; rows that cannot be read are left out and make it a failure.
    template <class T>
    StoreResult<std::vector<T>> GetAll() {
        const auto& c = ConfigOf<T>();
        return Logged("read", c, c.storeDataService.template LoadAll<T>(c.entityName));
    }

    // Gives the entity a new id (replacing any it had) and saves it. The entity keeps
    // the new id even when the save fails, so a later Update writes the same row.
    template <class T>
    StoreStatus Insert(T& value) {
        const auto& c = ConfigOf<T>();
        value.entityId = NewEntityId();
        return Logged("insert", c, c.storeDataService.Save(c.entityName, *value.entityId, value));
    }

    // Insert in two steps, for rows made ready in bulk off the main thread. PrepareInsert
    // gives the entity a new id and writes its row's text, on any thread (the
    // configuration and the JSON services stay as the app was composed); InsertPrepared
    // then saves that text as Insert saves the entity, on the main thread, and fails as
    // Insert would when the text could not be written.
    //
    //   auto row = repository.PrepareInsert(game);   // a worker thread
    //   repository.InsertPrepared(game, row);         // the main thread, later
    using RowText = Core::Persistent::StoreData::RowText;
    template <class T>
    StoreResult<RowText> PrepareInsert(T& value) {
        const auto& c = ConfigOf<T>();
        value.entityId = NewEntityId();
        return c.storeDataService.WrittenRow(c.entityName, value);
    }
    template <class T>
    StoreStatus InsertPrepared(const T& value, const StoreResult<RowText>& row) {
        const auto& c = ConfigOf<T>();
        if (!row.ok()) return Logged("insert", c, StoreStatus::Fail(row.error));
        return Logged("insert", c, c.storeDataService.SaveText(c.entityName, value.entityId.value_or(std::string()), row.value));
    }
    // Replaces the entity's row whole.
    template <class T>
    StoreStatus Update(const T& value) {
        if (!value.entityId || value.entityId->empty()) throw std::invalid_argument("entityIs is invalid.");
        const auto& c = ConfigOf<T>();
        return Logged("update", c, c.storeDataService.Save(c.entityName, *value.entityId, value));
    }

protected:
    virtual const DataAccessConfiguration::Config& ConfigOf(std::type_index entityType) const = 0;
    // A random GUID: 32 lower-case hexadecimal digits in groups 8-4-4-4-12. Any thread
    // (PrepareInsert).
    virtual std::string NewEntityId() = 0;

private:
    // Logs a failure once: "Repository: cannot <operation> <entity name>: <error>".
    static void LogFailure(std::string_view operation, const std::string& entityName, const std::string& error);
    template <class R>
    static R Logged(std::string_view operation, const DataAccessConfiguration::Config& c, R result) {
        if (!result.ok()) LogFailure(operation, c.entityName, result.error);
        return result;
    }

    template <class T>
    const DataAccessConfiguration::Config& ConfigOf() const {
        return ConfigOf(std::type_index(typeid(T)));
    }
};

}  // namespace Palquin::DataAccess
