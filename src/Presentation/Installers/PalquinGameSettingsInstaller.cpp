#include "Presentation/Installers/PalquinGameSettingsInstaller.h"

namespace Palquin::Presentation::Installers {

void PalquinGameSettingsInstaller::InstallBindings(Platform::DI::DiContainer& container) {
    container.BindInstance<Services::Infrastructure::AppSettings>(appSettings);
    container.BindInstance<WebApi::Infrastructure::ServerSettings>(serverSettings);
    container.BindInstance<WebApi::PingSettings>(pingSettings);
}

}  // namespace Palquin::Presentation::Installers
