#pragma once

// Player rankings (nearby and top, by level, score or confirmed questions), the
// users the player invited, one user's statistics and the user search. Nothing
// here is kept for replay and nothing sends a body.
//
// Services hold this interface; UsersApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Users/UserModels.h"

namespace Palquin::WebApi {

class IUsersApi {
public:
    using ByLevel = std::vector<Models::Users::UsersByLevelApiOutput>;
    using ByScore = std::vector<Models::Users::UsersByScoreApiOutput>;
    using ByQuestion = std::vector<Models::Users::UserByQuestionApiOutput>;
    using PageIndex = Domain::Enums::PageIndex;
    virtual ~IUsersApi() = default;

    virtual Routine GetNearbyUsersByLevel(ApiCallback<ByLevel> callback) = 0;
    virtual Routine GetNearbyUsersByScore(ApiCallback<ByScore> callback) = 0;
    virtual Routine GetNearbyUsersByQuestion(ApiCallback<ByQuestion> callback) = 0;
    virtual Routine GetTopUsersByLevel(PageIndex pageIndex, ApiCallback<ByLevel> callback) = 0;
    virtual Routine GetTopUsersByScore(PageIndex pageIndex, ApiCallback<ByScore> callback) = 0;
    virtual Routine GetTopUsersByQuestion(PageIndex pageIndex, ApiCallback<ByQuestion> callback) = 0;
    virtual Routine GetInvitedUsers(ApiCallback<std::vector<Models::Users::InvitedUserApiOutput>> callback) = 0;
    virtual Routine GetUserStats(std::int64_t userId, ApiCallback<Models::Users::UserStatsApiOutput> callback) = 0;
    // Query: "displayName" always (empty when null), then minLevel, minScore,
    // maxLevel, maxScore and userId, each only when it has a value.
    virtual Routine Search(Models::Users::UsersSearchApiInput input,
                           ApiCallback<std::vector<Models::Users::UsersSearchApiOutput>> callback) = 0;
};

}  // namespace Palquin::WebApi
