#pragma once

// The daily reward of the calendar and the reward for an invited user.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/DailyRewards/DailyRewardModels.h"

namespace Palquin::WebApi {

class IDailyRewardsApi {
public:
    virtual ~IDailyRewardsApi() = default;
    virtual Routine Claim(ApiCallback<> callback) = 0;
    virtual Routine ClaimInvitationReward(std::int64_t userId, ApiCallback<> callback) = 0;
};

// Neither claim is kept for replay.
class DailyRewardsApi final : public IDailyRewardsApi, private ApiClient {
public:
    DailyRewardsApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                    Infrastructure::IHttpResponseHandler& httpResponseHandler,
                    const Core::Json::IJsonService& jsonService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService) {}

    Routine Claim(ApiCallback<> callback) override;
    Routine ClaimInvitationReward(std::int64_t userId, ApiCallback<> callback) override;
};

}  // namespace Palquin::WebApi
