#include "Services/DailyRewardsService.h"

#include "Services/Infrastructure/RemoteCall.h"

namespace Palquin::Services {

using namespace Infrastructure;
using Models::Startup::DailyRewardServiceModel;
using Platform::Engine::Routine;
using WebApi::ApiCallback;

std::optional<std::int32_t> DailyRewardsService::day() const {
    const GameDataPtr& gameData = _startupService.gameData();
    return gameData ? gameData->accountDetails->dailyRewardDay : std::nullopt;
}

std::optional<std::vector<DailyRewardServiceModel>> DailyRewardsService::rewards() const {
    const GameDataPtr& gameData = _startupService.gameData();
    return gameData ? gameData->dailyRewards : std::nullopt;
}

std::optional<DailyRewardServiceModel> DailyRewardsService::GetCurrentDailyReward() const {
    std::optional<std::int32_t> today = day();
    if (!today) return std::nullopt;
    const GameDataPtr& gameData = _startupService.gameData();
    if (!gameData->dailyRewards) return std::nullopt;
    // A day listed twice answers with its first entry.
    for (const DailyRewardServiceModel& r : *gameData->dailyRewards)
        if (r.day == *today) return r;
    return std::nullopt;
}

Routine DailyRewardsService::Claim(ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<> done) { return dailyRewardsApi_.Claim(std::move(done)); }, std::move(callback));
}

Routine DailyRewardsService::ClaimInvitationReward(std::int64_t userId, ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, userId](ApiCallback<> done) { return dailyRewardsApi_.ClaimInvitationReward(userId, std::move(done)); },
        std::move(callback));
}

}  // namespace Palquin::Services
