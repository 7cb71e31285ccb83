#pragma once

// The one owner of every app-wide object: the platform's objects (data
// folder, preference store, HTTP client, media downloads, share sheet, push
// messaging, local notifications), the build's settings and the container
// with every binding. Built once, before the start-up screen is
// injected, and kept for the whole run; a restart keeps it and its services.
//
//   Runtime runtime;
//   CompositionRoot root(settings, Application::persistentDataPath());
//   root.Start();                                  // reporter, dispatcher, runner, restart wiring
//   root.container().Inject(*startupScreen);
//
// Needs a current runtime, which must outlive it. Main thread only.

#include <filesystem>
#include <memory>

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Notifications/LocalNotifications.h"
#include "Platform/Push/PushMessaging.h"
#include "Platform/Share/ShareSheet.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Presentation/Installers/PalquinGameSettingsInstaller.h"

namespace Palquin::Presentation::Installers {

class CompositionRoot {
public:
    static constexpr const char* preferencesFile = "preferences.db";

    CompositionRoot(PalquinGameSettingsInstaller settings, const std::filesystem::path& dataFolder);
    // The container goes first, so nothing it made outlives the storage it uses.
    ~CompositionRoot();
    CompositionRoot(const CompositionRoot&) = delete;
    CompositionRoot& operator=(const CompositionRoot&) = delete;

    Platform::DI::DiContainer& container() { return *container_; }
    PalquinGameSettingsInstaller& settings() { return settings_; }
    Platform::Http::HttpClient& httpClient() { return httpClient_; }

    // Makes what must work from the first frame on: the uncaught-error reporter,
    // the main-thread dispatcher and the service runner; and lets a
    // restart of the app release the game-data fetches held back before it.
    void Start();

private:
    PalquinGameSettingsInstaller settings_;
    Platform::Storage::DataFolder dataFolder_;
    Platform::Storage::PreferenceStore preferences_;
    Platform::Http::HttpClient httpClient_;
    // Made once the client polls, so a download completes in the frame its transfer does.
    std::unique_ptr<Platform::Downloads::MediaDownloader> mediaDownloader_;
    Platform::Share::ShareSheet shareSheet_;
    Platform::Push::PushMessaging pushMessaging_;
    Platform::Notifications::LocalNotifications localNotifications_;
    std::unique_ptr<Platform::DI::DiContainer> container_;
    Platform::Engine::Subscription restartSubscription_;
};

}  // namespace Palquin::Presentation::Installers
