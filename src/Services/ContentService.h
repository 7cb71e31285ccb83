#pragma once

// Player-made content (see IContentService.h). One shared instance; the
// references are owned by the composition root. Main thread only.

#include "Services/IContentService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IContentApi.h"

namespace Palquin::Services {

class ContentService final : public IContentService {
public:
    ContentService(WebApi::IContentApi& contentApi, Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                   const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : contentApi_(contentApi),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    Platform::Engine::Routine AddInformativeGame(Models::Contents::AddInformativeGameServiceInput input,
                                                 Infrastructure::ServiceCallback<> callback) override;
    Platform::Engine::Routine GetInformativeGames(
        Infrastructure::ServiceCallback<std::vector<Models::Contents::InformativeGameServiceOutput>> callback) override;
    Platform::Engine::Routine ReportTriviaQuestion(std::int32_t id, std::string description,
                                                   Infrastructure::ServiceCallback<> callback) override;

private:
    WebApi::IContentApi& contentApi_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
};

}  // namespace Palquin::Services
