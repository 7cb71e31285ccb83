#pragma once

// The build's settings handed to the container as ready instances: the app
// settings (the store the build is for), the server address, the cipher
// configuration shared with the server (from the deployment's
// "cryptography.json", never from the code), the sticker table and the
// placeholder opponent. The
// installer owns them; the container only refers to them, so it must not
// outlive it.
//
//   PalquinGameSettingsInstaller settings;
//   settings.serverSettings = {"v1", "https://api.palquin.ir"};
//   settings.InstallBindings(container);
//
// Main thread only.

#include "Core/Security/CryptographySettings.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/UnspecifiedCompetitor.h"
#include "Services/Infrastructure/AppSettings.h"
#include "Services/Models/Messaging/StickerDatabase.h"
#include "WebApi/Infrastructure/ServerSettings.h"
#include "WebApi/PingApi.h"

namespace Palquin::Presentation::Installers {

struct PalquinGameSettingsInstaller {
    Services::Infrastructure::AppSettings appSettings;
    WebApi::Infrastructure::ServerSettings serverSettings;
    // The page the connectivity probe asks; part of the build like the server address.
    WebApi::PingSettings pingSettings;
    Core::Security::CryptographySettings cryptographySettings;
    // The packs the app is built with: pack 0 offered to everybody, packs 1 and 2 sold in the shop.
    Services::Models::Messaging::StickerDatabase stickerDatabase = PackagedStickers();

    static Services::Models::Messaging::StickerDatabase PackagedStickers();
    // Shown for the opponent of a match that has none yet.
    Avatars::UnspecifiedCompetitor unspecifiedCompetitor;

    void InstallBindings(Platform::DI::DiContainer& container);
};

}  // namespace Palquin::Presentation::Installers
