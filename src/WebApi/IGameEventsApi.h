#pragma once

// Timed events: the active banner, intro videos and prerequisites, the
// read-instructions task, the player's state and the three leaderboards. Every
// operation is a POST of the caller's model (the banner's body is one space);
// none is kept for replay.
//
// Services hold this interface; GameEventsApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/GameEvents/GameEventModels.h"

namespace Palquin::WebApi {

class IGameEventsApi {
public:
    virtual ~IGameEventsApi() = default;
    virtual Routine GetActiveBanner(ApiCallback<Models::GameEvents::GetActiveBannerApiOutput> callback) = 0;
    virtual Routine MarkIntroVideoWatched(Models::GameEvents::MarkIntroVideoWatchedApiInput input,
                                          ApiCallback<Models::GameEvents::MarkIntroVideoWatchedApiOutput> callback) = 0;
    virtual Routine CompleteEventPrerequisites(
        Models::GameEvents::CompleteEventPrerequisitesApiInput input,
        ApiCallback<Models::GameEvents::CompleteEventPrerequisitesApiOutput> callback) = 0;
    virtual Routine CompleteInstructionsTask(
        Models::GameEvents::CompleteInstructionsTaskApiInput input,
        ApiCallback<Models::GameEvents::CompleteInstructionsTaskApiOutput> callback) = 0;
    virtual Routine GetPlayerState(Models::GameEvents::GetPlayerStateApiInput input,
                                   ApiCallback<Models::GameEvents::GetPlayerStateApiOutput> callback) = 0;
    virtual Routine GetLeaderboard(Models::GameEvents::GetLeaderboardApiInput input,
                                   ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) = 0;
    virtual Routine GetMissionCategoryLeaderboard(
        Models::GameEvents::GetMissionCategoryLeaderboardApiInput input,
        ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) = 0;
    virtual Routine GetMissionLeaderboard(Models::GameEvents::GetMissionLeaderboardApiInput input,
                                          ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) = 0;
};

}  // namespace Palquin::WebApi
