#pragma once

// Resources by path: the app registers a builder for each object it can
// instantiate by name (what a packaged prefab would be), and screens make
// copies from their scene data's paths.
//
//   Resources::Register("Prefabs/LogConsole", [] { return MakeLogConsole(); });
//   GameObject* console = Resources::Instantiate("Prefabs/LogConsole");   // null: nothing registered
//
// Registering a path again replaces its builder. The table is the process's;
// main thread only.

#include <functional>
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
};

}  // namespace Palquin::Platform::Engine
