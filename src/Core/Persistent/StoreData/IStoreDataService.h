#pragma once

// One entity back end: stores the rows of an entity name as JSON texts. The rows are
// the entities written by the JSON service, `entityId` included; nothing is cached,
// so every Load reads and parses the stored text again.
//
//   store.Save("OAuthTokens", id, tokens);
//   StoreResult<std::optional<OAuthTokens>> t = store.Load<OAuthTokens>("OAuthTokens", id);
//   StoreResult<std::vector<OAuthTokens>> all = store.LoadAll<OAuthTokens>("OAuthTokens");
//
// Failures are values (StoreResult.h), never exceptions: a stored text that no
// longer parses, a disk or database failure, a name that could leave the back end's
// folder. A back end does not log; the repository logs what it is told.
// Only the repository calls a back end. Main thread only, but for Written, WrittenRow
// and Fingerprint.

#include "Core/Json/IJsonService.h"
#include "Core/Persistent/StoreData/StoreResult.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Core::Persistent::StoreData {

using EntityIdFilter = std::function<bool(const std::string&)>;

class IStoreDataService {
public:
    explicit IStoreDataService(const Json::IJsonService& serializationService)
        : _serializationService(serializationService) {}
    virtual ~IStoreDataService() = default;
    IStoreDataService(const IStoreDataService&) = delete;
    IStoreDataService& operator=(const IStoreDataService&) = delete;

    // A row that is not stored is no error.
    virtual StoreStatus Delete(std::string_view entityName, std::string_view entityId) = 0;
    // Every row of the name, or those whose id the filter accepts. Rows that cannot be
    // deleted are reported; the others are deleted all the same.
    StoreStatus DeleteAll(std::string_view entityName, const EntityIdFilter& entityIdFilter = {}) {
        auto ids = ListIds(entityName);
        std::string errors = std::move(ids.error);
        for (const auto& id : ids.value) {
            if (!entityIdFilter || entityIdFilter(id)) AddError(errors, Delete(entityName, id).error);
        }
        return errors.empty() ? StoreStatus::Ok() : StoreStatus::Fail(std::move(errors));
    }

    // The stored row, `defaultValue` when there is none, nullopt for a row stored as
    // null. A row that cannot be read or parsed fails with `defaultValue` as its value.
    template <class T>
    StoreResult<std::optional<T>> Load(std::string_view entityName, std::string_view entityId,
                                       std::optional<T> defaultValue = std::nullopt) {
        auto text = ReadRow(entityName, entityId);
        if (!text.ok()) return StoreResult<std::optional<T>>::Fail(std::move(text.error), std::move(defaultValue));
        if (!text.value) return StoreResult<std::optional<T>>::Ok(std::move(defaultValue));
        try {
            return StoreResult<std::optional<T>>::Ok(_serializationService.Deserialize<T>(*text.value));
        } catch (const std::exception& e) {
            return StoreResult<std::optional<T>>::Fail(
                "Row " + std::string(entityName) + "-" + std::string(entityId) + " is damaged: " + e.what(),
                std::move(defaultValue));
        }
    }

    // Every stored row of the name that is not null, in the back end's order. Rows
    // that cannot be read are left out and reported; the readable ones still come.
    template <class T>
    StoreResult<std::vector<T>> LoadAll(std::string_view entityName) {
        auto ids = ListIds(entityName);
        StoreResult<std::vector<T>> rows{{}, std::move(ids.error)};
        for (const auto& id : ids.value) {
            auto row = Load<T>(entityName, id);
            AddError(rows.error, row.error);
            if (row.ok() && row.value) rows.value.push_back(std::move(*row.value));
        }
        return rows;
    }

    // Creates or replaces the row whole.
    template <class T>
    StoreStatus Save(std::string_view entityName, std::string_view entityId, const T& value) {
        auto text = Written(entityName, value);
        if (!text.ok()) return StoreStatus::Fail(std::move(text.error));
        return WriteRow(entityName, entityId, text.value);
    }
    // The text Save would store for the value, made on any thread (the JSON service keeps
    // no state), so that rows saved in bulk are written off the main thread and saved
    // with SaveText there.
    template <class T>
    StoreResult<std::string> Written(std::string_view entityName, const T& value) const {
        try {
            return StoreResult<std::string>::Ok(_serializationService.Serialize(value));
        } catch (const std::exception& e) {
            return StoreResult<std::string>::Fail("Cannot write " + std::string(entityName) + " as JSON: " + e.what(),
                                                  std::string());
        }
    }
    // Creates or replaces the row whole with a text Written made.
    StoreStatus SaveText(std::string_view entityName, std::string_view entityId, const std::string& text) {
        return WriteRow(entityName, entityId, text);
    }

    // The row's text with its fingerprint (RowText), both made on any thread, so that
    // saving it on the main thread neither copies nor reads the text again.
    template <class T>
    StoreResult<RowText> WrittenRow(std::string_view entityName, const T& value) const {
        auto text = Written(entityName, value);
        if (!text.ok()) return StoreResult<RowText>::Fail(std::move(text.error));
        RowText row;
        row.fingerprint = Fingerprint(text.value);
        row.text = std::make_shared<const std::string>(std::move(text.value));
        return StoreResult<RowText>::Ok(std::move(row));
    }
    static std::size_t Fingerprint(std::string_view text) { return std::hash<std::string_view>()(text); }
    // Creates or replaces the row whole with a text WrittenRow made.
    StoreStatus SaveText(std::string_view entityName, std::string_view entityId, const RowText& row) {
        if (!row.text) return StoreStatus::Fail("No row text to save");
        return WriteRowText(entityName, entityId, row);
    }

protected:
    // The stored text of a row; nullopt when the row does not exist.
    virtual StoreResult<std::optional<std::string>> ReadRow(std::string_view entityName, std::string_view entityId) = 0;
    virtual StoreStatus WriteRow(std::string_view entityName, std::string_view entityId, const std::string& text) = 0;
    // WriteRow for a text made ahead (never null); a back end that keeps texts takes it as it is.
    virtual StoreStatus WriteRowText(std::string_view entityName, std::string_view entityId, const RowText& row) {
        return WriteRow(entityName, entityId, *row.text);
    }
    virtual StoreResult<std::vector<std::string>> ListIds(std::string_view entityName) = 0;

    const Json::IJsonService& _serializationService;
};

}  // namespace Palquin::Core::Persistent::StoreData
