#pragma once

// The one IStartupHelperService, over the start-up service's fetch and the
// match cache. One shared instance for the app's run. Main thread only.

#include "Services/IGameHelperService.h"
#include "Services/IAccountService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"

#include <cstdint>

namespace Palquin::Services {

class StartupHelperService final : public IStartupHelperService {
public:
    StartupHelperService(IAccountService& accountService, IStartupService& startupService,
                         IGameHelperService& gameHelperService)
        : _gameHelperService(gameHelperService), _startupService(startupService), _accoutService(accountService) {}

    bool isAnyPendingGameData() const override { return isAnyPendingGameData_; }
    bool isConsecutiveGameDataErrorOccurred() const override { return _consecutiveGameDataError > 1; }
    bool isSkippingGameData() const override { return _isSkippingGameData; }
    void isSkippingGameData(bool value) override { _isSkippingGameData = value; }
    Platform::Engine::Routine GetGameData(Infrastructure::ServiceCallback<Games> callback) override;
    void ResetConsecutiveGameDataErrorCounter() override { _consecutiveGameDataError = 0; }
    void OnApplicationRestart() override {
        _isSkippingGameData = false;
        isAnyPendingGameData_ = false;
    }

private:
    void MergeUnseenMessages(const Models::Startup::GameDataServiceOutput& gameData);

    IGameHelperService& _gameHelperService;
    IStartupService& _startupService;
    IAccountService& _accoutService;
    std::int32_t _consecutiveGameDataError = 0;
    bool isAnyPendingGameData_ = false;
    bool _isSkippingGameData = false;
};

}  // namespace Palquin::Services
