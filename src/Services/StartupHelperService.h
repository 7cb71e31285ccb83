#pragma once

// The one IStartupHelperService, over the start-up service's fetch and the
// match cache. One shared instance for the app's run. Main thread only.

#include "Services/IGameHelperService.h"
#include "Services/IAccountService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"

#include "Platform/Engine/BackgroundJob.h"

#include <cstdint>
#include <memory>

namespace Palquin::Services {

class StartupHelperService final : public IStartupHelperService {
public:
    StartupHelperService(IAccountService& accountService, IStartupService& startupService,
                         IGameHelperService& gameHelperService)
        : _gameHelperService(gameHelperService), _startupService(startupService), _accoutService(accountService) {}
    ~StartupHelperService() override {
        if (freeing_) freeing_->Wait();
    }
    StartupHelperService(const StartupHelperService&) = delete;
    StartupHelperService& operator=(const StartupHelperService&) = delete;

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
    // Frees the matches of the last long answer once its callback is done with them, off
    // the frame; the next one (and the destructor) waits for it first.
    std::shared_ptr<Platform::Engine::BackgroundJob> freeing_;
};

}  // namespace Palquin::Services
