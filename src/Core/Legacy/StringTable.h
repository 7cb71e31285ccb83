#pragma once

// A designer-made table of texts by key, shipped as a packaged resource
// ("StringTables/<name>.json") and loaded on the first lookup:
//
//   {"defaultKey": "hello", "entries": [{"key": "hello", "value": "سلام"}, ...]}
//
//   StringTable table("Menu");
//   std::string title = table.Get("Hello");          // "سلام": keys ignore letter case
//   std::string given = table.Get("Hello", "Hi");    // "Hi": a non-empty default wins
//
// A key with no entry gives the default key's value (empty without one). A missing
// or unreadable resource leaves the table empty and logs one warning.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Core::Legacy {

struct StringTableEntry {
    std::string key;
    std::string value;
};
BOOST_DESCRIBE_STRUCT(StringTableEntry, (), (key, value))

struct StringTableAsset {
    std::string defaultKey;
    std::vector<StringTableEntry> entries;
};
BOOST_DESCRIBE_STRUCT(StringTableAsset, (), (defaultKey, entries))

class StringTable {
public:
    explicit StringTable(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // `defaultValue` when it is not empty; otherwise the value whose key equals
    // `key` ignoring letter case (the first such entry).
    std::string Get(std::string_view key, std::string_view defaultValue = {});

    // The loaded asset (loading it on first use).
    const StringTableAsset& asset();

private:
    std::string name_;
    std::optional<StringTableAsset> asset_;
};

}  // namespace Palquin::Core::Legacy
