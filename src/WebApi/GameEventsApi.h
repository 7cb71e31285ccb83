/*
 * Declares the client that turns event calls into Web API requests. Each override takes a typed
 * input model, or nothing for the banner, plus a callback for the typed result, and returns a
 * Routine to the caller. The shared request work sits in the private base ApiClient, so callers
 * see only the IGameEventsApi operations.
 */
#pragma once

// The Web API client behind IGameEventsApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IGameEventsApi.h"

namespace Palquin::WebApi {

class GameEventsApi final : public IGameEventsApi, private ApiClient {
public:
    // No pending request service is taken or passed on, in contrast to GroupApi, which fits the
    // interface's rule that no event call is kept for replay. The response handler comes before
    // the JSON service here, while GroupApi takes them the other way round.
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
    // Differs from GetLeaderboard in its input model; both report GetLeaderboardApiOutput, as does
    // GetMissionLeaderboard, so a change to that model reaches all three.
    Routine GetMissionCategoryLeaderboard(Models::GameEvents::GetMissionCategoryLeaderboardApiInput input,
                                          ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) override;
    Routine GetMissionLeaderboard(Models::GameEvents::GetMissionLeaderboardApiInput input,
                                  ApiCallback<Models::GameEvents::GetLeaderboardApiOutput> callback) override;
};

}  // namespace Palquin::WebApi
