#pragma once

// The cities of a province (see ILocationsService.h). One shared instance; the
// references are owned by the composition root. Main thread only.

#include "Services/ILocationsService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/ILocationsApi.h"

namespace Palquin::Services {

class LocationsService final : public ILocationsService {
public:
    LocationsService(WebApi::ILocationsApi& locationsApi,
                     Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                     const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : locationsApi_(locationsApi),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    Platform::Engine::Routine GetCities(Domain::Enums::Province province,
                                        Infrastructure::ServiceCallback<Cities> callback) override;
    const std::optional<Cities>& lastCities() const override { return lastCities_; }
    void lastCities(std::optional<Cities> value) override { lastCities_ = std::move(value); }

private:
    WebApi::ILocationsApi& locationsApi_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    std::optional<Cities> lastCities_;
};

}  // namespace Palquin::Services
