#pragma once

// The Web API client behind IDailyRewardsApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IDailyRewardsApi.h"

namespace Palquin::WebApi {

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
