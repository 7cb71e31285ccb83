#include "Platform/Engine/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "Platform/Engine/Application.h"

namespace Palquin::Platform::Engine {

namespace {

std::map<std::string, Resources::Builder, std::less<>>& Table() {
    static std::map<std::string, Resources::Builder, std::less<>> table;
    return table;
}

}  // namespace

void Resources::Register(std::string path, Builder builder) { Table()[std::move(path)] = std::move(builder); }

bool Resources::Has(std::string_view path) { return Table().find(path) != Table().end(); }

GameObject* Resources::Instantiate(std::string_view path) {
    auto it = Table().find(path);
    if (it == Table().end() || !it->second) {
        Debug::LogError("No resource at path '" + std::string(path) + "'");
        return nullptr;
    }
    return it->second();
}

std::filesystem::path Resources::root() {
    return std::filesystem::path(Application::streamingAssetsPath()) / "Resources";
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    if (!relative.empty() && *relative.begin() == "..") return std::nullopt;
    const auto path = root() / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace Palquin::Platform::Engine
