#pragma once

// The Web API client behind IClientApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IClientApi.h"

namespace Palquin::WebApi {

class ClientApi final : public IClientApi, private ApiClient {
public:
    ClientApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
              const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
              Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine GetAccountsByDeviceId(
        Models::Text deviceId,
        ApiCallback<std::vector<Models::Client::AccountsByDeviceIdApiOutput>> callback) override;
    Routine LogError(Models::Client::LogErrorApiInput input, ApiCallback<> callback) override;
    Routine LoginByUserId(Models::Client::LoginByUserIdApiInput input,
                          ApiCallback<Models::Client::LoginApiOutput> callback) override;
    Routine LoginByMobile(Models::Client::LoginByVerificationCodeApiInput input,
                          ApiCallback<Models::Client::LoginApiOutput> callback) override;
    Routine RefreshTokens(Models::Client::RefreshTokensApiInput input,
                          ApiCallback<Models::Client::RefreshTokensApiOutput> callback) override;
    Routine RequestLoginVerificationCodeByEmail(
        Models::Text mobile, ApiCallback<Models::Client::RequestLoginVerificationCodeApiOutput> callback) override;
    Routine SetNotificationState(bool notificationEnabled, ApiCallback<> callback) override;
    Routine SetNotificationToken(Models::Text token, ApiCallback<> callback) override;
};

}  // namespace Palquin::WebApi
