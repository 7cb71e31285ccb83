#include "Services/Infrastructure/PingService.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "WebApi/Infrastructure/HttpRequest.h"

#include "WebApi/Infrastructure/WireFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Palquin::Services::Infrastructure;
using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackServer;

namespace {

class FixedToken : public IUserTokenService {
public:
    std::optional<Palquin::Domain::OAuthTokens> tokens() const override { return std::nullopt; }
    void tokens(std::optional<Palquin::Domain::OAuthTokens>) override {}
    std::optional<std::string> accessToken() const override { return "secret-token"; }
    void InvalidateAccessToken() override {}
    void Set(std::string, std::string, Palquin::Core::Utils::DateTime, std::int32_t) override {}
};

class PingFixture : public Palquin::Testing::WireFixture {
protected:
    LoopbackServer publicSite;  // the probe's page lives outside the game server
    FixedToken tokens;
    RequestPreprocessorService hook = RequestPreprocessorService::WithDevice(tokens, settings, {false, "Pixel 7", "Android 14"});
    HttpRequest builder{&hook, transport};
    PingSettings pingSettings{publicSite.Url("/generate_204")};
    PingApi api{builder, pingSettings};
    PingService ping{api};

    std::optional<bool> Echo() {
        std::optional<bool> replied;
        int calls = 0;
        runner.Start(ping.Echo([&](bool r) {
            ++calls;
            replied = r;
        }));
        EXPECT_TRUE(Await([&] { return replied.has_value(); }));
        RunFrames(2);
        EXPECT_EQ(calls, 1);
        return replied;
    }
};

}  // namespace

TEST_F(PingFixture, AnswersTrueOnlyFor200) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool expected;
    };
    const Case cases[] = {
        {"200", LoopbackReply::Text("ok"), true},
        {"204", LoopbackReply::Status(204), false},
        {"404", LoopbackReply::Status(404), false},
        {"503", LoopbackReply::Status(503), false},
        {"dropped", LoopbackReply::Close(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publicSite.Route("GET", "/generate_204", c.reply);
        EXPECT_EQ(Echo(), c.expected);
    }
    publicSite.Stop();
    EXPECT_EQ(Echo(), false);
}

TEST_F(PingFixture, TheProbeNeverCarriesTheToken) {
    publicSite.Route("GET", "/generate_204", LoopbackReply::Text("ok"));
    ASSERT_EQ(Echo(), true);
    auto seen = publicSite.LastRequest();
    ASSERT_TRUE(seen.has_value());
    EXPECT_FALSE(seen->HasHeader("Authorization"));
    EXPECT_EQ(server.RequestCount(), 0u);
}
