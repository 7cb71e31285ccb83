#pragma once

// Two advert records with their text forms, as an advert network reports
// them. Plain values; any thread.
//
//   AdModel ad{"r-1", true, AdStatus::Closed, AdType::Video, "zone"};
//   log.i(ad.ToString());   // "AdModel responseId: r-1, rewareded:True, ..."

#include <cstdint>
#include <string>

namespace Palquin::Domain::Ads {

enum class AdStatus : std::int32_t { Downloading = 0, Downloaded = 1, Opening = 2, Showing = 3, Closed = 4 };
enum class AdType : std::int32_t { Video = 0, StandardBanner = 1, InterstitialBanner = 2, NativeBanner = 3 };

struct AdModel {
    std::string responseId;
    bool rewareded = false;
    AdStatus status = AdStatus::Downloading;
    AdType type = AdType::Video;
    std::string zoneId;

    // The type name, then " responseId: {0}, rewareded:{1}, status:{2}, type:{3}, zoneId:{4}".
    std::string ToString() const;
};

struct InitializeError {
    std::string adNetworks;
    std::string domain;
    std::string message;

    std::string ToString() const;
};

const char* ToString(AdStatus status);
const char* ToString(AdType type);

}  // namespace Palquin::Domain::Ads
