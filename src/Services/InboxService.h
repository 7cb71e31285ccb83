#pragma once

// The inbox (see IInboxService.h). One shared instance; the references are owned
// by the composition root. Main thread only.

#include "Services/IAccountService.h"
#include "Services/IInboxService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/InboxApi.h"

namespace Palquin::Services {

class InboxService final : public IInboxService {
public:
    InboxService(WebApi::IInboxApi& inboxApi, Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                 IAccountService& accountService,
                 const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : inboxApi_(inboxApi),
          _serviceResponseHandler(serviceResponseHandler),
          _accountService(accountService),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    Platform::Engine::Routine GetAll(
        Infrastructure::ServiceCallback<std::vector<Models::Inbox::InboxServiceOutput>> callback) override;
    Platform::Engine::Routine GetNews(
        Infrastructure::ServiceCallback<std::vector<Models::Inbox::NewsServiceOutput>> callback) override;

private:
    WebApi::IInboxApi& inboxApi_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    IAccountService& _accountService;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
};

}  // namespace Palquin::Services
