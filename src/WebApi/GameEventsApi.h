#pragma once

// Timed events: the active banner, intro videos and prerequisites, the
// read-instructions task, the player's state and the three leaderboards. Every
// operation is a POST of the caller's model (the banner's body is one space);
// none is kept for replay.

#include "WebApi/ApiClient.h"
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

class GameEventsApi final : public IGameEventsApi, private ApiClient {
public:
    GameEventsApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                  Infrastructure::IHttpResponseHandler& httpResponseHandler,
                  const Core::Json::IJsonService& jsonService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService) {}

    Routine GetActiveBanner(ApiCallback<Models::GameEvents::GetActiveBannerApiOutput> callback) override;
    Routine MarkIntroVideoWatched(Models::GameEvents::MarkIntroVideoWatchedApiInput input,
                                  ApiCallback<Models::GameEvents::MarkIntroVideoWatchedApiOutput> callback) override;
    Routine CompleteEventPrerequisites(
        Models::GameEvents::CompleteEventPrerequisitesApiInput input,
        ApiCallback<Models::GameEvents::CompleteEventPrerequisitesApiOutput> callback) override;
    Routine CompleteInstructionsTask(
        Models::GameEvents::CompleteInstructionsTaskApiInput input,
        ApiCallback<Models::GameEvents::CompleteInstructionsTaskApiOutput> callback) override;
    Routine GetPlayerState(Models::GameEvents::GetPlayerStateApiInput input,
                           ApiCallback<Models::GameEvents::GetPlayerStateApiOutput> callback) override;
    Routine GetLeaderboard(Models::GameEvents::GetLeaderboardApiInput input,
                           ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) override;
    Routine GetMissionCategoryLeaderboard(Models::GameEvents::GetMissionCategoryLeaderboardApiInput input,
                                          ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) override;
    Routine GetMissionLeaderboard(Models::GameEvents::GetMissionLeaderboardApiInput input,
                                  ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) override;
};

}  // namespace Palquin::WebApi
