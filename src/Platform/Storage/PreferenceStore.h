#pragma once

// The key-value preference store: one SQLite file in the data folder, one table
// of keys and values. Every write is its own committed transaction, so a value
// that was set survives the process being killed right after. The file (and
// SQLite's journal beside it) is readable by the owner only.
//
//   PreferenceStore prefs(dataPath / "preferences.db");
//   prefs.SetString("Token-1", json);
//   if (auto text = prefs.GetString("Token-1")) Use(*text);
//
// Values are kept byte for byte. Main thread only.

#include "Platform/Storage/StorageResult.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Platform::Storage {

class PreferenceStore {
public:
    // Opens or creates the store. A file that is not a store (damaged, or some
    // other file) is left as it is and the store is unusable: isOpen() is false,
    // openError() says why and every operation fails with that error.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool isOpen() const;
    const std::string& openError() const { return openError_; }
    const std::filesystem::path& file() const { return file_; }

    bool HasKey(std::string_view key) const;
    // Absent when the key is not stored (or the store cannot be read: see lastError()).
    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    StorageStatus SetString(std::string_view key, std::string_view value);
    // Whole numbers kept as their decimal text; a stored text that is not one gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    StorageStatus SetInt(std::string_view key, int value);
    // A missing key is no error.
    StorageStatus DeleteKey(std::string_view key);
    StorageStatus DeleteAll();

    // The error of the last read that failed, empty when the last read worked.
    const std::string& lastError() const { return lastError_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
    std::string openError_;
    mutable std::string lastError_;
};

}  // namespace Palquin::Platform::Storage
