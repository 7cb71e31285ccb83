/*
 * Checks how requests are built, sent and read back without any network. The builder makes a
 * Request and shows it to an optional hook; the Request later hands itself to the transport
 * through Send. Two fakes record these hand-overs, so a test can tell what happened, when and how
 * often. Where a reply is needed, the test writes it with SetOutcome and then completes the
 * operation itself.
 */
#include "WebApi/Infrastructure/HttpRequest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin::WebApi::Infrastructure;
using Palquin::Platform::Engine::AsyncOperation;
using Palquin::Platform::Engine::AsyncOperationPtr;

namespace {

// Records what was started; completes on demand.
class ScriptedTransport : public IHttpTransport {
public:
    std::vector<RequestPtr> started;
    AsyncOperationPtr Start(const RequestPtr& request) override {
        started.push_back(request);
        // The fake keeps no hold on the operation, so a test that wants to complete it must keep
        // what Send returns.
        return std::make_shared<AsyncOperation>();
    }
};

class CountingHook : public IHttpPreprocessor {
public:
    std::vector<std::string> seen;  // method and URL at the time of the call
    void Set(Request& r) override {
        // Copied to text at once, so later changes to the request can't alter the record. The
        // query must already be in the URL here.
        seen.push_back(r.method() + " " + r.url());
        // Differs from the 0 a request has without a hook, so the value shows that the hook ran.
        r.timeout = 7;
        r.SetRequestHeader("X-Hook", "1");
    }
};

}  // namespace

TEST(HttpRequest, BuildsRequestsAndRunsTheHookOnceBeforeAnythingIsSent) {
    ScriptedTransport transport;
    CountingHook hook;
    HttpRequest builder(&hook, transport);

    // The list is read as name, value, name, value: a, 1, b, 2 becomes ?a=1&b=2.
    RequestPtr get = builder.Get("http://h/api/v1/A/B", {"a", "1", "b", "2"});
    EXPECT_EQ(get->method(), "GET");
    EXPECT_EQ(get->url(), "http://h/api/v1/A/B?a=1&b=2");
    EXPECT_FALSE(get->upload().has_value());
    EXPECT_EQ(get->timeout, 7);
    EXPECT_EQ(get->GetRequestHeader("x-hook"), std::optional<std::string_view>("1"));

    RequestPtr bare = builder.Get("http://h/api/v1/A/B", {});
    EXPECT_EQ(bare->url(), "http://h/api/v1/A/B");

    RequestPtr space = builder.Post("http://h/p", std::string_view(" "));
    EXPECT_EQ(space->method(), "POST");
    ASSERT_TRUE(space->upload().has_value());
    EXPECT_EQ(*space->upload(), " ");

    // An empty body is still a body: the upload holds an empty string, whereas a GET has no upload
    // at all.
    RequestPtr empty = builder.Post("http://h/p", std::string_view());
    EXPECT_EQ(empty->upload(), std::optional<std::string>(""));

    const std::byte raw[] = {std::byte{0x00}, std::byte{0xff}, std::byte{0x20}};
    RequestPtr bytes = builder.Post("http://h/p", std::span<const std::byte>(raw));
    // The length is given because the literal starts with a zero byte; without it the string would
    // end there and be empty.
    EXPECT_EQ(*bytes->upload(), std::string("\x00\xff\x20", 3));

    EXPECT_EQ(hook.seen, (std::vector<std::string>{"GET http://h/api/v1/A/B?a=1&b=2", "GET http://h/api/v1/A/B",
                                                   "POST http://h/p", "POST http://h/p", "POST http://h/p"}));
    EXPECT_TRUE(transport.started.empty());
}

TEST(HttpRequest, OddQueryFailsBeforeTheHookRuns) {
    ScriptedTransport transport;
    CountingHook hook;
    HttpRequest builder(&hook, transport);
    // Three entries leave b without a value.
    EXPECT_THROW(builder.Get("http://h/p", {"a", "1", "b"}), std::invalid_argument);
    EXPECT_TRUE(hook.seen.empty());
}

