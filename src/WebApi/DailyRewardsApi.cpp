#include "WebApi/DailyRewardsApi.h"

namespace Palquin::WebApi {

Routine DailyRewardsApi::Claim(ApiCallback<> callback) {
    return PostNone("Rewards/ClaimDailyReward", Replayed::No, std::move(callback));
}

Routine DailyRewardsApi::ClaimInvitationReward(std::int64_t userId, ApiCallback<> callback) {
    Models::DailyRewards::ClaimInvitationRewardApiInput input;
    input.userId = userId;
    return Post("Rewards/ClaimInvitationReward", input, Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
