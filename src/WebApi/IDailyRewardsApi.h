#pragma once

// The daily reward of the calendar and the reward for an invited user.
//
// Services hold this interface; DailyRewardsApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/DailyRewards/DailyRewardModels.h"

namespace Palquin::WebApi {

class IDailyRewardsApi {
public:
    virtual ~IDailyRewardsApi() = default;
    virtual Routine Claim(ApiCallback<> callback) = 0;
    virtual Routine ClaimInvitationReward(std::int64_t userId, ApiCallback<> callback) = 0;
};

}  // namespace Palquin::WebApi
