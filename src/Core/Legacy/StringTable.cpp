#include "Core/Legacy/StringTable.h"

#include "Core/Json/JsonService.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Text/Ascii.h"

namespace Palquin::Core::Legacy {

namespace {

const StringTableEntry* Find(const StringTableAsset& asset, std::string_view key) {
    for (const auto& entry : asset.entries)
        if (Platform::Text::EqualsIgnoreCase(entry.key, key)) return &entry;
    return nullptr;
}

}  // namespace

const StringTableAsset& StringTable::asset() {
    if (asset_) return *asset_;
    asset_.emplace();
    const std::string resource = "StringTables/" + name_ + ".json";
    auto text = Platform::Engine::Resources::LoadText(resource);
    if (!text) {
        Platform::Engine::Debug::LogWarning("String table \"" + name_ + "\" not found.");
        return *asset_;
    }
    try {
        if (auto read = Json::JsonService().Deserialize<StringTableAsset>(*text)) asset_ = std::move(*read);
    } catch (const Json::JsonError& e) {
        Platform::Engine::Debug::LogWarning("String table \"" + name_ + "\" is unreadable: " + e.what());
    }
    return *asset_;
}

std::string StringTable::Get(std::string_view key, std::string_view defaultValue) {
    if (!defaultValue.empty()) return std::string(defaultValue);
    const auto& table = asset();
    if (const auto* entry = Find(table, key)) return entry->value;
    if (const auto* fallback = Find(table, table.defaultKey); fallback && !table.defaultKey.empty())
        return fallback->value;
    return {};
}

}  // namespace Palquin::Core::Legacy
