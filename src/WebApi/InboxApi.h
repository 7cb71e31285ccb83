#pragma once

// The player's inbox: messages to the player or to all players.

#include "WebApi/ApiClient.h"
#include "WebApi/Models/Inbox/InboxModels.h"

namespace Palquin::WebApi {

class IInboxApi {
public:
    virtual ~IInboxApi() = default;
    // A GET that is kept in the pending slot, so a restart asks again.
    virtual Routine GetAll(ApiCallback<std::vector<Models::Inbox::InboxApiOutput>> callback) = 0;
};

class InboxApi final : public IInboxApi, private ApiClient {
public:
    InboxApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
             Infrastructure::IHttpResponseHandler& httpResponseHandler,
             Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, nullptr, &pendingRequestService) {}

    Routine GetAll(ApiCallback<std::vector<Models::Inbox::InboxApiOutput>> callback) override;
};

}  // namespace Palquin::WebApi
