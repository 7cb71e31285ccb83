#pragma once

// The daily reward ladder of the game data and the two reward claims. Nothing
// changes locally: the daily reward dialog credits the coins after a successful
// claim, and result code NotFound means the claim period has ended.
//
//   if (auto reward = rewards.GetCurrentDailyReward()) Show(*reward);
//   runner.Start(rewards.Claim([](const ServiceResponse<>& r) { ... }));
//
// Read afresh from the current game data at each call. Main thread only.

#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Startup/GameDataServiceOutput.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IDailyRewardsService {
public:
    virtual ~IDailyRewardsService() = default;

    // The claimable ladder step, or empty when no reward is due.
    virtual std::optional<std::int32_t> day() const = 0;
    // The whole ladder as the server ordered it; empty for an account without reward days.
    virtual std::optional<std::vector<Models::Startup::DailyRewardServiceModel>> rewards() const = 0;
    virtual Platform::Engine::Routine Claim(Infrastructure::ServiceCallback<> callback) = 0;
    virtual Platform::Engine::Routine ClaimInvitationReward(std::int64_t userId,
                                                            Infrastructure::ServiceCallback<> callback) = 0;
    // The ladder entry of `day`; none without a day or when the ladder lacks it.
    virtual std::optional<Models::Startup::DailyRewardServiceModel> GetCurrentDailyReward() const = 0;
};

}  // namespace Palquin::Services
