#pragma once

// The advertisement zones watched on the current server day, kept on the
// device. The list empties when a new server day begins (any change of date,
// also backwards) and when the login scene starts.
//
//   ads.WatchAd("zone-7");
//   auto seen = ads.FindWatchedAds([](const std::string& zone) { return zone.starts_with("zone-"); });
//
// Local and immediate; main thread only.

#include <functional>
#include <string>
#include <vector>

namespace Palquin::Services {

class IAdsService {
public:
    virtual ~IAdsService() = default;

    virtual void ClearCache() = 0;
    // Empties (and stores) the list when the server date differs from the last
    // watch's; true when it did. The last watch time lives in memory only, so the
    // first check of a run always empties the list.
    virtual bool ClearWatchedAdsCacheIfExpired() = 0;
    // The matching zones in the order watched; empty when none match.
    virtual std::vector<std::string> FindWatchedAds(const std::function<bool(const std::string&)>& match) = 0;
    virtual void WatchAd(std::string zoneId) = 0;
};

}  // namespace Palquin::Services
