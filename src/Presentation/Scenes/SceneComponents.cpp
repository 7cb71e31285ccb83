/*
 * Creates the pieces scenes have in common (sorted canvases, the event system, the audio player)
 * and the objects needed once per run. AddRunComponents checks each singleton's instance() first,
 * so calling it again adds nothing while the earlier objects live.
 */
#include "Presentation/Scenes/SceneComponents.h"

#include "Platform/Audio/AudioSource.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Notifications/NotificationPermission.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/WebView/WebViewHelper.h"

namespace Palquin::Presentation::Scenes {

using Platform::Engine::GameObject;

namespace {
constexpr const char* jingle = "AudioIntro";
}

GameObject* MakeLayerCanvas(const char* name, int sortingOrder) {
    auto* object = Theme::MakeCanvas(name);
    auto* canvas = object->GetComponent<Platform::UI::Canvas>();
    // The order given here layers the canvases against each other: the home scene's banners at 50
    // lie over its full-screen canvas at 40.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    return object;
}

void AddEventSystem() { GameObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>(); }

Audio::AudioPlayer* AddSceneAudio(Platform::DI::DiContainer& container) {
    auto* player = GameObject::Create("AudioPlayer")->AddComponent<Audio::AudioPlayer>();
    container.Inject(*player);
    return player;
}

void AddRunComponents(Platform::DI::DiContainer& container) {
    // The jingle plays once per run: a second intro player stays silent.
    if (!Audio::IntroAudioPlayer::instance()) {
        // Created inactive because adding a component to an active object would wake it at once,
        // before the source had its clip and the intro player its audioSource. Activation follows
        // when both are set.
        auto* intro = GameObject::Create("IntroAudioPlayer", nullptr, /*active=*/false);
        auto* source = intro->AddComponent<Platform::Audio::AudioSource>();
        source->clip = Platform::Audio::AudioClipLibrary::Load(jingle);
        intro->AddComponent<Audio::IntroAudioPlayer>()->audioSource = source;
        intro->SetActive(true);
    }
    if (!Notifications::NotificationPermission::instance()) {
        auto* push = GameObject::Create("NotificationPermission")->AddComponent<Notifications::NotificationPermission>();
        container.Inject(*push);
    }
    if (!WebView::WebViewHelper::instance()) GameObject::Create("WebViewObject")->AddComponent<WebView::WebViewHelper>();
}

}  // namespace Palquin::Presentation::Scenes
