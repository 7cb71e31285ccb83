#pragma once

// The one door through which services keep entities on the device. The caller names
// only the entity type; the configuration picks the entity name and the back end.
//
//   auto rows = repository.GetAll<OAuthTokens>();        // keep the first row
//   repository.Insert(tokens);                           // new GUID id, row saved
//   tokens.accessToken.reset(); repository.Update(tokens);
//   repository.DeleteAll<OAuthTokens>();                 // every row of the type
//
// Errors of the back ends (a stored row that no longer parses, a disk failure) pass
// through as exceptions; Update of an entity without an id throws
// std::invalid_argument("entityIs is invalid."). Main thread only.

#include "DataAccess/DataAccessConfiguration.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::DataAccess {

class IRepository {
public:
    virtual ~IRepository() = default;

    template <class T>
    void Delete(const T& value) {
        const auto& c = ConfigOf<T>();
        c.storeDataService.Delete(c.entityName, value.entityId.value_or(std::string()));
    }

    // No entities: every row of T. Otherwise exactly the rows of the given entities.
    template <class T>
    void DeleteAll(std::span<const T> entities = {}) {
        const auto& c = ConfigOf<T>();
        if (entities.empty()) {
            c.storeDataService.DeleteAll(c.entityName);
            return;
        }
        std::vector<std::string> ids;
        for (const auto& e : entities)
            if (e.entityId) ids.push_back(*e.entityId);
        c.storeDataService.DeleteAll(c.entityName, [&ids](const std::string& id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        });
    }
    template <class T>
    void DeleteAll(const std::vector<T>& entities) {
        DeleteAll<T>(std::span<const T>(entities));
    }
    template <class T, class... Rest>
    void DeleteAll(const T& first, const Rest&... rest) {
        std::vector<T> entities{first, rest...};
        DeleteAll<T>(std::span<const T>(entities));
    }

    template <class T>
    std::optional<T> Get(std::string_view id, std::optional<T> defaultValue = std::nullopt) {
        const auto& c = ConfigOf<T>();
        return c.storeDataService.template Load<T>(c.entityName, id, std::move(defaultValue));
    }

    template <class T>
    std::vector<T> GetAll() {
        const auto& c = ConfigOf<T>();
        return c.storeDataService.template LoadAll<T>(c.entityName);
    }

    // Gives the entity a new id (replacing any it had) and saves it.
    template <class T>
    T& Insert(T& value) {
        const auto& c = ConfigOf<T>();
        value.entityId = NewEntityId();
        c.storeDataService.Save(c.entityName, *value.entityId, value);
        return value;
    }

    // Replaces the entity's row whole.
    template <class T>
    T& Update(T& value) {
        if (!value.entityId || value.entityId->empty()) throw std::invalid_argument("entityIs is invalid.");
        const auto& c = ConfigOf<T>();
        c.storeDataService.Save(c.entityName, *value.entityId, value);
        return value;
    }

protected:
    virtual const DataAccessConfiguration::Config& ConfigOf(std::type_index entityType) const = 0;
    // A random GUID: 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    virtual std::string NewEntityId() = 0;

private:
    template <class T>
    const DataAccessConfiguration::Config& ConfigOf() const {
        return ConfigOf(std::type_index(typeid(T)));
    }
};

}  // namespace Palquin::DataAccess