TEST(HttpRequest, WithoutAHookNothingIsAdded) {
    ScriptedTransport transport;
    HttpRequest builder(nullptr, transport);
    RequestPtr r = builder.Get("http://h/p", {});
    EXPECT_TRUE(r->headers().empty());
    EXPECT_EQ(r->timeout, 0);
}

TEST(Request, SendsOnceAndHeadersReplaceWithoutRegardToCase) {
    ScriptedTransport transport;
    HttpRequest builder(nullptr, transport);
    RequestPtr r = builder.Get("http://h/p", {});
    r->SetRequestHeader("RequestId", "a");
    r->SetRequestHeader("IsRetry", "false");
    r->SetRequestHeader("requestid", "b");
    // The third call differs from the first only in case, so it overwrites that value. The first
    // spelling and position stay.
    ASSERT_EQ(r->headers().size(), 2u);
    EXPECT_EQ(r->headers()[0], (std::pair<std::string, std::string>{"RequestId", "b"}));
    // A value the caller vouches for replaces and keeps its place the same way.
    r->SetCleanRequestHeader("isretry", "true");
    r->SetCleanRequestHeader("RequestId", "0f8e6c1a-4b2d-4e7f-9a3c-5d6b7e8f9a0b");
    EXPECT_EQ(r->headers(), (HeaderList{{"RequestId", "0f8e6c1a-4b2d-4e7f-9a3c-5d6b7e8f9a0b"}, {"IsRetry", "true"}}));

    // A value cannot smuggle in a header of its own.
    r->SetRequestHeader("Authorization", "Bearer x\r\nX-Admin: 1");
    // Only the line break is dropped; the text on both sides of it joins into one value.
    EXPECT_EQ(r->GetRequestHeader("Authorization"), std::optional<std::string_view>("Bearer xX-Admin: 1"));

    auto first = r->Send();
    auto second = r->Send();
    // A second Send returns the first operation instead of starting another.
    EXPECT_EQ(first, second);
    EXPECT_EQ(transport.started.size(), 1u);
    EXPECT_TRUE(r->isSent());
    EXPECT_FALSE(r->isDone());
}

TEST(Request, WithoutATransportItFailsAsANetworkError) {
    // Made directly, because the builder takes its transport by reference and can't be given none.
    auto r = std::make_shared<Request>("GET", "http://h/p", std::nullopt, nullptr);
    auto op = r->Send();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(r->result(), TransportResult::ConnectionError);
    HttpResponse<> classified = Classify(r->Outcome());
    EXPECT_TRUE(classified.isNetworkError);
}

TEST(Request, AnOutcomeRecordedByATransportReadsBackAsGiven) {
    const TransportResult results[] = {TransportResult::Success, TransportResult::ConnectionError,
                                       TransportResult::ProtocolError, TransportResult::DataProcessingError};
    for (TransportResult result : results) {
        SCOPED_TRACE(static_cast<int>(result));
        ScriptedTransport transport;
        HttpRequest builder(nullptr, transport);
        RequestPtr r = builder.Get("http://h/p", {});
        auto op = r->Send();
        EXPECT_EQ(r->result(), TransportResult::InProgress);
        // Set before Complete, so whoever waits on the operation finds the result in place.
        // Success with a 404 is kept too: no field is derived from another.
        r->SetOutcome(result, 404, "HTTP/1.1 404 Not Found", R"({"code":1})");
        op->Complete();
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), result);
        EXPECT_EQ(r->responseCode(), 404);
        EXPECT_EQ(r->error(), "HTTP/1.1 404 Not Found");
        EXPECT_EQ(r->downloadText(), R"({"code":1})");
        const TransferOutcome outcome = r->Outcome();
        EXPECT_EQ(outcome.transport, result);
        EXPECT_EQ(outcome.statusCode, 404);
        EXPECT_EQ(outcome.errorText, "HTTP/1.1 404 Not Found");
        EXPECT_EQ(outcome.body, std::optional<std::string_view>(R"({"code":1})"));
    }
}
