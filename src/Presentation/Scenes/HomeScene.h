#pragma once

// Scene 2, the home scene: the home page shell with its tabs, header and
// bottom bar, the dialog layer, the banner layer and the shell's guards, all
// injected from the composition root. Registered by the app as scene 2:
//
//   SceneManager::RegisterScene(Scenes::home, [&container] { Scenes::BuildHomeScene(container); });
//
// The tabs, left to right on a right-to-left screen: shop (0), statistics (1),
// home (2, selected first), settings (3) and groups (4). Tab pages that other
// parts of the app have not built yet hold a placeholder root page. Main thread
// only; the objects belong to the scene.

#include <string>

namespace Palquin::Platform::Engine {
class GameObject;
}
namespace Palquin::Platform::DI {
class DiContainer;
}

namespace Palquin::Presentation::HomePage {
class HomePageUI;
}

namespace Palquin::Presentation::Scenes {

using HomePage::HomePageUI;

struct HomeSceneObjects {
    HomePageUI* homePage = nullptr;
    Platform::Engine::GameObject* canvas = nullptr;
    Platform::Engine::GameObject* dialogCanvas = nullptr;
    Platform::Engine::GameObject* bannerCanvas = nullptr;
};

HomeSceneObjects BuildHomeScene(Platform::DI::DiContainer& container);

}  // namespace Palquin::Presentation::Scenes
