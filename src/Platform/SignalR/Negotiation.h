#pragma once

// The transport side of starting a hub connection, as pure functions: the
// negotiate URL, the reading of the negotiate reply, and the WebSocket URL.
//
//   auto reply = ParseNegotiateResponse(body);        // connect, redirect or failure
//   auto ws = WebSocketUrl(url, token, accessToken);  // "ws(s)://...?id=...&access_token=..."

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Palquin::Platform::SignalR {

// The parts of a hub URL that a socket needs.
struct Endpoint {
    bool secure = false;
    std::string host;    // as resolved: no brackets around an IPv6 address
    std::string port;    // explicit, or the scheme's default
    std::string hostHeader;  // the Host header: host and port as written
    std::string target;  // path and query, "/" at least
};

// http, https, ws and wss URLs; none for anything else or a URL without a host.
std::optional<Endpoint> ParseEndpoint(std::string_view url);

// The hub URL with "/negotiate" added to its path and negotiateVersion=1 to its
// query; the hub URL's own query is kept. None when the URL does not parse.
std::optional<std::string> NegotiateUrl(std::string_view hubUrl);

// The hub URL with "ws" for "http" and "wss" for "https", and the connection
// token and access token in the query as "id" and "access_token" when given.
std::optional<std::string> WebSocketUrl(std::string_view hubUrl, const std::optional<std::string>& connectionToken,
                                        const std::optional<std::string>& accessToken);

// The URL without its query, for log lines: the query can hold tokens.
std::string RedactedUrl(std::string_view url);

struct NegotiateConnect {
    std::string connectionId;
    // What goes into "id": the connection token from version 1 on, else the id.
    std::string connectionToken;
    int negotiateVersion = 0;
};

struct NegotiateRedirect {
    std::string url;
    std::optional<std::string> accessToken;
};

struct NegotiateFailure {
    std::string message;
};

using NegotiateResponse = std::variant<NegotiateConnect, NegotiateRedirect, NegotiateFailure>;

// A reply that offers no WebSockets transport with text frames is a failure too.
NegotiateResponse ParseNegotiateResponse(std::string_view body);

// Following a redirect from the hub URL `from`: the token to send to the new URL, or
// a failure. A redirect from https (or wss) to plain http (or ws) is refused, so a
// token never travels in the clear; the redirect's own token is used when it gives
// one; otherwise the current token goes on only when the new URL has the same
// scheme, host and port, so another host never receives it.
std::variant<std::optional<std::string>, NegotiateFailure> FollowRedirect(std::string_view from,
                                                                          const NegotiateRedirect& redirect,
                                                                          const std::optional<std::string>& token);

}  // namespace Palquin::Platform::SignalR
