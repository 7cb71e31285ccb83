#include "WebApi/Infrastructure/UrlService.h"

namespace Palquin::WebApi::Infrastructure {

std::string UrlService::CreateUrl(std::string_view apiPath, std::optional<std::string_view> version) const {
    std::string_view v = version ? *version : std::string_view(_serverSettings.apiVersion);
    std::string url;
    // Room for a short query too, so appending one does not move the text again.
    constexpr std::size_t kQueryRoom = 40;
    url.reserve(_serverSettings.hostAddress.size() + 6 + v.size() + 1 + apiPath.size() + kQueryRoom);
    url.append(_serverSettings.hostAddress).append("/api/v").append(v).append("/").append(apiPath);
    return url;
}

}  // namespace Palquin::WebApi::Infrastructure
