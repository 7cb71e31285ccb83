#pragma once

// The Web API client behind IUsersApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IUsersApi.h"

namespace Palquin::WebApi {

class UsersApi final : public IUsersApi, private ApiClient {
public:
    UsersApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
             Infrastructure::IHttpResponseHandler& httpResponseHandler)
        : ApiClient(httpRequest, urlService, httpResponseHandler) {}

    Routine GetNearbyUsersByLevel(ApiCallback<ByLevel> callback) override;
    Routine GetNearbyUsersByScore(ApiCallback<ByScore> callback) override;
    Routine GetNearbyUsersByQuestion(ApiCallback<ByQuestion> callback) override;
    Routine GetTopUsersByLevel(PageIndex pageIndex, ApiCallback<ByLevel> callback) override;
    Routine GetTopUsersByScore(PageIndex pageIndex, ApiCallback<ByScore> callback) override;
    Routine GetTopUsersByQuestion(PageIndex pageIndex, ApiCallback<ByQuestion> callback) override;
    Routine GetInvitedUsers(ApiCallback<std::vector<Models::Users::InvitedUserApiOutput>> callback) override;
    Routine GetUserStats(std::int64_t userId, ApiCallback<Models::Users::UserStatsApiOutput> callback) override;
    Routine Search(Models::Users::UsersSearchApiInput input,
                   ApiCallback<std::vector<Models::Users::UsersSearchApiOutput>> callback) override;
};

}  // namespace Palquin::WebApi
