#include "Domain/Ads/AdModel.h"

#include <fmt/format.h>

namespace Palquin::Domain::Ads {

const char* ToString(AdStatus status) {
    switch (status) {
        case AdStatus::Downloading: return "Downloading";
        case AdStatus::Downloaded: return "Downloaded";
        case AdStatus::Opening: return "Opening";
        case AdStatus::Showing: return "Showing";
        case AdStatus::Closed: return "Closed";
    }
    return "?";
}

const char* ToString(AdType type) {
    switch (type) {
        case AdType::Video: return "Video";
        case AdType::StandardBanner: return "StandardBanner";
        case AdType::InterstitialBanner: return "InterstitialBanner";
        case AdType::NativeBanner: return "NativeBanner";
    }
    return "?";
}

std::string AdModel::ToString() const {
    return fmt::format("Palquin.Domain.Ads.AdModel responseId: {0}, rewareded:{1}, status:{2}, type:{3}, zoneId:{4}",
                       responseId, rewareded ? "True" : "False", Ads::ToString(status), Ads::ToString(type), zoneId);
}

std::string InitializeError::ToString() const {
    return "onInitializeFailed ad network: " + adNetworks + ", domain: " + domain + ", message: " + message;
}

}  // namespace Palquin::Domain::Ads
