#include "Presentation/Installers/PalquinGameSettingsInstaller.h"

#include "Core/Security/CryptographyService.h"

#include <memory>

namespace Palquin::Presentation::Installers {

void PalquinGameSettingsInstaller::InstallBindings(Platform::DI::DiContainer& container) {
    container.BindInstance<Services::Infrastructure::AppSettings>(appSettings);
    container.BindInstance<WebApi::Infrastructure::ServerSettings>(serverSettings);
    container.BindInstance<WebApi::PingSettings>(pingSettings);
    container.BindInstance<Services::Models::Messaging::StickerDatabase>(stickerDatabase);
    container.BindInstance<HomePage::UnspecifiedCompetitor>(unspecifiedCompetitor);
    // The cipher is made from the settings here, so no service ever holds the password.
    container.BindInstance<Core::Security::ICryptographyService>(
        std::make_shared<Core::Security::CryptographyService>(cryptographySettings));
}

}  // namespace Palquin::Presentation::Installers
