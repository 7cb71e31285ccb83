#include "WebApi/Infrastructure/UrlService.h"

namespace Palquin::WebApi::Infrastructure {

std::string UrlService::CreateUrl(std::string_view apiPath, std::optional<std::string_view> version) const {
    std::string_view v = version ? *version : std::string_view(_serverSettings.apiVersion);
    const std::string_view parts[] = {_serverSettings.hostAddress, "/api/v", v, "/", apiPath};
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string url;
    // Room for a short query too, so appending one does not move the text again.
    constexpr std::size_t kQueryRoom = 40;
    url.reserve(size + kQueryRoom);
    for (std::string_view part : parts) url.append(part);  // one loop: less code to fetch than five appends
    return url;
}

}  // namespace Palquin::WebApi::Infrastructure
