#pragma once

// The app-wide components the scenes carry. Every scene has its own event
// system (what turns the pointer into presses and drags) and sound player; the first scene also makes the components kept for the whole run:
// the start-up jingle, the push-messaging link and the in-app web view (a copy
// made when scene 0 loads again gives way to the one alive).
//
//   Scenes::AddEventSystem();              // in every scene's set-up
//   Scenes::AddSceneAudio(container);      // likewise
//   Scenes::AddRunComponents(container);   // in the start-up scene's
//   auto* banners = Scenes::MakeLayerCanvas("BannerCanvas", 50);
//
// Each object is a root of the scene; the container injects what it needs.
// Main thread only.

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Platform::Engine {
class GameObject;
}
namespace Palquin::Presentation::Audio {
class AudioPlayer;
}

namespace Palquin::Presentation::Scenes {

void AddEventSystem();
Audio::AudioPlayer* AddSceneAudio(Platform::DI::DiContainer& container);
void AddRunComponents(Platform::DI::DiContainer& container);
// A root canvas over the screen drawn in front of every canvas of a lower `sortingOrder`.
Platform::Engine::GameObject* MakeLayerCanvas(const char* name, int sortingOrder);

}  // namespace Palquin::Presentation::Scenes
