#pragma once

// The one stored row a service keeps of an entity type (a held credential, the
// watched adverts, the shop copy, the rating state). A service keeps at most one
// row: it inserts one when none is stored and otherwise writes over the first
// one the repository returns.
//
//   std::optional<TempLoginCredential> held = StoredRow::First<TempLoginCredential>(repository, "ClientService");
//   StoredRow::Save(repository, *held, "ClientService");     // update the first row, or insert
//
// Storage failures are logged under the owner's name and answered as "nothing
// stored" (reads) or ignored (writes): the value in memory still serves the run.
// Main thread only, like the repository.

#include "DataAccess/IRepository.h"
#include "Platform/Engine/Application.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Palquin::Services::Infrastructure::StoredRow {

inline void LogStorageError(std::string_view owner, std::string_view what, const std::exception& e) {
    Platform::Engine::Debug::LogError(std::string(owner) + ": " + std::string(what) + ": " + e.what());
}

// The first stored row; none when nothing (or nothing readable) is stored.
template <class T>
std::optional<T> First(DataAccess::IRepository& repository, std::string_view owner) {
    try {
        auto rows = repository.GetAll<T>();
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    } catch (const std::exception& e) {
        LogStorageError(owner, "a stored row cannot be read", e);
        return std::nullopt;
    }
}

// Writes the row over the first stored one (taking its id), or inserts it
// (with a new id) when none is stored.
template <class T>
void Save(DataAccess::IRepository& repository, T& row, std::string_view owner) {
    try {
        auto rows = repository.GetAll<T>();
        if (rows.empty()) {
            repository.Insert(row);
        } else {
            row.entityId = rows.front().entityId;
            repository.Update(row);
        }
    } catch (const std::exception& e) {
        LogStorageError(owner, "a row cannot be stored", e);
    }
}

template <class T>
void DeleteAll(DataAccess::IRepository& repository, std::string_view owner) {
    try {
        repository.DeleteAll<T>();
    } catch (const std::exception& e) {
        LogStorageError(owner, "the stored rows cannot be deleted", e);
    }
}

}  // namespace Palquin::Services::Infrastructure::StoredRow
