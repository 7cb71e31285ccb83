#include "WebApi/GameEventsApi.h"

namespace Palquin::WebApi {

using namespace Models::GameEvents;

Routine GameEventsApi::GetActiveBanner(ApiCallback<GetActiveBannerApiOutput> callback) {
    return PostNone<GetActiveBannerApiOutput>("GameEvents/GetActiveBanner", Replayed::No, std::move(callback));
}

Routine GameEventsApi::MarkIntroVideoWatched(MarkIntroVideoWatchedApiInput input,
                                             ApiCallback<MarkIntroVideoWatchedApiOutput> callback) {
    return Post<MarkIntroVideoWatchedApiOutput>("GameEvents/MarkIntroVideoWatched", input, Replayed::No,
                                                std::move(callback));
}

Routine GameEventsApi::CompleteEventPrerequisites(CompleteEventPrerequisitesApiInput input,
                                                  ApiCallback<CompleteEventPrerequisitesApiOutput> callback) {
    return Post<CompleteEventPrerequisitesApiOutput>("GameEvents/CompleteEventPrerequisites", input, Replayed::No,
                                                     std::move(callback));
}

Routine GameEventsApi::CompleteInstructionsTask(CompleteInstructionsTaskApiInput input,
                                                ApiCallback<CompleteInstructionsTaskApiOutput> callback) {
    return Post<CompleteInstructionsTaskApiOutput>("GameEvents/CompleteInstructionsTask", input, Replayed::No,
                                                   std::move(callback));
}

Routine GameEventsApi::GetPlayerState(GetPlayerStateApiInput input, ApiCallback<GetPlayerStateApiOutput> callback) {
    return Post<GetPlayerStateApiOutput>("GameEvents/GetPlayerState", input, Replayed::No, std::move(callback));
}

Routine GameEventsApi::GetLeaderboard(GetLeaderboardApiInput input, ApiCallback<GetLeaderboardApiOutput> callback) {
    return Post<GetLeaderboardApiOutput>("GameEvents/GetLeaderboard", input, Replayed::No, std::move(callback));
}

Routine GameEventsApi::GetMissionCategoryLeaderboard(GetMissionCategoryLeaderboardApiInput input,
                                                     ApiCallback<GetLeaderboardApiOutput> callback) {
    return Post<GetLeaderboardApiOutput>("GameEvents/GetMissionCategoryLeaderboard", input, Replayed::No,
                                         std::move(callback));
}

Routine GameEventsApi::GetMissionLeaderboard(GetMissionLeaderboardApiInput input,
                                             ApiCallback<GetLeaderboardApiOutput> callback) {
    return Post<GetLeaderboardApiOutput>("GameEvents/GetMissionLeaderboard", input, Replayed::No,
                                         std::move(callback));
}

}  // namespace Palquin::WebApi
