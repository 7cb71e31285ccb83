/*
 * Makes the app's platform objects, registers them with the container next to the settings and
 * services, and resolves the few services that must exist from the start. The constructor fills
 * the whole table before anything in this file resolves from it. Start is the second step and
 * relies on that table. The destructor undoes the work in reverse, the restart subscription first
 * and the container after it.
 */
#include "Presentation/Installers/CompositionRoot.h"

#include <utility>

#include "Platform/Engine/Runtime.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Applications/LogErrorHandler.h"
#include "Presentation/Installers/ServicesInstaller.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Services/IStartupHelperService.h"
#include "Services/Infrastructure/RefreshedTokens.h"

namespace Palquin::Presentation::Installers {

CompositionRoot::CompositionRoot(PalquinGameSettingsInstaller settings, const std::filesystem::path& dataFolder)
    : settings_(std::move(settings)),
      dataFolder_(dataFolder),
      preferences_(dataFolder / preferencesFile),
      shareSheet_(Platform::Engine::Runtime::Current()),
      pushMessaging_(Platform::Engine::Runtime::Current()),
      container_(std::make_unique<Platform::DI::DiContainer>()) {
    httpClient_.AttachTo(Platform::Engine::Runtime::Current());
    mediaDownloader_ =
        std::make_unique<Platform::Downloads::MediaDownloader>(httpClient_, Platform::Engine::Runtime::Current());
    auto& c = *container_;
    // The container is bound to itself, so an object it makes can ask for it and resolve further
    // objects later.
    c.BindInstance<Platform::DI::DiContainer>(c);
    settings_.InstallBindings(c);
    // The struct holds only references and lasts for this call; what stays registered are the
    // root's own members, declared ahead of the container.
    ServicesInstaller::InstallPlatform(c, {httpClient_, preferences_, dataFolder_, *mediaDownloader_, shareSheet_,
                                           pushMessaging_, localNotifications_});
    ServicesInstaller::InstallBindings(c);
    ServicesInstaller::InstallModuleBindings(c);
}

CompositionRoot::~CompositionRoot() {
    // The handler holds a reference to a service the container made, so it has to be gone before
    // that service is.
    restartSubscription_.Reset();
    container_.reset();
}

void CompositionRoot::Start() {
    (void)container_->Resolve<Applications::LogErrorHandler>();
    (void)container_->Resolve<WebSocket::MainThreadDispatcher>();
    (void)container_->Resolve<ServiceRunners::ServiceRunner>();
    // Made now, so a refresh answered through the pending slot is kept from the first request on.
    (void)container_->Resolve<Services::Infrastructure::RefreshReplyKeeper>();
    // The container outlives restarts, so the flag would otherwise hold fetches back for good.
    auto& gameDataRefresh = container_->Resolve<Services::IStartupHelperService>();
    restartSubscription_ = container_->Resolve<Applications::IApplicationService>().onRestart().Subscribe(
        [&gameDataRefresh] { gameDataRefresh.OnApplicationRestart(); });
}

}  // namespace Palquin::Presentation::Installers
