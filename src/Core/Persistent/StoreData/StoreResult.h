#pragma once

// What an entity back end or the repository did. Failures are values, never
// exceptions: a row that no longer parses, a disk or database that refuses a read
// or a write. The repository logs each failure once, so a caller only decides what
// the failure means for it and never logs it again.
//
//   StoreResult<std::vector<OAuthTokens>> rows = repository.GetAll<OAuthTokens>();
//   if (!rows.ok()) { /* some row was unreadable (logged); the rest are in *rows */ }
//   for (const auto& t : *rows) Use(t);
//
//   StoreStatus saved = repository.Insert(tokens);   // tokens has its new id either way
//   if (!saved) KeepForThisRunOnly();
//
// A result always holds a usable value: on failure it is the documented fallback
// (the rows that could be read, the default of a Get), so a caller that does not
// care about the reason can use it as it is.

#include "Platform/Storage/StorageResult.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Palquin::Core::Persistent::StoreData {

// A write or delete: ok() when it happened; `error` says what failed and why.
using StoreStatus = Platform::Storage::StorageStatus;

template <class T>
struct [[nodiscard]] StoreResult {
    T value;            // what was read, or the fallback when `error` is set
    std::string error;  // empty when everything could be read

    bool ok() const { return error.empty(); }
    StoreStatus status() const { return ok() ? StoreStatus::Ok() : StoreStatus::Fail(error); }

    T& operator*() & { return value; }
    const T& operator*() const& { return value; }
    T&& operator*() && { return std::move(value); }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }

    static StoreResult Ok(T v) { return {std::move(v), {}}; }
    // `fallback` is what the caller gets to work with despite the failure.
    static StoreResult Fail(std::string message, T fallback = T{}) {
        return {std::move(fallback), message.empty() ? "Storage failure" : std::move(message)};
    }
};

// A row's text made ahead of its save, with the fingerprint a back end compares
// stored texts by (IStoreDataService::Fingerprint).
struct RowText {
    std::shared_ptr<const std::string> text;  // never null once made
    std::size_t fingerprint = 0;
};

// Appends one failure to a list of them ("a; b").
inline void AddError(std::string& errors, const std::string& error) {
    if (error.empty()) return;
    if (!errors.empty()) errors += "; ";
    errors += error;
}

}  // namespace Palquin::Core::Persistent::StoreData
