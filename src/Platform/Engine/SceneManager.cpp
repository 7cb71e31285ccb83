#include "Platform/Engine/SceneManager.h"

#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

void SceneManager::RegisterScene(int buildIndex, std::function<void()> build) {
    Runtime::Current().RegisterScene(buildIndex, std::move(build));
}
void SceneManager::LoadScene(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Runtime::Current().LoadSceneAsync(buildIndex);
}
int SceneManager::activeSceneBuildIndex() { return Runtime::Current().activeSceneBuildIndex(); }
Event<int>& SceneManager::sceneLoaded() { return Runtime::Current().sceneLoaded(); }

}  // namespace Palquin::Platform::Engine
