#pragma once

// Fetches the start-up data (which sets the server clock), the server time and
// the game data, and keeps the game-data snapshot. One shared instance for the
// app's run; the references are owned by the composition root. Main thread.

#include "Services/IStartupService.h"
#include "Services/Infrastructure/AppSettings.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "Platform/Engine/BackgroundJob.h"
#include "WebApi/IStartupApi.h"

#include <memory>

namespace Palquin::Services {

class StartupService final : public IStartupService {
public:
    StartupService(const Infrastructure::AppSettings& appSettings,
                   const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                   Infrastructure::IServiceResponseHandler& serviceResponseHandler, WebApi::IStartupApi& startupApi)
        : _appSettings(appSettings),
          _internetReachabilityChecker(internetReachabilityChecker),
          _serviceResponseHandler(serviceResponseHandler),
          _startupApi(startupApi) {}
    ~StartupService() override {
        if (freeing_) freeing_->Wait();
    }
    StartupService(const StartupService&) = delete;
    StartupService& operator=(const StartupService&) = delete;

    const GameDataPtr& gameData() const override { return _gameData; }
    void gameData(GameDataPtr value) override;

    Platform::Engine::Routine GetGameData(Infrastructure::ServiceCallback<GameDataPtr> callback,
                                          Mapped mapped = {}) override;
    Platform::Engine::Routine GetServerTime(
        Infrastructure::ServiceCallback<std::optional<Models::Startup::ServerTimeServiceOutput>> callback) override;
    Platform::Engine::Routine GetStartupData(
        Infrastructure::ServiceCallback<std::optional<Models::Startup::StartupDataServiceOutput>> callback) override;

    // The message of a game-data reply that came without the parts a snapshot needs.
    static constexpr const char* IncompleteGameDataMessage = "The game data reply is incomplete.";

private:
    const Infrastructure::AppSettings& _appSettings;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    WebApi::IStartupApi& _startupApi;
    GameDataPtr _gameData;
    // Frees the models of the last long reply, off the frame; the next one (and the
    // destructor) waits for it first.
    std::shared_ptr<Platform::Engine::BackgroundJob> freeing_;
};

}  // namespace Palquin::Services
