#pragma once

// The watched advertisement zones (see IAdsService.h). One shared instance; it
// reads (or makes and stores) the one stored row when made. The references are
// owned by the composition root. Main thread only.

#include "Core/Utils/DateTime.h"
#include "DataAccess/IRepository.h"
#include "Domain/Ads/WatchedAds.h"
#include "Services/IAdsService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"

namespace Palquin::Services {

class AdsService final : public IAdsService {
public:
    // The response handler and reachability check are part of the contract; nothing here is remote.
    AdsService(IStartupService& startupService, Infrastructure::IServiceResponseHandler& serviceResponseHandler,
               const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
               DataAccess::IRepository& repository);

    void ClearCache() override;
    bool ClearWatchedAdsCacheIfExpired() override;
    std::vector<std::string> FindWatchedAds(const std::function<bool(const std::string&)>& match) override;
    void WatchAd(std::string zoneId) override;

    // The zones as held (and stored), in the order watched.
    const std::vector<std::string>& watchedZones() const { return *watchedAds_.adZoneIds; }

private:
    bool ClearIfExpired(bool save);
    void Save();

    [[maybe_unused]] IStartupService& _startupService;
    DataAccess::IRepository& _repository;
    Domain::Ads::WatchedAds watchedAds_;
    Core::Utils::DateTime lastWatchTime_{};
};

}  // namespace Palquin::Services
