#pragma once

// The build's settings handed to the container as ready instances: the app
// settings (the store the build is for) and the server address. The installer
// owns them; the container only refers to them, so it must not outlive it.
//
//   PalquinGameSettingsInstaller settings;
//   settings.serverSettings = {"v1", "https://api.palquin.ir"};
//   settings.InstallBindings(container);
//
// Main thread only.

#include "Platform/DI/DiContainer.h"
#include "Services/Infrastructure/AppSettings.h"
#include "WebApi/Infrastructure/ServerSettings.h"
#include "WebApi/PingApi.h"

namespace Palquin::Presentation::Installers {

struct PalquinGameSettingsInstaller {
    Services::Infrastructure::AppSettings appSettings;
    WebApi::Infrastructure::ServerSettings serverSettings;
    // The page the connectivity probe asks; part of the build like the server address.
    WebApi::PingSettings pingSettings;

    void InstallBindings(Platform::DI::DiContainer& container);
};

}  // namespace Palquin::Presentation::Installers
