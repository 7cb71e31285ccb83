#include "Platform/SignalR/HubConnection.h"

#include "support/LoopbackHubTls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

namespace Palquin::Platform::SignalR {
namespace {

using Testing::LoopbackHubTls;
using ::testing::HasSubstr;

struct Outcome {
    bool succeeded = false;
    std::string error;
};

Outcome StartOnce(const std::string& url, const std::string& trustedPem, bool skipNegotiation) {
    auto connection = HubConnectionBuilder()
                          .WithUrl(url,
                                   [&](HttpConnectionOptions& options) {
                                       options.extraTrustedCertificatesPem = trustedPem;
                                       options.skipNegotiation = skipNegotiation;
                                   })
                          .WithLogger([](HubLogLevel, const std::string&) {})
                          .Build();
    std::promise<Outcome> done;
    connection->StartAsync([&](const HubStartOperation& op) { done.set_value({op.succeeded(), op.error()}); });
    auto future = done.get_future();
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {false, "no result"};
    return future.get();
}

TEST(HubConnectionTls, CertificatesAreCheckedWithTheHostName) {
    LoopbackHubTls rightName("IP:127.0.0.1");
    LoopbackHubTls wrongName("DNS:other.example");
    LoopbackHubTls stranger("IP:127.0.0.1");

    struct Case {
        const char* name;
        const LoopbackHubTls& hub;
        std::string trusted;
        bool skipNegotiation;
        bool succeeds;
    };
    const Case cases[] = {
        {"trusted certificate, negotiate over HTTPS", rightName, rightName.certificatePem(), false, true},
        {"trusted certificate, straight to WSS", rightName, rightName.certificatePem(), true, true},
        {"certificate nobody vouches for", rightName, "", false, false},
        {"certificate nobody vouches for, straight to WSS", rightName, "", true, false},
        {"trusted certificate for another name", wrongName, wrongName.certificatePem(), false, false},
        {"another server's certificate trusted", rightName, stranger.certificatePem(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = c.hub.handshakes();
        auto outcome = StartOnce(c.hub.Url(), c.trusted, c.skipNegotiation);
        EXPECT_EQ(outcome.succeeded, c.succeeds) << outcome.error;
        if (c.succeeds) {
            EXPECT_EQ(c.hub.handshakes(), before + 1);
        } else {
            EXPECT_THAT(outcome.error, HasSubstr("TLS handshake"));
            EXPECT_EQ(c.hub.handshakes(), before);
        }
    }
    EXPECT_EQ(rightName.negotiations(), 1u);
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
