#pragma once

// Other players: the users the player invited, nearby and top rankings by
// level, score or confirmed questions, one user's statistics and the search.
// Keeps nothing; rows stay in the server's order. A 404 on a list is a failure
// the ranking and designer pages show as an empty list (IsEmptyResult).
//
//   runner.Start(users.GetTopUsersByScore(PageIndex::Page2, [&](const ServiceResponse<...>& r) { ... }));
//
// Main thread only.

#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Routine.h"
#include "Services/ILeagueService.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Users/UserServiceModels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IUsersService {
public:
    using PageIndex = Domain::Enums::PageIndex;
    using Routine = Platform::Engine::Routine;
    template <typename T>
    using Rows = Infrastructure::ServiceCallback<std::optional<std::vector<T>>>;  // none: no model came
    virtual ~IUsersService() = default;

    virtual Routine GetInvitedUsers(Rows<Models::Users::InvitedUserServiceOutput> callback) = 0;
    virtual Routine GetNearbyUsersByLevel(Rows<Models::Users::UsersByLevelServiceOutput> callback) = 0;
    virtual Routine GetNearbyUsersByScore(Rows<Models::Users::UsersByScoreServiceOutput> callback) = 0;
    virtual Routine GetNearbyUsersByQuestion(Rows<Models::Users::UserByQuestionServiceOutput> callback) = 0;
    virtual Routine GetTopUsersByLevel(PageIndex pageIndex, Rows<Models::Users::UsersByLevelServiceOutput> callback) = 0;
    virtual Routine GetTopUsersByScore(PageIndex pageIndex, Rows<Models::Users::UsersByScoreServiceOutput> callback) = 0;
    virtual Routine GetTopUsersByQuestion(PageIndex pageIndex,
                                          Rows<Models::Users::UserByQuestionServiceOutput> callback) = 0;
    virtual Routine GetUserStats(
        std::int64_t userId,
        Infrastructure::ServiceCallback<std::optional<Models::Users::UserStatsServiceOutput>> callback) = 0;
    virtual Routine Search(Models::Users::UsersSearchServiceInput input,
                           Rows<Models::Users::UsersSearchServiceOutput> callback) = 0;
    // The filter form with only the user id set.
    virtual Routine Search(std::int64_t userId, Rows<Models::Users::UsersSearchServiceOutput> callback) = 0;
};

}  // namespace Palquin::Services
