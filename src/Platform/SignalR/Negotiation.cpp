/*
 * Works out the addresses and tokens for reaching a hub, from its URL and the reply to the
 * negotiate request, purely on text and without shared state. NegotiateUrl gives the address to
 * ask and ParseNegotiateResponse sorts the reply into a failure, a redirect or a connect. For a
 * redirect, FollowRedirect decides which access token goes along; for a connect, the connection
 * token becomes the "id" that WebSocketUrl adds. ParseEndpoint splits a URL into the parts needed
 * to open a socket and write a request. ParseHubUrl holds the rules for an acceptable URL in all
 * of these.
 */
#include "Platform/SignalR/Negotiation.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <boost/url/encode.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <boost/url/url.hpp>

#include <algorithm>
#include <cctype>

namespace Palquin::Platform::SignalR {

namespace json = boost::json;
namespace urls = boost::urls;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<urls::url> ParseHubUrl(std::string_view text) {
    auto parsed = urls::parse_uri(text);
    if (!parsed) return std::nullopt;
    urls::url url(*parsed);
    auto scheme = Lower(url.scheme());
    if (scheme != "http" && scheme != "https" && scheme != "ws" && scheme != "wss") return std::nullopt;
    if (!url.has_authority() || url.encoded_host().empty()) return std::nullopt;
    return url;
}

// Only unreserved characters stay as they are: '+' and '&' in a token must not
// reach the server as a space or a new parameter.
std::string EncodeQueryValue(std::string_view value) {
    return urls::encode(value, urls::unreserved_chars);
}

// Extends the query in its encoded form, so existing parameters stay as written: "a=1" with id
// "x+y" becomes "a=1&id=x%2By". An empty query, as in "/hub?", gets no leading '&'. The key is not
// encoded and must already be fit for a query.
void AppendQuery(urls::url& url, std::string_view key, std::string_view value) {
    std::string query(url.encoded_query());
    if (url.has_query() && !query.empty()) query.push_back('&');
    query.append(key);
    query.push_back('=');
    query.append(EncodeQueryValue(value));
    url.set_encoded_query(query);
}

}  // namespace

std::optional<Endpoint> ParseEndpoint(std::string_view text) {
    auto url = ParseHubUrl(text);
    if (!url) return std::nullopt;
    Endpoint endpoint;
    auto scheme = Lower(url->scheme());
    endpoint.secure = scheme == "https" || scheme == "wss";
    endpoint.host = url->host_address();
    // Name lookup takes an IPv6 address without brackets, so "[::1]" becomes "::1" here;
    // hostHeader below keeps them, as HTTP requires.
    if (url->host_type() == urls::host_type::ipv6 && !endpoint.host.empty() && endpoint.host.front() == '[')
        endpoint.host = endpoint.host.substr(1, endpoint.host.size() - 2);
    endpoint.port = url->has_port() && !url->port().empty() ? std::string(url->port())
                                                            : std::string(endpoint.secure ? "443" : "80");
    endpoint.hostHeader = std::string(url->encoded_host_and_port());
    // A request target may not be empty, hence "/". The fragment is left out, as it is never sent
    // to a server.
    endpoint.target = url->encoded_path().empty() ? "/" : std::string(url->encoded_path());
    if (url->has_query()) endpoint.target += "?" + std::string(url->encoded_query());
    return endpoint;
}

std::optional<std::string> NegotiateUrl(std::string_view hubUrl) {
    auto url = ParseHubUrl(hubUrl);
    if (!url) return std::nullopt;
    std::string path(url->encoded_path());
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += "negotiate";
    url->set_encoded_path(path);
    url->remove_fragment();
    AppendQuery(*url, "negotiateVersion", "1");
    return std::string(url->buffer());
}

std::optional<std::string> WebSocketUrl(std::string_view hubUrl, const std::optional<std::string>& connectionToken,
                                        const std::optional<std::string>& accessToken) {
    auto url = ParseHubUrl(hubUrl);
    if (!url) return std::nullopt;
    auto scheme = Lower(url->scheme());
    url->set_scheme(scheme == "https" || scheme == "wss" ? "wss" : "ws");
    url->remove_fragment();
    if (connectionToken) AppendQuery(*url, "id", *connectionToken);
    if (accessToken && !accessToken->empty()) AppendQuery(*url, "access_token", *accessToken);
    return std::string(url->buffer());
}

