#include "WebApi/Infrastructure/UrlService.h"

#include <algorithm>

namespace Palquin::WebApi::Infrastructure {

std::string UrlService::CreateUrl(std::string_view apiPath, std::optional<std::string_view> version) const {
    std::string_view v = version ? *version : std::string_view(_serverSettings.apiVersion);
    const std::string_view parts[] = {_serverSettings.hostAddress, "/api/v", v, "/", apiPath};
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    // Made with room for a short query too, so appending one does not move the text
    // again; the parts are copied in one loop (less code to fetch than five appends).
    constexpr std::size_t kQueryRoom = 40;
    std::string url(size + kQueryRoom, '\0');
    char* out = url.data();
    for (std::string_view part : parts) out = std::copy(part.begin(), part.end(), out);
    url.resize(size);
    return url;
}

}  // namespace Palquin::WebApi::Infrastructure
