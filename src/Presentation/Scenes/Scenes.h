#pragma once

// The app's three scenes by build index, each built in code from the
// composition root's container: 0 start-up (the start-up screen with its bar,
// version text and resource list), 1 login, 2 home.
//
//   CompositionRoot root(settings, dataFolder);
//   root.Start();
//   Scenes::Register(root.container());
//   SceneManager::LoadScene(Scenes::startup);
//
// Every scene gets its own dialog manager on a canvas above its pages, with the
// standard dialogs, so the runner's prompts and progress box work in each.
// Scene 2 is the home page shell (Scenes/HomeScene.h).
// The container must outlive the registrations. Main thread only.

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Presentation::Scenes {

inline constexpr int startup = 0;
inline constexpr int login = 1;
inline constexpr int home = 2;

// The resource path of the in-app log console the start-up screen keeps.
inline constexpr const char* logConsoleResource = "Prefabs/LogConsole";

void Register(Platform::DI::DiContainer& container);

// Builders of each scene (what Register hands the scene manager).
void BuildStartupScene(Platform::DI::DiContainer& container);
void BuildLoginScene(Platform::DI::DiContainer& container);

// A canvas "DialogCanvas" drawn above the scene's pages, with the scene's
// dialog manager and the standard dialogs (every scene makes one).
Core::Dialogs::DialogBoxManager* MakeSceneDialogs();

}  // namespace Palquin::Presentation::Scenes
