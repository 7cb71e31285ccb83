#include "Presentation/Installers/CompositionRoot.h"

#include <utility>

#include "Platform/Engine/Runtime.h"
#include "Presentation/Installers/ServicesInstaller.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"

namespace Palquin::Presentation::Installers {

CompositionRoot::CompositionRoot(PalquinGameSettingsInstaller settings, const std::filesystem::path& dataFolder)
    : settings_(std::move(settings)),
      dataFolder_(dataFolder),
      preferences_(dataFolder / preferencesFile),
      container_(std::make_unique<Platform::DI::DiContainer>()) {
    httpClient_.AttachTo(Platform::Engine::Runtime::Current());
    auto& c = *container_;
    c.BindInstance<Platform::DI::DiContainer>(c);
    settings_.InstallBindings(c);
    ServicesInstaller::InstallPlatform(c, {httpClient_, preferences_, dataFolder_});
    ServicesInstaller::InstallBindings(c);
    ServicesInstaller::InstallModuleBindings(c);
}

CompositionRoot::~CompositionRoot() { container_.reset(); }

void CompositionRoot::Start() {
    (void)container_->Resolve<WebSocket::MainThreadDispatcher>();
    (void)container_->Resolve<ServiceRunners::ServiceRunner>();
}

}  // namespace Palquin::Presentation::Installers
