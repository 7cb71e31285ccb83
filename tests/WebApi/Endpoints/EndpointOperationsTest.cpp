#include "EndpointHarness.h"

#include <gtest/gtest.h>

namespace Palquin::WebApi::Testing {
namespace {

using Palquin::Testing::LoopbackReply;

class EndpointOperations : public EndpointFixture {
protected:
    void Check(const OperationCase& c) {
        SCOPED_TRACE(std::string(c.name));
        const std::string method = c.method == Method::Get ? "GET" : "POST";
        const std::string path = std::string(kApiPrefix) + std::string(c.path);
        server.ClearRequests();
        server.Route(method, path,
                     LoopbackReply::Envelope(0, "ok", c.replyModel ? std::string_view(c.replyModel) : "null"));
        ASSERT_EQ(pending.pendingRequest(), nullptr);

        Sink sink(pending);
        Routine task = c.start(clients, sink);
        RunFrames(2);
        EXPECT_EQ(server.RequestCount(), 0u) << "sent before the task was first advanced";

        ASSERT_TRUE(RunToCallback(std::move(task), sink));
        RunFrames(3);
        EXPECT_EQ(sink.calls, 1);

        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& sent = requests[0];
        EXPECT_EQ(sent.method, method);
        EXPECT_EQ(sent.path, path);
        if (c.query.present) {
            EXPECT_EQ(sent.target, path + "?" + std::string(c.query.text));
        } else {
            EXPECT_EQ(sent.target, path) << "no query string expected";
        }
        if (!c.body) {
            EXPECT_EQ(sent.body, "");
        } else if (*c.body == " ") {
            EXPECT_EQ(sent.body, " ");
        } else {
            EXPECT_TRUE(JsonEquals(sent.body, *c.body));
        }

        // A replayed request is in the slot when it goes out (the slot adds the
        // two headers) and the slot is empty again before the callback runs.
        EXPECT_EQ(sent.HasHeader("RequestId"), c.replayed);
        EXPECT_EQ(sent.Header("IsRetry").value_or("-"), c.replayed ? "false" : "-");
        EXPECT_FALSE(sink.slotHeldAtCallback);
        EXPECT_TRUE(rows.rows.empty());

        EXPECT_TRUE(sink.response.isSucceeded) << sink.response.errorMessage.value_or("");
        if (c.replyModel) {
            ASSERT_TRUE(sink.payloadJson.has_value()) << "the reply's model was not read";
            EXPECT_TRUE(JsonContains(*sink.payloadJson, c.replyModel));
        } else {
            EXPECT_FALSE(sink.payloadJson.has_value());
        }
    }
};

TEST_F(EndpointOperations, StartupClientInboxGameContentRewardSupportGroupAndGroupMatchAreas) {
    for (const auto& c : FirstAreaCases()) Check(c);
}

TEST_F(EndpointOperations, AccountUsersLeagueRecordGameRealtimeEventShopAndVideoAreas) {
    for (const auto& c : SecondAreaCases()) Check(c);
}

}  // namespace
}  // namespace Palquin::WebApi::Testing
