#pragma once

// Fetches the start-up data (which sets the server clock), the server time and
// the game data, and keeps the game-data snapshot. One shared instance for the
// app's run; the references are owned by the composition root. Main thread.

#include "Services/IStartupService.h"
#include "Services/Infrastructure/AppSettings.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IStartupApi.h"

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
};

}  // namespace Palquin::Services
