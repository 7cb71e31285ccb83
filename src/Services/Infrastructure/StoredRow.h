#pragma once

// The one stored row a service keeps of an entity type (a held credential, the
// watched adverts, the shop copy, the rating state). There is never more than
// one: saving adds a row if the table is empty, else overwrites the first row
// the repository hands back.
//
//   std::optional<TempLoginCredential> held = StoredRow::First<TempLoginCredential>(repository);
//   StoredRow::Save(repository, *held);     // update the first row, or insert
//
// Storage failures are logged by the repository; here they only mean "nothing
// stored" (reads) or "kept in memory for this run" (writes). Main thread only,
// like the repository.

#include "DataAccess/IRepository.h"

#include <optional>
#include <utility>

namespace Palquin::Services::Infrastructure::StoredRow {

// The first readable stored row; none when nothing readable is stored.
template <class T>
std::optional<T> First(DataAccess::IRepository& repository) {
    auto rows = repository.GetAll<T>();
    if (rows->empty()) return std::nullopt;
    return std::move(rows->front());
}

// Writes the row over the first stored one (taking its id), or inserts it
// (with a new id) when none is stored.
template <class T>
DataAccess::StoreStatus Save(DataAccess::IRepository& repository, T& row) {
    auto rows = repository.GetAll<T>();
    if (rows->empty()) return repository.Insert(row);
    row.entityId = rows->front().entityId;
    return repository.Update(row);
}

}  // namespace Palquin::Services::Infrastructure::StoredRow
