#pragma once

// Registers every app-wide object with the container, in one table; nothing is
// made here: each object comes into being when its first consumer is injected.
//
//   DiContainer container;
//   settings.InstallBindings(container);            // AppSettings, ServerSettings, ...
//   ServicesInstaller::InstallPlatform(container, platform);
//   ServicesInstaller::InstallBindings(container);
//   ServicesInstaller::InstallModuleBindings(container);
//
// Services that are still being built are not bound yet. Main thread only.

#include "Platform/DI/DiContainer.h"
#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Notifications/LocalNotifications.h"
#include "Platform/Push/PushMessaging.h"
#include "Platform/Share/ShareSheet.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/PreferenceStore.h"

namespace Palquin::Presentation::Installers {

struct PlatformObjects {
    Platform::Http::HttpClient& httpClient;
    Platform::Storage::PreferenceStore& preferences;
    Platform::Storage::DataFolder& dataFolder;
    Platform::Downloads::MediaDownloader& mediaDownloader;
    Platform::Share::ShareSheet& shareSheet;
    Platform::Push::PushMessaging& pushMessaging;
    Platform::Notifications::LocalNotifications& localNotifications;
};

class ServicesInstaller {
public:
    // The platform's objects, owned by the composition root, as ready instances.
    static void InstallPlatform(Platform::DI::DiContainer& container, const PlatformObjects& platform);
    static void InstallBindings(Platform::DI::DiContainer& container);
    // The app-store module: a component on an object of its own.
    static void InstallModuleBindings(Platform::DI::DiContainer& container);
};

}  // namespace Palquin::Presentation::Installers
