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

RequestPreprocessorService::Origin RequestPreprocessorService::OriginOf(std::string_view address) {
    auto parsed = boost::urls::parse_uri(address);
    if (!parsed || !parsed->has_authority()) return {};
    Origin origin{true, std::string(parsed->scheme()), std::string(parsed->encoded_host()), EffectivePort(*parsed), {}};
    if (!parsed->has_userinfo() && parsed->encoded_path().empty() && !parsed->has_query() && !parsed->has_fragment() &&
        !origin.host.empty())
        origin.plainAddress = std::string(address);
    return origin;
}

bool RequestPreprocessorService::SameServer(std::string_view url, const Origin& server) {
    if (!server.valid) return false;
    if (const std::string& prefix = server.plainAddress; !prefix.empty() && url.starts_with(prefix) &&
                                                         (url.size() == prefix.size() || url[prefix.size()] == '/' ||
                                                          url[prefix.size()] == '?' || url[prefix.size()] == '#'))
        return true;
    return SameServerParsed(url, server);
}

// Kept out of line: the Web API's own URLs start with the plain address.
[[gnu::noinline]] bool RequestPreprocessorService::SameServerParsed(std::string_view url, const Origin& server) {
    auto target = boost::urls::parse_uri(url);
    if (!target || !target->has_authority() || target->encoded_host().empty()) return false;
    return EqualsIgnoreCase(target->scheme(), server.scheme) && EqualsIgnoreCase(target->encoded_host(), server.host) &&
           EffectivePort(*target) == server.port;
}

[[gnu::noinline]] void RequestPreprocessorService::ReadServerAddress() {
    origin_ = OriginOf(_serverSettings.hostAddress);
    originAddress_ = _serverSettings.hostAddress;
    originRead_ = true;
}

bool RequestPreprocessorService::IsServerUrl(std::string_view url, std::string_view hostAddress) {
    return SameServer(url, OriginOf(hostAddress));
}

void RequestPreprocessorService::Set(WebApi::Infrastructure::Request& request) {
    if (!device_.isEditor) request.timeout = TimeoutSeconds;
    if (!IsOnServer(request.url())) return;
    // The three headers are the same on every request until the token changes: they
    // are made once as a shared block, which the request and the transport hold
    // instead of copying the token.
    // While the token store's version stays the one read when the block was checked,
    // the token is the same too, and neither the token nor its lock is touched.
    const std::uint64_t version = _userTokenService.accessTokenVersion();
    if (!headers_ || version == 0 || version != headersVersion_) [[unlikely]] RenewHeaders(version);
    request.SetSharedHeaders(headers_);
}

[[gnu::noinline]] void RequestPreprocessorService::RenewHeaders(std::uint64_t version) {
    if (!headers_ || !_userTokenService.AccessTokenIs(headersToken_)) {
        std::string token = _userTokenService.accessToken().value_or(std::string());
        headers_ = WebApi::Infrastructure::Request::ShareHeaders({
            {"Authorization", "Bearer " + token},
            {"Content-type", "application/json; charset=UTF-8"},
            {"User-Agent", device_.deviceModel + "; " + device_.operatingSystem},
        });
        headersToken_ = std::move(token);
    }
    // Read before the token, so a change in between only costs one more check.
    headersVersion_ = version;
}

}  // namespace Palquin::Services::Infrastructure
