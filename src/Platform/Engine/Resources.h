#pragma once

// Resources by path: the app registers a builder for each object it can
// instantiate by name (what a packaged prefab would be), and screens make
// copies from their scene data's paths. Text assets are read-only files shipped
// under the asset folder's "Resources" directory, loaded by name.
//
//   Resources::Register("Prefabs/LogConsole", [] { return MakeLogConsole(); });
//   GameObject* console = Resources::Instantiate("Prefabs/LogConsole");   // null: nothing registered
//   std::optional<std::string> text = Resources::LoadText("StringTables/Menu.json");
//
// Registering a path again replaces its builder. The table is the process's.
// Text names are relative paths inside the resources directory; an absolute
// name or one that climbs out of it ("..") finds nothing. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Platform::Engine {

class GameObject;

struct Resources {
    using Builder = std::function<GameObject*()>;

    static void Register(std::string path, Builder builder);
    static bool Has(std::string_view path);
    // A new object from the path's builder; null (with an error logged) for an
    // unknown path.
    static GameObject* Instantiate(std::string_view path);

    // The directory text assets are read from: <streamingAssetsPath>/Resources.
    static std::filesystem::path root();
    // The file's bytes; nullopt when there is no such resource or it cannot be read.
    static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace Palquin::Platform::Engine
