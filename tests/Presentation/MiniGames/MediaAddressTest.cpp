// Where a question's media are fetched from.
#include <gtest/gtest.h>

#include "Presentation/MiniGames/MediaAddress.h"

namespace Palquin::Testing {
namespace {

using Presentation::MiniGames::MediaAddress::Resolve;

TEST(MediaAddress, PathsResolveOnTheMediaHostAndOnlyHttpsAddressesPass) {
    struct Case {
        const char* address;
        const char* host;
        const char* url;  // null: refused
    };
    const std::vector<Case> cases{
        // One full address however the path and the host are written.
        {"q/12.png", "https://media.example", "https://media.example/q/12.png"},
        {"/q/12.png", "https://media.example", "https://media.example/q/12.png"},
        {"q/12.png", "https://media.example/", "https://media.example/q/12.png"},
        {"/q/12.png", "https://media.example//", "https://media.example/q/12.png"},
        {"q/12.png", "https://media.example:8443/files/", "https://media.example:8443/files/q/12.png"},
        // A full https address is used as it is, whatever the case of its scheme.
        {"https://cdn.example/a.mp3", "https://media.example", "https://cdn.example/a.mp3"},
        {"HTTPS://cdn.example/A.mp4", "", "HTTPS://cdn.example/A.mp4"},
        {"hTTpS://cdn.example/a.png?x=1", "https://media.example", "hTTpS://cdn.example/a.png?x=1"},
        // A path stays a path on the media host: no other host, no climbing out of its folder.
        {"//evil.example/a.png", "https://media.example", "https://media.example/evil.example/a.png"},
        {"../../etc/passwd", "https://media.example/files", "https://media.example/files/etc/passwd"},
        {"a/./b/../c.png", "https://media.example", "https://media.example/a/c.png"},
        {"..\\..\\x.png", "https://media.example/m", "https://media.example/m/x.png"},
        {"@evil.example/x.png", "https://media.example", "https://media.example/@evil.example/x.png"},
        // What cannot stand in a path is escaped; an escape already there is kept.
        {"q/a b#frag", "https://media.example", "https://media.example/q/a%20b"},
        {"q/%D8%A7.png?size=2&v=a b", "https://media.example", "https://media.example/q/%D8%A7.png?size=2&v=a%20b"},
        {"q/\n.png", "https://media.example", "https://media.example/q/%0A.png"},
        // Refused: other schemes, a path without an https host, a path naming no file.
        {"http://cdn.example/a.png", "https://media.example", nullptr},
        {"HTTP://cdn.example/a.png", "https://media.example", nullptr},
        {"ftp://cdn.example/a.png", "https://media.example", nullptr},
        {"file:///etc/passwd", "https://media.example", nullptr},
        {"javascript:alert(1)", "https://media.example", nullptr},
        {"data:image/png;base64,AAAA", "https://media.example", nullptr},
        {"https:/cdn.example/a.png", "https://media.example", nullptr},
        {"https://cdn.example/a b.png", "https://media.example", nullptr},
        {"https://", "https://media.example", nullptr},
        {"q/12.png", "", nullptr},
        {"q/12.png", "http://media.example", nullptr},
        {"q/12.png", "media.example", nullptr},
        {"q/12.png", "https://", nullptr},
        {"", "https://media.example", nullptr},
        {"/", "https://media.example", nullptr},
        {"..", "https://media.example", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " on " << c.host);
        const auto resolved = Resolve(c.address, c.host);
        if (c.url) {
            ASSERT_TRUE(resolved.url.has_value()) << resolved.refusal;
            EXPECT_EQ(*resolved.url, c.url);
            EXPECT_TRUE(resolved.refusal.empty());
        } else {
            EXPECT_FALSE(resolved.url.has_value()) << *resolved.url;
            EXPECT_FALSE(resolved.refusal.empty());
        }
    }
}

}  // namespace
}  // namespace Palquin::Testing
