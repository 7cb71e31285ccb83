#include "Services/AdsService.h"

#include "Platform/Engine/Application.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/StoredRow.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using Core::Utils::DateTime;
using Platform::Engine::Debug;

namespace {
constexpr std::string_view Prefix = "PalquinTapsellAds: ";
}  // namespace

AdsService::AdsService(IStartupService& startupService, IServiceResponseHandler&, const InternetReachabilityChecker&,
                       DataAccess::IRepository& repository)
    : _startupService(startupService), _repository(repository) {
    if (auto stored = StoredRow::First<Domain::Ads::WatchedAds>(_repository)) {
        watchedAds_ = std::move(*stored);
    } else {
        watchedAds_.adZoneIds.emplace();
        (void)StoredRow::Save(_repository, watchedAds_);
    }
    if (!watchedAds_.adZoneIds) watchedAds_.adZoneIds.emplace();
}

void AdsService::Save() { (void)StoredRow::Save(_repository, watchedAds_); }

bool AdsService::ClearIfExpired(bool save) {
    const DateTime today = ServerTime::now().date();
    const DateTime lastWatchDate = lastWatchTime_.date();
    const std::int64_t days = (today.ticks() - lastWatchDate.ticks()) / DateTime::TicksPerDay;
    Debug::Log(std::string(Prefix) + "ServerTime.now=" + std::to_string(today.ticks()));
    Debug::Log(std::string(Prefix) + "lastWatchTime=" + std::to_string(lastWatchDate.ticks()));
    Debug::Log(std::string(Prefix) + "Days=" + std::to_string(days));
    if (days == 0) return false;
    watchedAds_.adZoneIds->clear();
    if (save) Save();
    return true;
}

bool AdsService::ClearWatchedAdsCacheIfExpired() { return ClearIfExpired(true); }

void AdsService::WatchAd(std::string zoneId) {
    ClearIfExpired(false);
    watchedAds_.adZoneIds->push_back(std::move(zoneId));
    lastWatchTime_ = ServerTime::now();
    Save();
    Debug::Log(std::string(Prefix) + "WatchAd.ServerTime.now=" + std::to_string(lastWatchTime_.date().ticks()));
}

std::vector<std::string> AdsService::FindWatchedAds(const std::function<bool(const std::string&)>& match) {
    std::string cached;
    for (std::size_t i = 0; i < watchedAds_.adZoneIds->size(); ++i) {
        if (i) cached += ',';
        cached += (*watchedAds_.adZoneIds)[i];
    }
    Debug::Log(std::string(Prefix) + "cached zones=" + cached);
    std::vector<std::string> found;
    for (const std::string& zone : *watchedAds_.adZoneIds)
        if (match && match(zone)) found.push_back(zone);
    return found;
}

void AdsService::ClearCache() {
    watchedAds_.adZoneIds->clear();
    Save();
}

}  // namespace Palquin::Services
