#pragma once

// The one IGameEventsService over IGameEventsApi. Holds only its three
// collaborators, owned by the composition root; they must outlive every task it
// hands out. Main thread only.

#include "Services/IGameEventsService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IGameEventsApi.h"

namespace Palquin::Services {

class GameEventsService final : public IGameEventsService {
public:
    GameEventsService(WebApi::IGameEventsApi& gameEventsApi,
                      const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                      Infrastructure::IServiceResponseHandler& serviceResponseHandler)
        : gameEventsApi_(gameEventsApi),
          _internetReachabilityChecker(internetReachabilityChecker),
          _serviceResponseHandler(serviceResponseHandler) {}

    Routine GetActiveBanner(One<Models::GameEvents::GetActiveBannerServiceOutput> callback) override;
    Routine MarkIntroVideoWatched(std::int64_t eventId, std::int64_t introVideoId,
                                  One<Models::GameEvents::MarkIntroVideoWatchedServiceOutput> callback) override;
    Routine CompleteEventPrerequisites(
        std::int64_t eventId, One<Models::GameEvents::CompleteEventPrerequisitesServiceOutput> callback) override;
    Routine CompleteInstructionsTask(
        std::int64_t missionTaskId, One<Models::GameEvents::CompleteInstructionsTaskServiceOutput> callback) override;
    Routine GetPlayerState(std::int64_t eventId, One<Models::GameEvents::GetPlayerStateServiceOutput> callback) override;
    Routine GetLeaderboard(std::int64_t eventId, std::int32_t take,
                           One<Models::GameEvents::GetLeaderboardServiceOutput> callback) override;
    Routine GetMissionCategoryLeaderboard(std::int64_t missionCategoryId, std::int32_t take,
                                          One<Models::GameEvents::GetLeaderboardServiceOutput> callback) override;
    Routine GetMissionLeaderboard(std::int64_t missionId, std::int32_t take,
                                  One<Models::GameEvents::GetLeaderboardServiceOutput> callback) override;

    const Models::GameEvents::EventProgressMissionServiceModel* GetCurrentMission(
        const Models::GameEvents::PlayerEventStateServiceModel* state) const override;
    const Models::GameEvents::EventProgressTaskServiceModel* FindTask(
        const Models::GameEvents::PlayerEventStateServiceModel* state, std::int64_t taskId) const override;
    bool IsDailyCapReached(const Models::GameEvents::PlayerEventStateServiceModel* state) const override;

    Routine PollPlayerStateUntilTaskUpdated(std::int64_t eventId, std::int64_t taskId,
                                            std::int64_t previousCurrentCount,
                                            One<Models::GameEvents::PollResultServiceOutput> onComplete,
                                            std::int32_t pollIntervalSeconds, std::int32_t maxWaitSeconds,
                                            Owner owner = std::nullopt) override;

private:
    template <typename Input, typename StartApi>
    Routine Leaderboard(Input input, StartApi startApi,
                        One<Models::GameEvents::GetLeaderboardServiceOutput> callback);

    WebApi::IGameEventsApi& gameEventsApi_;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
};

}  // namespace Palquin::Services
