/*
 * Checks how an address and a version taken from the environment are combined with the built-in
 * settings, and which values are refused. One table drives ServerSettingsFrom.
 */
#include "WebApi/Infrastructure/ServerAddress.h"

#include <gtest/gtest.h>

using namespace Palquin::WebApi::Infrastructure;

TEST(ServerAddress, EnvironmentOverridesTheBuiltInAddressOnlyWithAWebUrl) {
    const ServerSettings builtIn{"1", "https://built.in"};
    struct Case {
        const char* address;
        const char* version;
        // No value means that the input is refused outright, not that the built-in settings are
        // used in its place.
        std::optional<ServerSettings> expected;
    };
    // Null and "" both fall back to the built-in value, each field on its own. A trailing slash is
    // dropped, while a path, user, query or other scheme is refused.
    const Case cases[] = {
        {nullptr, nullptr, ServerSettings{"1", "https://built.in"}},
        {"", "", ServerSettings{"1", "https://built.in"}},
        {"http://127.0.0.1:41234", nullptr, ServerSettings{"1", "http://127.0.0.1:41234"}},
        {"https://game.example/", "2", ServerSettings{"2", "https://game.example"}},
        {"ftp://game.example", nullptr, std::nullopt},
        {"game.example", nullptr, std::nullopt},
        {"http://game.example/api", nullptr, std::nullopt},
        {"http://user@game.example", nullptr, std::nullopt},
        {"http://game.example?x=1", nullptr, std::nullopt},
        {nullptr, "2/../3", std::nullopt},
    };
    for (const auto& c : cases) {
        // Null pointers are replaced first, since building a std::string from one is undefined.
        SCOPED_TRACE(std::string(c.address ? c.address : "(none)") + " " + (c.version ? c.version : "(none)"));
        auto got = ServerSettingsFrom(c.address, c.version, builtIn);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->hostAddress, c.expected->hostAddress);
        EXPECT_EQ(got->apiVersion, c.expected->apiVersion);
    }
}
