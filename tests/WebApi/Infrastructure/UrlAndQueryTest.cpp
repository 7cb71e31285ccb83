/*
 * Checks how request URLs are put together: UrlService joins host, version and path, and
 * AppendQuery adds percent-encoded key and value pairs. Expected strings are written out for
 * typical cases, while Boost.URL acts as an independent judge, decoding a finished URL and
 * encoding each possible byte for comparison.
 */
#include "WebApi/Infrastructure/QueryString.h"
#include "WebApi/Infrastructure/UrlService.h"

#include <boost/url/encode.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <boost/url/url_view.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace Palquin::WebApi::Infrastructure;

// The service sees later changes to the settings object, so it refers to that object and the
// settings must outlive it. A version passed to CreateUrl replaces the configured one for that
// call.
TEST(UrlService, JoinsHostVersionAndPathAndReadsSettingsAnew) {
    ServerSettings settings{"2", "http://127.0.0.1:5000"};
    UrlService urls(settings);
    EXPECT_EQ(urls.CreateUrl("Startup/GetAllLevels"), "http://127.0.0.1:5000/api/v2/Startup/GetAllLevels");
    EXPECT_EQ(urls.CreateUrl("Startup/GetAllLevels", "3"), "http://127.0.0.1:5000/api/v3/Startup/GetAllLevels");
    settings.hostAddress = "https://game.example";
    settings.apiVersion = "4";
    EXPECT_EQ(urls.CreateUrl("TurnBasedGames/GetGame"), "https://game.example/api/v4/TurnBasedGames/GetGame");
    ServerSettings empty;
    // Empty parts are joined as they are, without an error or a default.
    EXPECT_EQ(UrlService(empty).CreateUrl(""), "/api/v/");
}

// Keys are encoded like values, so neither can add a pair or start a fragment. A space becomes %20
// and a literal plus %2B, which leaves no bare plus for a decoder to take for a space.
TEST(QueryString, AppendsPairsInOrderAndEncodesEveryComponent) {
    struct Case {
        const char* name;
        std::vector<std::string> keyValues;
        std::string expected;
    };
    // Queries up to a couple of hundred characters are encoded on the stack, longer
    // ones in place: both sides of the line, and well past it, read the same.
    const auto times = [](std::string_view text, int n) {
        // Builds the long expected texts: 62 ampersands become 186 characters of %26 and 63 become
        // 189, one case on each side of the limit.
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    const Case cases[] = {
        {"no pairs: bare URL", {}, "http://h/p"},
        {"two pairs", {"a", "1", "b", "2"}, "http://h/p?a=1&b=2"},
        {"empty value keeps the =", {"CategoryId", ""}, "http://h/p?CategoryId="},
        {"empty key and value", {"", ""}, "http://h/p?="},
        {"separators stay inside the value", {"name", "a&b=c#d+e"}, "http://h/p?name=a%26b%3Dc%23d%2Be"},
        {"a key cannot inject", {"x&admin=1", "v"}, "http://h/p?x%26admin%3D1=v"},
        {"space and question mark", {"q", "a b?"}, "http://h/p?q=a%20b%3F"},
        {"unreserved characters verbatim", {"k", "Az09-._~"}, "http://h/p?k=Az09-._~"},
        {"Persian text as UTF-8 octets", {"n", "\xd8\xb9\xd9\x84\xdb\x8c"}, "http://h/p?n=%D8%B9%D9%84%DB%8C"},
        {"percent itself", {"p", "100%"}, "http://h/p?p=100%25"},
        {"just short enough for the stack", {"k", std::string(62, '&')}, "http://h/p?k=" + times("%26", 62)},
        {"just too long for the stack", {"k", std::string(63, '&')}, "http://h/p?k=" + times("%26", 63)},
        {"long plain text", {"a", std::string(500, 'x'), "b", "1"}, "http://h/p?a=" + std::string(500, 'x') + "&b=1"},
        {"many pairs", {"a", "1", "b", "2", "c", "3", "d", "4", "e", std::string(70, ' ')},
         "http://h/p?a=1&b=2&c=3&d=4&e=" + times("%20", 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppendQuery("http://h/p", c.keyValues), c.expected);
    }
}

// Left unencoded, the & in the name would split it into another pair and the # would end the
// query, so two parameters with the original text prove the round trip.
TEST(QueryString, ServerDecodesEachValueBackToTheText) {
    const std::vector<std::string> keyValues{"DisplayName", "Ali & Sara = #1 + 2", "Page", "1"};
    std::string url = AppendQuery("http://127.0.0.1/api/v1/Users/Search", keyValues);
    // The result is a view into url, which therefore has to stay alive and unchanged while the
    // parameters are read.
    auto parsed = boost::urls::parse_uri(url);
    ASSERT_TRUE(parsed.has_value());
    auto params = parsed->params();
    ASSERT_EQ(params.size(), 2u);
    auto it = params.begin();
    EXPECT_EQ((*it).key, "DisplayName");
    EXPECT_EQ((*it).value, "Ali & Sara = #1 + 2");
    ++it;
    EXPECT_EQ((*it).key, "Page");
    EXPECT_EQ((*it).value, "1");
}

TEST(QueryString, OddCountFailsBeforeAnythingIsBuilt) {
    try {
        AppendQuery("http://h/p", {"a", "1", "b"});
        // Reached only when no exception was thrown.
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "keyValues has to be even");
    }
}

// Every byte encodes as the URL library's RFC 3986 encoder does, alone and in a
// URL built from a span of pairs, so the wire form of a query never changes.
TEST(QueryString, EveryByteEncodesAsTheUrlLibraryDoes) {
    std::string all;
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop. The
    // string includes the zero byte, so the encoder must go by length and not stop at a
    // terminator.
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    const std::string expected = boost::urls::encode(all, boost::urls::unreserved_chars);
    EXPECT_EQ(EncodeQueryComponent(all), expected);
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        SCOPED_TRACE(c);
        EXPECT_EQ(EncodeQueryComponent(one), boost::urls::encode(one, boost::urls::unreserved_chars));
    }
    // The full byte range stands once as a key and once as a value, so both positions are checked
    // through the span overload.
    const std::string pairs[] = {all, "v", "k", all};
    EXPECT_EQ(AppendQuery("http://h/p", std::span<const std::string>(pairs)),
              "http://h/p?" + expected + "=v&k=" + expected);
}
