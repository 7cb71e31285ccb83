#pragma once

// The one IRealtimeInformativeGameService over IRealtimeInformativeGameApi. The
// references are owned by the composition root and must outlive every task it
// hands out. Main thread only.

#include "Services/IRealtimeInformativeGameService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IRealtimeInformativeGameApi.h"

namespace Palquin::Services {

class RealtimeInformativeGameService final : public IRealtimeInformativeGameService {
public:
    RealtimeInformativeGameService(WebApi::IRealtimeInformativeGameApi& realtimeInformativeGameApi,
                                   Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                                   const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : realtimeInformativeGameApi_(realtimeInformativeGameApi),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    Routine GetTables(Infrastructure::ServiceCallback<std::optional<Tables>> callback) override;
    Routine StartSearching(
        std::int32_t tableId,
        Infrastructure::ServiceCallback<std::optional<Models::RealtimeInformativeGame::StartSearchingServiceOutput>>
            callback) override;
    Routine StopSearching(Infrastructure::ServiceCallback<> callback) override;

private:
    WebApi::IRealtimeInformativeGameApi& realtimeInformativeGameApi_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
};

}  // namespace Palquin::Services
