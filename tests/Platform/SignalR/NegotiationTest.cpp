/*
 * Checks, on tables of fixed strings and without opening a socket, how a hub URL and a server's
 * negotiate reply are turned into the next connection step. The tables follow a start in pieces:
 * the hub URL gives the negotiate and WebSocket URLs, a URL is split into what the socket needs,
 * the reply becomes a connect, a redirect or a failure, and a redirect decides which token travels
 * on. The tests share no state and can run in any order. Loops over the tables put the row into
 * the trace, so a failure says which input caused it.
 */
#include "Platform/SignalR/Negotiation.h"

#include <gtest/gtest.h>

namespace Palquin::Platform::SignalR {
namespace {

TEST(Negotiation, UrlsForNegotiateAndWebSocket) {
    // An empty token means the parameter is not added to the query. An empty expectation means the
    // URL must be refused, and the refused rows expect that of both functions.
    struct Case {
        const char* name;
        std::string hubUrl;
        std::optional<std::string> connectionToken;
        std::optional<std::string> accessToken;
        std::optional<std::string> negotiate;
        std::optional<std::string> webSocket;
    };
    const Case cases[] = {
        {"plain http", "http://example.com/signalr/game", std::nullopt, std::nullopt,
         "http://example.com/signalr/game/negotiate?negotiateVersion=1", "ws://example.com/signalr/game"},
        {"https becomes wss", "https://example.com:8443/signalr/group", std::string("abc"), std::string("tok"),
         "https://example.com:8443/signalr/group/negotiate?negotiateVersion=1",
         "wss://example.com:8443/signalr/group?id=abc&access_token=tok"},
        {"trailing slash is not doubled", "http://h/hub/", std::nullopt, std::nullopt,
         "http://h/hub/negotiate?negotiateVersion=1", "ws://h/hub/"},
        {"own query is kept", "http://h/hub?x=1", std::string("c"), std::nullopt,
         "http://h/hub/negotiate?x=1&negotiateVersion=1", "ws://h/hub?x=1&id=c"},
        {"reserved characters are escaped", "http://h/hub", std::string("a+b/c="), std::string("t&u v%"),
         "http://h/hub/negotiate?negotiateVersion=1", "ws://h/hub?id=a%2Bb%2Fc%3D&access_token=t%26u%20v%25"},
        {"an empty token is left out", "http://h/hub", std::nullopt, std::string(""),
         "http://h/hub/negotiate?negotiateVersion=1", "ws://h/hub"},
        {"ws stays ws", "ws://127.0.0.1:5000/hub", std::nullopt, std::nullopt,
         "ws://127.0.0.1:5000/hub/negotiate?negotiateVersion=1", "ws://127.0.0.1:5000/hub"},
        {"fragment is dropped", "http://h/hub#frag", std::nullopt, std::nullopt,
         "http://h/hub/negotiate?negotiateVersion=1", "ws://h/hub"},
        {"no path", "http://h", std::nullopt, std::nullopt, "http://h/negotiate?negotiateVersion=1", "ws://h"},
        {"ftp is refused", "ftp://h/hub", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"relative is refused", "/signalr/game", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"no host is refused", "http:///hub", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"garbage is refused", "http://exa mple.com/", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the hub URL goes in here, so neither token can show up in the negotiate URL;
        // "negotiate" joins the path in front of an existing query.
        EXPECT_EQ(NegotiateUrl(c.hubUrl), c.negotiate);
        EXPECT_EQ(WebSocketUrl(c.hubUrl, c.connectionToken, c.accessToken), c.webSocket);
    }
}

TEST(Negotiation, EndpointsForTheSocket) {
    // The host is the name to connect to and hostHeader what the HTTP request carries; the two
    // differ for a port that is not the default and for IPv6.
    struct Case {
        std::string url;
        bool secure;
        std::string host, port, hostHeader, target;
    };
    // A missing port becomes 80 or 443 by scheme and stays out of the header, while 4711 is kept
    // in it. "[::1]:8443" gives the host "::1" without brackets but a header with them. A missing
    // path becomes "/", since a request line needs a target. The scheme is matched in either case,
    // and the host keeps its spelling.
    const Case cases[] = {
        {"http://example.com/signalr/game", false, "example.com", "80", "example.com", "/signalr/game"},
        {"wss://example.com/hub?id=1&access_token=x", true, "example.com", "443", "example.com",
         "/hub?id=1&access_token=x"},
        {"ws://127.0.0.1:4711", false, "127.0.0.1", "4711", "127.0.0.1:4711", "/"},
        {"https://[::1]:8443/h", true, "::1", "8443", "[::1]:8443", "/h"},
        {"HTTPS://Example.com/h", true, "Example.com", "443", "Example.com", "/h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto endpoint = ParseEndpoint(c.url);
        // The checks below dereference the endpoint, so the test must stop here if parsing failed.
        ASSERT_TRUE(endpoint);
        EXPECT_EQ(endpoint->secure, c.secure);
        EXPECT_EQ(endpoint->host, c.host);
        EXPECT_EQ(endpoint->port, c.port);
        EXPECT_EQ(endpoint->hostHeader, c.hostHeader);
        EXPECT_EQ(endpoint->target, c.target);
    }
    // This has a scheme but no host to connect to, so no endpoint may come back.
    EXPECT_FALSE(ParseEndpoint("mailto:someone@example.com"));
}

TEST(Negotiation, LogLinesNeverCarryTheQuery) {
    // Everything from the "?" or "#" on is cut, because the query of a WebSocket URL can hold the
    // connection id and the access token.
    EXPECT_EQ(RedactedUrl("wss://h/hub?id=secret&access_token=secret"), "wss://h/hub");
    EXPECT_EQ(RedactedUrl("http://h/hub#x"), "http://h/hub");
    EXPECT_EQ(RedactedUrl("http://h/hub"), "http://h/hub");
}

TEST(Negotiation, Replies) {
    struct Case {
        const char* name;
        std::string body;
        // "connect <id> <token> <version>", "redirect <url> <token or ->", or "failure[: text]"
        std::string expected;
    };
    // A connect needs the WebSockets transport with the Text format; Binary alone is not enough.
    // Version 1 must bring its own token, while in version 0 the id serves as both, giving
    // "connect c c 0". The number 99999999999 does not fit 32 bits and must end as a failure. The
    // script URL needs the x delimiter because its text contains the characters that would close a
    // plain raw string.
    const Case cases[] = {
        {"documented version 1",
         R"({"connectionToken":"05265228-1e2c-46c5-82a1-6a5bcc3f0143","connectionId":"807809a5-31bf-470d-9e23-afaee35d8a0d",
             "negotiateVersion":1,"availableTransports":[{"transport":"WebSockets","transferFormats":["Text","Binary"]},
             {"transport":"ServerSentEvents","transferFormats":["Text"]},{"transport":"LongPolling","transferFormats":["Text","Binary"]}]})",
         "connect 807809a5-31bf-470d-9e23-afaee35d8a0d 05265228-1e2c-46c5-82a1-6a5bcc3f0143 1"},
        {"documented version 0: the id is the token",
         R"({"connectionId":"807809a5","negotiateVersion":0,"availableTransports":[{"transport":"WebSockets","transferFormats":["Text"]}]})",
         "connect 807809a5 807809a5 0"},
        {"version missing reads as 0",
         R"({"connectionId":"c","availableTransports":[{"transport":"WebSockets","transferFormats":["Text"]}]})",
         "connect c c 0"},
        {"version 1 without a token", R"({"connectionId":"c","negotiateVersion":1,"availableTransports":[{"transport":"WebSockets","transferFormats":["Text"]}]})",
         "failure"},
        {"no WebSockets", R"({"connectionId":"c","connectionToken":"t","negotiateVersion":1,"availableTransports":[{"transport":"LongPolling","transferFormats":["Text"]}]})",
         "failure"},
        {"WebSockets with binary frames only", R"({"connectionId":"c","connectionToken":"t","negotiateVersion":1,"availableTransports":[{"transport":"WebSockets","transferFormats":["Binary"]}]})",
         "failure"},
        {"no transports", R"({"connectionId":"c","connectionToken":"t","negotiateVersion":1})", "failure"},
        {"documented redirect", R"({"url":"https://myapp.com/chat","accessToken":"accessToken"})",
         "redirect https://myapp.com/chat accessToken"},
        {"redirect without a token", R"({"url":"https://myapp.com/chat"})", "redirect https://myapp.com/chat -"},
        {"redirect to something else", R"x({"url":"javascript:alert(1)"})x", "failure"},
        {"documented error", R"({"error":"This connection is not allowed."})",
         "failure: This connection is not allowed."},
        {"not JSON", "<html>", "failure"},
        {"empty", "", "failure"},
        {"an array", "[]", "failure"},
        {"huge version", R"({"connectionId":"c","negotiateVersion":99999999999})", "failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = ParseNegotiateResponse(c.body);
        // Whichever alternative the reply holds is flattened into one line, so that a single
        // comparison covers the kind and its fields.
        std::string got;
        if (auto* connect = std::get_if<NegotiateConnect>(&reply)) {
            got = "connect " + connect->connectionId + " " + connect->connectionToken + " " +
                  std::to_string(connect->negotiateVersion);
        } else if (auto* redirect = std::get_if<NegotiateRedirect>(&reply)) {
            got = "redirect " + redirect->url + " " + redirect->accessToken.value_or("-");
        } else {
            const auto& failure = std::get<NegotiateFailure>(reply);
            // Every failure must have a message. Its text is compared only where the row spells
            // one out; the other rows expect the bare word "failure".
            EXPECT_FALSE(failure.message.empty());
            got = c.expected.starts_with("failure: ") ? "failure: " + failure.message : "failure";
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Negotiation, RedirectsKeepTheTokenOnTheSameHostOnlyAndNeverDropToPlainText) {
    // The redirect's own token is kept apart from the one already in use, which is "old" in every
    // row.
    struct Case {
        const char* from;
        const char* to;
        std::optional<std::string> redirectToken;
        std::string expected;  // the token sent on ("-" for none) or "failure"
    };
    const std::optional<std::string> none;
    // The old token survives only when security, host and port all agree: https to wss on
    // "API.example.com:443" counts as the same place, since 443 is the default and host case is
    // ignored. Another host, port 8443 instead of 443, or a move from http to https drops it. A
    // token supplied by the redirect replaces the old one wherever it leads. Going from a secure
    // to a plain scheme fails even with a new token.
    const Case cases[] = {
        {"https://api.example.com/hub", "https://api.example.com/other", none, "old"},
        {"https://api.example.com/hub", "wss://API.example.com:443/other", none, "old"},
        {"http://127.0.0.1:5000/hub", "http://127.0.0.1:5000/elsewhere", none, "old"},
        {"https://api.example.com/hub", "https://evil.example.net/hub", none, "-"},
        {"https://api.example.com/hub", "https://api.example.com:8443/hub", none, "-"},
        {"http://127.0.0.1:5000/hub", "http://127.0.0.1:5001/hub", none, "-"},
        {"http://api.example.com/hub", "https://api.example.com/hub", none, "-"},
        {"https://api.example.com/hub", "https://other.example.com/hub", std::string("new"), "new"},
        {"http://api.example.com/hub", "https://other.example.com/hub", std::string("new"), "new"},
        {"https://api.example.com/hub", "http://api.example.com/hub", none, "failure"},
        {"https://api.example.com/hub", "ws://api.example.com/hub", std::string("new"), "failure"},
        {"wss://api.example.com/hub", "http://other.example.com/hub", none, "failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        auto followed = FollowRedirect(c.from, NegotiateRedirect{c.to, c.redirectToken}, std::string("old"));
        // The value stays "failure" unless the variant holds a token alternative. That alternative
        // may itself be empty, meaning the redirect is followed with no token, shown as "-".
        std::string got = "failure";
        if (auto* token = std::get_if<std::optional<std::string>>(&followed)) got = token->value_or("-");
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
