#include "Services/Infrastructure/RequestPreprocessorService.h"

#include "Platform/Engine/Application.h"
#include "Platform/Text/Ascii.h"
#include "WebApi/Infrastructure/Request.h"

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>

namespace Palquin::Services::Infrastructure {

namespace {

using Platform::Text::EqualsIgnoreCase;

std::uint16_t EffectivePort(const boost::urls::url_view& u) {
    if (u.has_port()) return u.port_number();
    if (EqualsIgnoreCase(u.scheme(), "https") || EqualsIgnoreCase(u.scheme(), "wss")) return 443;
    if (EqualsIgnoreCase(u.scheme(), "http") || EqualsIgnoreCase(u.scheme(), "ws")) return 80;
    return 0;
}

}  // namespace

RequestDevice RequestDevice::FromPlatform() {
    using Platform::Engine::Application;
    return {Application::isEditor(), Application::deviceModel(), Application::operatingSystem()};
}

bool RequestPreprocessorService::IsServerUrl(std::string_view url, std::string_view hostAddress) {
    auto target = boost::urls::parse_uri(url);
    auto server = boost::urls::parse_uri(hostAddress);
    if (!target || !server || !target->has_authority() || !server->has_authority()) return false;
    if (target->encoded_host().empty()) return false;
    return EqualsIgnoreCase(target->scheme(), server->scheme()) &&
           EqualsIgnoreCase(target->encoded_host(), server->encoded_host()) &&
           EffectivePort(*target) == EffectivePort(*server);
}

void RequestPreprocessorService::Set(WebApi::Infrastructure::Request& request) {
    if (!device_.isEditor) request.timeout = TimeoutSeconds;
    if (!IsServerUrl(request.url(), _serverSettings.hostAddress)) return;
    std::string authorization = "Bearer ";
    if (auto token = _userTokenService.accessToken()) authorization += *token;
    request.SetRequestHeader("Authorization", std::move(authorization));
    request.SetRequestHeader("Content-type", "application/json; charset=UTF-8");
    request.SetRequestHeader("User-Agent", device_.deviceModel + "; " + device_.operatingSystem);
}

}  // namespace Palquin::Services::Infrastructure
