#pragma once

// Scenes by build index. A scene is a function that builds its objects.
//
//   SceneManager::RegisterScene(0, [] { GameObject::Create("Startup")->AddComponent<StartupUI>(); });
//   auto op = SceneManager::LoadSceneAsync(2);   // co_await op, or read op->progress() each frame
//
// A load destroys every root object not marked with DontDestroyOnLoad (with their
// OnDisable and OnDestroy), then runs the scene's function; the new objects get
// Awake and OnEnable there and Start in the next frame. `LoadScene` called inside a
// frame takes effect at the end of that frame, outside a frame at once.
// `LoadSceneAsync` loads at the end of the next frame; its progress is 0 when asked,
// 0.9 after the first frame, then 1 with isDone. An unknown index reports an error;
// LoadSceneAsync then returns null (awaiting null goes on at once). Main thread only.

#include <functional>
#include <memory>

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Engine {

struct SceneManager {
    static void RegisterScene(int buildIndex, std::function<void()> build);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // -1 before the first load.
    static int activeSceneBuildIndex();
    // Raised after a scene's function ran, with its build index.
    static Event<int>& sceneLoaded();
};

}  // namespace Palquin::Platform::Engine