std::string RedactedUrl(std::string_view url) {
    // The query can carry the access token, so the text is cut at the first '?' or '#'. With
    // neither, the cut is npos and the whole text stays. No parsing is involved, so a malformed
    // URL is cut too.
    auto cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

// On success returns the access token for the redirect's URL, where an empty optional means none.
std::variant<std::optional<std::string>, NegotiateFailure> FollowRedirect(std::string_view from,
                                                                          const NegotiateRedirect& redirect,
                                                                          const std::optional<std::string>& token) {
    auto source = ParseEndpoint(from);
    auto target = ParseEndpoint(redirect.url);
    if (!source || !target) return NegotiateFailure{"Negotiate redirect URL is not a hub URL."};
    if (source->secure && !target->secure)
        return NegotiateFailure{"Negotiate redirected from a secure connection to a plain one."};
    // A token that came with the redirect wins, on the same origin too.
    if (redirect.accessToken) return redirect.accessToken;
    bool sameOrigin = source->secure == target->secure && Lower(source->host) == Lower(target->host) &&
                      source->port == target->port;
    if (sameOrigin) return token;
    return std::optional<std::string>();
}

NegotiateResponse ParseNegotiateResponse(std::string_view body) {
    boost::system::error_code ec;
    json::value value = json::parse(body, ec);
    if (ec || !value.is_object()) return NegotiateFailure{"Negotiate response is not a JSON object."};
    const auto& object = value.as_object();

    // Missing, null and non-text members all read as none, so "error":null does not count as a
    // failure.
    auto text = [&](std::string_view key) -> std::optional<std::string> {
        auto it = object.find(key);
        if (it == object.end() || !it->value().is_string()) return std::nullopt;
        return std::string(it->value().as_string());
    };

    if (auto error = text("error")) return NegotiateFailure{*error};

    // Looked at before the connection members, which a redirect need not have.
    if (auto redirect = text("url")) {
        if (!ParseHubUrl(*redirect)) return NegotiateFailure{"Negotiate redirect URL is not a hub URL."};
        return NegotiateRedirect{*redirect, text("accessToken")};
    }

    NegotiateConnect connect;
    if (auto it = object.find("negotiateVersion"); it != object.end()) {
        // The range check keeps the cast to int exact. A member that is present but null is
        // refused as well.
        if (!it->value().is_int64() || it->value().as_int64() < 0 || it->value().as_int64() > 1000)
            return NegotiateFailure{"Negotiate version is not a small integer."};
        connect.negotiateVersion = static_cast<int>(it->value().as_int64());
    }
    auto id = text("connectionId");
    if (!id) return NegotiateFailure{"Negotiate response has no connection id."};
    connect.connectionId = *id;
    // From version 1 the reply has a separate connection token and must contain it. Below that the
    // id serves as both, so later steps can use connectionToken in either case.
    if (connect.negotiateVersion >= 1) {
        auto token = text("connectionToken");
        if (!token) return NegotiateFailure{"Negotiate response has no connection token."};
        connect.connectionToken = *token;
    } else {
        connect.connectionToken = *id;
    }

    // Needs an entry such as {"transport":"WebSockets","transferFormats":["Text"]}, with the names
    // in exactly this case. Entries of another shape are skipped rather than refused, and a
    // missing list ends in the failure below.
    bool webSockets = false;
    if (auto it = object.find("availableTransports"); it != object.end() && it->value().is_array()) {
        for (const auto& entry : it->value().as_array()) {
            if (!entry.is_object()) continue;
            const auto& transport = entry.as_object();
            auto name = transport.find("transport");
            if (name == transport.end() || !name->value().is_string() || name->value().as_string() != "WebSockets")
                continue;
            auto formats = transport.find("transferFormats");
            if (formats == transport.end() || !formats->value().is_array()) continue;
            for (const auto& format : formats->value().as_array())
                if (format.is_string() && format.as_string() == "Text") webSockets = true;
        }
    }
    if (!webSockets) return NegotiateFailure{"The server does not offer the WebSockets transport with text frames."};
    return connect;
}

}  // namespace Palquin::Platform::SignalR
