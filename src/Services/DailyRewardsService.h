#pragma once

// The daily rewards (see IDailyRewardsService.h). One shared instance; owns no
// state. Main thread only.

#include "Services/IDailyRewardsService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IDailyRewardsApi.h"

namespace Palquin::Services {

class DailyRewardsService final : public IDailyRewardsService {
public:
    DailyRewardsService(IStartupService& startupService, WebApi::IDailyRewardsApi& dailyRewardsApi,
                        const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                        Infrastructure::IServiceResponseHandler& serviceResponseHandler)
        : _startupService(startupService),
          dailyRewardsApi_(dailyRewardsApi),
          _internetReachabilityChecker(internetReachabilityChecker),
          _serviceResponseHandler(serviceResponseHandler) {}

    std::optional<std::int32_t> day() const override;
    std::optional<std::vector<Models::Startup::DailyRewardServiceModel>> rewards() const override;
    Platform::Engine::Routine Claim(Infrastructure::ServiceCallback<> callback) override;
    Platform::Engine::Routine ClaimInvitationReward(std::int64_t userId,
                                                    Infrastructure::ServiceCallback<> callback) override;
    std::optional<Models::Startup::DailyRewardServiceModel> GetCurrentDailyReward() const override;

private:
    IStartupService& _startupService;
    WebApi::IDailyRewardsApi& dailyRewardsApi_;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
};

}  // namespace Palquin::Services
