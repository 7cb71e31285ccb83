/*
 * Both calls write a log line and then act at once; a restart works through its steps in a fixed
 * order, with the scene load last.
 */
#include "Presentation/Applications/ApplicationService.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/SceneManager.h"

namespace Palquin::Presentation::Applications {

using Platform::Engine::Application;
using Platform::Engine::Debug;
using Platform::Engine::SceneManager;

void ApplicationService::Quit() {
    Debug::Log("Quit Application");
    Application::Quit();
}

void ApplicationService::Restart() {
    Debug::Log("Restart Application");
    _groupService.SetCurrentGroupToNull(true);
    // Listeners run with the group already cleared and before the scene load is requested.
    onRestart_.Raise();
    SceneManager::LoadScene(startupScene);
}

}  // namespace Palquin::Presentation::Applications
