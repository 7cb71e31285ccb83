#pragma once

// The request hook of the Web API client: every request it builds gets the
// time-out and the game's headers here.
//
//   RequestPreprocessorService hook(tokens, serverSettings);   // device facts from the platform
//   HttpRequest builder(&hook, transport);   // every request now carries the headers
//
// The headers ("Authorization" with the bearer token, "Content-type",
// "User-Agent") go only on requests to the configured server (same scheme, host
// and port as `hostAddress`), so a request to any other address (the public
// connectivity probe) never carries the token. The time-out applies to all.
// Holds references to the token store and the settings (owned by the
// composition root). Main thread only.

#include "Services/Infrastructure/IUserTokenService.h"
#include "Platform/Http/RequestHeaders.h"
#include "WebApi/Infrastructure/IHttpPreprocessor.h"
#include "WebApi/Infrastructure/ServerSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Palquin::Services::Infrastructure {

// What the platform reports about the device, as the hook needs it.
struct RequestDevice {
    bool isEditor = false;        // inside the development editor no time-out is set
    std::string deviceModel;      // "User-Agent": model "; " operating system
    std::string operatingSystem;

    // As the platform reports them.
    static RequestDevice FromPlatform();
};

class RequestPreprocessorService final : public WebApi::Infrastructure::IHttpPreprocessor {
public:
    static constexpr int TimeoutSeconds = 15;

    // The device as the platform reports it.
    RequestPreprocessorService(const IUserTokenService& userTokenService,
                               const WebApi::Infrastructure::ServerSettings& serverSettings)
        : RequestPreprocessorService(userTokenService, serverSettings, RequestDevice::FromPlatform()) {}
    // A device given by hand (tests, tools).
    static RequestPreprocessorService WithDevice(const IUserTokenService& userTokenService,
                                                 const WebApi::Infrastructure::ServerSettings& serverSettings,
                                                 RequestDevice device) {
        return RequestPreprocessorService(userTokenService, serverSettings, std::move(device));
    }

    void Set(WebApi::Infrastructure::Request& request) override;

    // True when `url` has the scheme, host and port of `hostAddress`.
    static bool IsServerUrl(std::string_view url, std::string_view hostAddress);

private:
    // Private, so the container only ever sees the two-parameter constructor.
    RequestPreprocessorService(const IUserTokenService& userTokenService,
                               const WebApi::Infrastructure::ServerSettings& serverSettings, RequestDevice device)
        : _userTokenService(userTokenService), _serverSettings(serverSettings), device_(std::move(device)) {}

    // Scheme, host and effective port of the server's address, as last read.
    struct Origin {
        bool valid = false;
        std::string scheme;
        std::string host;
        std::uint16_t port = 0;
        // The address is nothing but scheme, host and port ("https://host:5001"), so a URL
        // that starts with it, followed by a path, query, fragment or nothing, is on it.
        std::string plainAddress;
    };
    static Origin OriginOf(std::string_view address);
    static bool SameServer(std::string_view url, const Origin& server);
    static bool SameServerParsed(std::string_view url, const Origin& server);
    // The server's address changes rarely (a console command): it is parsed again only then.
    bool IsOnServer(std::string_view url) {
        if (!originRead_ || originAddress_ != _serverSettings.hostAddress) [[unlikely]] ReadServerAddress();
        return SameServer(url, origin_);
    }
    void ReadServerAddress();
    void RenewHeaders(std::uint64_t version);

    const IUserTokenService& _userTokenService;
    const WebApi::Infrastructure::ServerSettings& _serverSettings;
    RequestDevice device_;
    Origin origin_;
    std::string originAddress_;  // the address origin_ was read from
    bool originRead_ = false;
    // The headers last made, the token they carry, and the token store's version
    // when they were last found current.
    Platform::Http::SharedHeadersPtr headers_;
    std::string headersToken_;
    std::uint64_t headersVersion_ = 0;
};

}  // namespace Palquin::Services::Infrastructure
