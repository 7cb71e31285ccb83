#include "WebApi/Infrastructure/ServerAddress.h"

#include <boost/url/parse.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Palquin::WebApi::Infrastructure {

std::optional<ServerSettings> ServerSettingsFrom(const char* address, const char* apiVersion,
                                                 const ServerSettings& builtIn) {
    ServerSettings out = builtIn;
    if (address && *address) {
        std::string_view text(address);
        if (text.ends_with('/')) text.remove_suffix(1);
        auto url = boost::urls::parse_absolute_uri(text);
        if (!url) return std::nullopt;
        const bool web = url->scheme() == "http" || url->scheme() == "https";
        if (!web || url->host().empty() || url->has_userinfo() || !url->path().empty() || url->has_query() ||
            url->has_fragment())
            return std::nullopt;
        out.hostAddress = std::string(text);
    }
    if (apiVersion && *apiVersion) {
        std::string_view version(apiVersion);
        const bool plain = std::all_of(version.begin(), version.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
        });
        if (!plain) return std::nullopt;
        out.apiVersion = std::string(version);
    }
    return out;
}

}  // namespace Palquin::WebApi::Infrastructure
