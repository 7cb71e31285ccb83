#pragma once

// The user lists, statistics and search over the users API. No state: calls
// may run side by side. One shared instance; the references are owned by the
// composition root.

#include "Services/IUsersService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IUsersApi.h"

namespace Palquin::Services {

class UsersService final : public IUsersService {
public:
    UsersService(WebApi::IUsersApi& usersApi, Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                 const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : _usersApi(usersApi),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    Routine GetInvitedUsers(Rows<Models::Users::InvitedUserServiceOutput> callback) override;
    Routine GetNearbyUsersByLevel(Rows<Models::Users::UsersByLevelServiceOutput> callback) override;
    Routine GetNearbyUsersByScore(Rows<Models::Users::UsersByScoreServiceOutput> callback) override;
    Routine GetNearbyUsersByQuestion(Rows<Models::Users::UserByQuestionServiceOutput> callback) override;
    Routine GetTopUsersByLevel(PageIndex pageIndex, Rows<Models::Users::UsersByLevelServiceOutput> callback) override;
    Routine GetTopUsersByScore(PageIndex pageIndex, Rows<Models::Users::UsersByScoreServiceOutput> callback) override;
    Routine GetTopUsersByQuestion(PageIndex pageIndex,
                                  Rows<Models::Users::UserByQuestionServiceOutput> callback) override;
    Routine GetUserStats(
        std::int64_t userId,
        Infrastructure::ServiceCallback<std::optional<Models::Users::UserStatsServiceOutput>> callback) override;
    Routine Search(Models::Users::UsersSearchServiceInput input,
                   Rows<Models::Users::UsersSearchServiceOutput> callback) override;
    Routine Search(std::int64_t userId, Rows<Models::Users::UsersSearchServiceOutput> callback) override;

private:
    WebApi::IUsersApi& _usersApi;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
};

}  // namespace Palquin::Services
