// Behaviour of single operations beyond their table row: the user search's
// optional pairs, the question-length checks, the nested report of a watched
// video, the connectivity probe, and what a lost reply leaves in the slot.

#include "EndpointHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Palquin::WebApi::Testing {
namespace {

using Palquin::Testing::LoopbackReply;
using namespace Models;

class EndpointRules : public EndpointFixture {};

TEST_F(EndpointRules, UserSearchSendsDisplayNameAlwaysAndTheOtherPairsOnlyWhenSetInTheFixedOrder) {
    struct Case {
        const char* name;
        Users::UsersSearchApiInput input;
        const char* query;
    } cases[] = {
        {"nothing set", {}, "displayName="},
        {"user id alone", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 9}, "displayName=&userId=9"},
        {"all six", {"ali", 40, 5000, 3, 100, 77},
         "displayName=ali&minLevel=3&minScore=100&maxLevel=40&maxScore=5000&userId=77"},
        {"zero is a value", {"", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt}, "displayName=&minLevel=0"},
        {"negative numbers", {std::nullopt, std::nullopt, -1, std::nullopt, std::nullopt, -5}, "displayName=&maxScore=-1&userId=-5"},
        // A typed name cannot add or override pairs: it is percent-encoded.
        {"persian and reserved characters", {"سارا & co=1#x+y", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         "displayName=%D8%B3%D8%A7%D8%B1%D8%A7%20%26%20co%3D1%23x%2By"},
    };
    server.Route("GET", std::string(kApiPrefix) + "Users/Search", LoopbackReply::Envelope(0, "ok", "[]"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        Sink sink(pending);
        ASSERT_TRUE(RunToCallback(clients.users.Search(c.input, sink.Typed<std::vector<Users::UsersSearchApiOutput>>()), sink));
        ASSERT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(server.LastRequest()->query, c.query);
        EXPECT_TRUE(sink.response.isSucceeded);
        ASSERT_TRUE(sink.payloadJson.has_value());
        EXPECT_EQ(*sink.payloadJson, "[]");  // an empty list, not an absent one
    }
}

// Awaits an operation from a parent task, as the services do, and keeps the
// error it raises.
Routine Catching(Routine operation, std::optional<std::string>& error) {
    try {
        co_await std::move(operation);
    } catch (const std::invalid_argument& e) {
        error = e.what();
    }
}

std::string Repeat(std::string_view unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

TEST_F(EndpointRules, SubmittedQuestionLengthsAreCountedInUtf16UnitsAndCheckedBeforeAnythingIsSent) {
    const std::string persian100 = Repeat("س", 100);  // 200 bytes of UTF-8, 100 units
    const std::string emoji50 = Repeat("😀", 50);      // 200 bytes, 100 units (surrogate pairs)
    struct Case {
        const char* name;
        std::string choiceA, choiceB, choiceC, choiceD, question;
        const char* error;  // nullptr: sent
    } cases[] = {
        {"all at their limits", Repeat("a", 100), persian100, emoji50, Repeat("d", 100), Repeat("q", 300), nullptr},
        {"choice A over", Repeat("a", 101), "b", "c", "d", "q", "choiceA max length is 100"},
        {"choice B over by one emoji", "a", emoji50 + "😀", "c", "d", "q", "choiceB max length is 100"},
        {"choice C checked before the question", "a", "b", Repeat("c", 101), "d", Repeat("q", 301),
         "choiceC max length is 100"},
        {"choice D over", "a", "b", "c", persian100 + "x", "q", "choiceD max length is 100"},
        {"question over", "a", "b", "c", "d", Repeat("ق", 301), "question max length is 300"},
    };
    server.Route("POST", std::string(kApiPrefix) + "Contents/AddTriviaQuestion", LoopbackReply::Envelope(0, "ok"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        Contents::AddInformativeGameApiInput input;
        input.choiceA = c.choiceA;
        input.choiceB = c.choiceB;
        input.choiceC = c.choiceC;
        input.choiceD = c.choiceD;
        input.question = c.question;
        input.descriptiveAnswer = Repeat("z", 2000);  // not limited
        Sink sink(pending);
        std::optional<std::string> error;
        runner.Start(Catching(clients.content.AddInformativeGame(input, sink.Plain()), error));
        if (c.error) {
            // Raised by the first advance itself, before any frame ran.
            EXPECT_EQ(error, c.error);
            RunFrames(5);
            EXPECT_EQ(server.RequestCount(), 0u);
            EXPECT_EQ(pending.pendingRequest(), nullptr);
            EXPECT_EQ(sink.calls, 0);
        } else {
            EXPECT_FALSE(error.has_value());
            ASSERT_TRUE(Await([&] { return sink.calls > 0; }));
            EXPECT_EQ(server.RequestCount(), 1u);
            EXPECT_TRUE(sink.response.isSucceeded);
        }
    }
}

TEST_F(EndpointRules, WatchedVideoReportCallsBackOnceFromTheNestedPost) {
    server.Route("POST", std::string(kApiPrefix) + "Ads/RewardedVideoWereSeen",
                 LoopbackReply::Envelope(0, "ok", R"({"nextValidTime":"2026-12-27T11:00:00Z"})")
                     .WithDelay(std::chrono::milliseconds(30)));
    Sink sink(pending);
    auto coroutine = runner.Start(clients.video.RewardedVideoWereSeen(12, std::optional<std::int64_t>(77),
                                                                      sink.Typed<IVideoApi::Seen>()));
    EXPECT_TRUE(coroutine.IsRunning()) << "the report waits for its nested POST";
    ASSERT_TRUE(Await([&] { return sink.calls > 0; }));
    RunFrames(3);
    EXPECT_FALSE(coroutine.IsRunning());
    EXPECT_EQ(sink.calls, 1);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(JsonEquals(server.LastRequest()->body, R"({"Id":12,"MissionTaskId":77})"));
    EXPECT_TRUE(sink.response.isSucceeded);
}

TEST_F(EndpointRules, ReplayedRequestsStayInTheSlotAfterHttp503AndOthersNeverEnterIt) {
    server.SetFallback(LoopbackReply::Status(503));
    for (const auto* table : {&FirstAreaCases(), &SecondAreaCases()}) {
        for (const auto& c : *table) {
            SCOPED_TRACE(std::string(c.name));
            Sink sink(pending);
            ASSERT_TRUE(RunToCallback(c.start(clients, sink), sink));
            EXPECT_TRUE(sink.response.isHttpError);
            EXPECT_EQ(sink.response.httpStatusCode, 503);
            EXPECT_EQ(sink.slotHeldAtCallback, c.replayed);
            EXPECT_EQ(rows.rows.size(), c.replayed ? 1u : 0u);
            pending.ClearCache();
        }
    }
}

// A replayed operation of another area meets the held purchase that failed: it
// replays the purchase (under the purchase's own identifier) and, the server still
// answering 503, answers that failure without sending its own request.
TEST_F(EndpointRules, ReplayedOperationStartedWhileTheSlotHoldsAFailedRequestReplaysItAndSendsNothingOfItsOwn) {
    server.SetFallback(LoopbackReply::Status(503).WithHeader("Connection", "close"));
    Sink first(pending);
    ASSERT_TRUE(RunToCallback(clients.shop.BuyRenameAbility(first.Plain()), first));
    ASSERT_NE(pending.pendingRequest(), nullptr);
    const std::string purchase = *pending.pendingRequest()->id;
    server.ClearRequests();

    Sink second(pending);
    ASSERT_TRUE(RunToCallback(clients.group.Leave(second.Plain()), second));
    EXPECT_FALSE(second.response.isSucceeded);
    EXPECT_EQ(second.response.httpStatusCode, 503);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.LastRequest()->path, std::string(kApiPrefix) + "Shops/BuyRenameAbility");
    EXPECT_EQ(server.LastRequest()->Header("RequestId"), purchase);
    EXPECT_EQ(server.LastRequest()->Header("IsRetry"), "true");
    server.ClearRequests();

    // Operations that are not replayed go on regardless.
    Sink third(pending);
    ASSERT_TRUE(RunToCallback(clients.dailyRewards.Claim(third.Plain()), third));
    EXPECT_EQ(server.RequestCount(), 1u);

    // So do the error report and the push-token upload, outside the slot, which
    // keeps the held request.
    const auto held = pending.pendingRequest()->url;
    server.Route("POST", std::string(kApiPrefix) + "Clients/Log", LoopbackReply::Envelope(0, "", "null"));
    server.Route("POST", std::string(kApiPrefix) + "Startup/SetNotificationToken", LoopbackReply::Envelope(0, "", "null"));
    Client::LogErrorApiInput report;
    report.message = "boom";
    Sink fourth(pending);
    ASSERT_TRUE(RunToCallback(clients.client.LogError(report, fourth.Plain()), fourth));
    Sink fifth(pending);
    ASSERT_TRUE(RunToCallback(clients.client.SetNotificationToken("fcm-token", fifth.Plain()), fifth));
    for (Sink* sink : {&fourth, &fifth}) EXPECT_TRUE(sink->response.isSucceeded);
    EXPECT_EQ(server.RequestCount(), 3u);
    EXPECT_EQ(server.LastRequest()->Header("RequestId"), std::nullopt) << "sent as an unreplayed request";
    ASSERT_NE(pending.pendingRequest(), nullptr);
    EXPECT_EQ(pending.pendingRequest()->url, held);
}

TEST_F(EndpointRules, ServerRefusalsReachTheCallbackAsApiErrorsWithTheServersMessage) {
    server.Route("POST", std::string(kApiPrefix) + "Auth/LoginAsGuest",
                 LoopbackReply::Envelope(8, "کاربر یافت نشد", "null"));
    Sink login(pending);
    ASSERT_TRUE(RunToCallback(clients.client.LoginByUserId({}, login.Typed<Client::LoginApiOutput>()), login));
    EXPECT_TRUE(login.response.isApiError);
    EXPECT_FALSE(login.response.isSucceeded);
    EXPECT_EQ(login.response.resultCode, Domain::Enums::ApiResultCode::InvalidUser);
    EXPECT_EQ(login.response.errorMessage, std::string("کاربر یافت نشد"));
    EXPECT_FALSE(login.payloadJson.has_value());

    // A refusal of a replayed operation still empties the slot: only a lost reply keeps it.
    server.Route("GET", std::string(kApiPrefix) + "Groups/GetGroupData", LoopbackReply::Envelope(2, "no group"));
    server.Route("POST", std::string(kApiPrefix) + "Groups/Leave", LoopbackReply::Envelope(18, "leader", "null", 400));
    Sink data(pending), leave(pending);
    ASSERT_TRUE(RunToCallback(clients.group.GetData(data.Typed<Groups::GroupDataApiOutput>()), data));
    EXPECT_EQ(data.response.resultCode, Domain::Enums::ApiResultCode::NotFound);
    ASSERT_TRUE(RunToCallback(clients.group.Leave(leave.Plain()), leave));
    EXPECT_TRUE(leave.response.isHttpError && leave.response.isApiError);
    EXPECT_EQ(leave.response.resultCode, Domain::Enums::ApiResultCode::LeaderCantLeave);
    EXPECT_EQ(pending.pendingRequest(), nullptr);
}

class ConnectivityProbe : public EndpointFixture {
protected:
    Palquin::Testing::LoopbackServer probe;
    PingSettings probeSettings{probe.Url("/generate")};
    PingApi ping{httpRequest, probeSettings};

    std::optional<bool> Echo() {
        std::optional<bool> answer;
        int calls = 0;
        auto coroutine = runner.Start(ping.Echo([&](bool replied) {
            answer = replied;
            ++calls;
        }));
        EXPECT_TRUE(Await([&] { return !coroutine.IsRunning(); }));
        EXPECT_EQ(calls, 1);
        return answer;
    }
};

TEST_F(ConnectivityProbe, AnswersTrueOnlyForStatus200) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool expected;
    } cases[] = {
        {"200 with any body", LoopbackReply::Text("<html>", 200), true},
        {"204", LoopbackReply::Status(204), false},
        {"404", LoopbackReply::Status(404), false},
        {"503", LoopbackReply::Status(503), false},
        {"connection closed", LoopbackReply::Close(), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe.Route("GET", "/generate", std::move(c.reply));
        EXPECT_EQ(Echo(), c.expected);
    }
    EXPECT_EQ(server.RequestCount(), 0u) << "the probe never goes to the game server";
}

TEST_F(ConnectivityProbe, RequestsTheConfiguredAbsoluteAddressAsItStands) {
    probe.Route("GET", "/generate", LoopbackReply::Status(200));
    probeSettings.probeAddress = probe.Url("/generate?probe=1");
    EXPECT_EQ(Echo(), true);
    ASSERT_EQ(probe.RequestCount(), 1u);
    EXPECT_EQ(probe.LastRequest()->target, "/generate?probe=1");
    EXPECT_FALSE(probe.LastRequest()->HasHeader("RequestId"));

    probeSettings.probeAddress = "http://127.0.0.1:1/unreachable";  // nothing listens on port 1
    EXPECT_EQ(Echo(), false);
}

}  // namespace
}  // namespace Palquin::WebApi::Testing
