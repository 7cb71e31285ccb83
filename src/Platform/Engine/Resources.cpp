#include "Platform/Engine/Resources.h"

#include <map>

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

}  // namespace Palquin::Platform::Engine
