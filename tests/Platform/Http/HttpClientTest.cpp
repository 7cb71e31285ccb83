#include "Platform/Http/HttpClient.h"

#include "support/LoopbackHubTls.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <optional>
#include <random>
#include <stop_token>
#include <thread>

namespace Palquin::Platform::Http {
namespace {

using Testing::LoopbackGate;
using Testing::LoopbackReply;
using Testing::LoopbackServer;
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
protected:
    // Drives the client the way a frame loop would, with a real-time guard.
    WebRequestPtr Run(WebRequestPtr request) {
        client.Send(request);
        auto limit = std::chrono::steady_clock::now() + 20s;
        while (!request->isDone() && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
        EXPECT_TRUE(request->isDone()) << "transfer did not finish";
        return request;
    }

    LoopbackServer server;
    HttpClient client;
};

std::string AllBytes() {
    std::string out;
    for (int i = 0; i < 256; ++i) out += static_cast<char>(i);
    return out;
}

TEST_F(HttpClientTest, GetReturnsBodyAndHeadersByteForByte) {
    struct Case {
        const char* name;
        std::string body;
    };
    std::string large(1 << 20, '\0');
    std::mt19937 random(7);
    for (auto& c : large) c = static_cast<char>(random());
    const Case cases[] = {
        {"empty", ""},
        {"one space", " "},
        {"null", "null"},
        {"malformed json", "{\"code\":0,"},
        {"every byte", AllBytes()},
        {"persian", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"one megabyte", large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", "/api/v1/body", LoopbackReply::Json(c.body).WithHeader("X-Reply", "a, b ;c"));
        auto request = Run(WebRequest::Get(server.Url("/api/v1/body")));
        EXPECT_EQ(request->result(), WebRequestResult::Success);
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->downloadedData(), c.body);
        EXPECT_EQ(request->GetResponseHeader("x-reply"), "a, b ;c");
        EXPECT_EQ(request->GetResponseHeader("Content-Type"), "application/json; charset=utf-8");
    }
}

TEST_F(HttpClientTest, SendsMethodQueryHeadersInOrderAndRawBody) {
    struct Case {
        const char* name;
        std::string method;
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {"get", "GET", std::nullopt},
        {"post one space", "POST", " "},
        {"post empty", "POST", ""},
        {"post json", "POST", R"({"userId":12,"name":"\u0645"})"},
        {"post every byte", "POST", AllBytes()},
        {"post two megabytes", "POST", std::string(2 << 20, 'x')},  // where curl would ask "Expect: 100-continue"
        {"put", "PUT", "x"},
        {"delete", "DELETE", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        server.Route(c.method, "/api/v2/Area/Op", LoopbackReply::Text("ok"));
        auto request = std::make_shared<WebRequest>(c.method, server.Url("/api/v2/Area/Op?a=1&b=&c=%20x"));
        if (c.body) request->SetUploadData(*c.body);
        request->SetRequestHeader("Authorization", "Bearer abc.def");
        request->SetRequestHeader("Content-type", "application/json; charset=UTF-8");
        request->SetRequestHeader("User-Agent", "Pixel 7; Android 14");
        request->SetRequestHeader("RequestId", "42");
        request->SetRequestHeader("Empty", "");
        Run(request);
        EXPECT_EQ(request->result(), WebRequestResult::Success);

        ASSERT_EQ(server.RequestCount(), 1u);
        auto seen = *server.LastRequest();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.path, "/api/v2/Area/Op");
        EXPECT_EQ(seen.query, "a=1&b=&c=%20x");
        EXPECT_EQ(seen.body, c.body.value_or(""));
        if (c.body) {
            EXPECT_EQ(seen.Header("Content-Length"), std::to_string(c.body->size()));
        }
        EXPECT_FALSE(seen.HasHeader("Expect"));
        EXPECT_FALSE(seen.HasHeader("Accept"));  // nothing the caller did not set, apart from Host and length

        std::vector<std::pair<std::string, std::string>> own;
        for (const auto& [name, value] : seen.headers)
            if (name != "Host" && name != "Content-Length") own.emplace_back(name, value);
        const Testing::HeaderList expected = {{"Authorization", "Bearer abc.def"},
                                              {"Content-type", "application/json; charset=UTF-8"},
                                              {"User-Agent", "Pixel 7; Android 14"},
                                              {"RequestId", "42"},
                                              {"Empty", ""}};
        EXPECT_EQ(own, expected);
    }
}

TEST_F(HttpClientTest, APooledHandleSendsOnlyWhatItsOwnRequestAsks) {
    // Handles are reused between requests, and one set up for the same kind of request
    // keeps its options: each request must still go out exactly as it was made,
    // whatever the request before it on that handle carried.
    struct Case {
        const char* name;
        std::string method;
        std::optional<std::string> body;
        Testing::HeaderList headers;
        int block = -1;  // a shared block sent before the headers, from `blocks`
    };
    const std::string token = "Bearer " + std::string(600, 't');
    const SharedHeadersPtr blocks[] = {
        std::make_shared<const SharedHeaders>(HeaderList{{"Authorization", token}, {"Content-type", "application/json"}}),
        std::make_shared<const SharedHeaders>(HeaderList{{"Authorization", "Bearer renewed"}, {"Content-type", "application/json"}}),
        std::make_shared<const SharedHeaders>(HeaderList{{"User-Agent", "Pixel 7; Android"}}),
    };
    const Case cases[] = {
        {"get with two headers", "GET", std::nullopt, {{"Authorization", "Bearer a"}, {"RequestId", "1"}}},
        {"get with one changed, one gone", "GET", std::nullopt, {{"Authorization", "Bearer b"}}},
        {"get with none", "GET", std::nullopt, {}},
        {"head", "HEAD", std::nullopt, {{"X-Probe", "1"}}},
        {"get after head", "GET", std::nullopt, {{"X-Probe", "1"}}},
        {"post long", "POST", std::string(3000, 'p'), {{"Content-Type", "text/plain"}}},
        {"post short", "POST", "s", {{"Content-Type", "text/plain"}}},
        {"put", "PUT", "u", {}},
        {"delete", "DELETE", std::nullopt, {}},
        {"post again", "POST", "again", {}},
        {"get again", "GET", std::nullopt, {{"Authorization", "Bearer a"}, {"RequestId", "2"}}},
        {"token, id and flag", "GET", std::nullopt, {{"Authorization", token}, {"RequestId", "3"}, {"IsRetry", "false"}}},
        {"same token, new id", "GET", std::nullopt, {{"Authorization", token}, {"RequestId", "4"}, {"IsRetry", "false"}}},
        {"a header put first", "GET", std::nullopt, {{"X-First", "1"}, {"Authorization", token}, {"RequestId", "4"}}},
        {"an empty value and one more", "GET", std::nullopt, {{"X-First", ""}, {"Authorization", token}, {"RequestId", "4"}, {"X-Last", "z"}}},
        {"the id alone", "GET", std::nullopt, {{"RequestId", "4"}}},
        {"a block and an id", "GET", std::nullopt, {{"RequestId", "5"}}, 0},
        {"the same block, a new id", "GET", std::nullopt, {{"RequestId", "6"}, {"IsRetry", "true"}}, 0},
        {"the same names, a value emptied", "GET", std::nullopt, {{"RequestId", "6"}, {"IsRetry", ""}}, 0},
        {"the same names, the empty value again", "GET", std::nullopt, {{"RequestId", "7"}, {"IsRetry", ""}}, 0},
        {"the same names, a long value", "GET", std::nullopt, {{"RequestId", std::string(300, 'i')}, {"IsRetry", "x"}}, 0},
        {"the same names, both changed", "GET", std::nullopt, {{"RequestId", "6"}, {"IsRetry", "true"}}, 0},
        {"a renewed block", "GET", std::nullopt, {{"RequestId", "6"}, {"IsRetry", "true"}}, 1},
        {"the renewed block alone", "GET", std::nullopt, {}, 1},
        {"the first block again", "POST", " ", {{"RequestId", "7"}}, 0},
        {"a shorter block", "GET", std::nullopt, {{"RequestId", "7"}}, 2},
        {"no block after one", "GET", std::nullopt, {{"RequestId", "7"}}},
    };
    for (const char* method : {"GET", "HEAD", "POST", "PUT", "DELETE"})
        server.Route(method, "/pool", LoopbackReply::Text("ok"));
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? " (second round)" : ""));
            server.ClearRequests();
            auto request = std::make_shared<WebRequest>(c.method, server.Url("/pool?n=" + std::to_string(round)));
            if (c.body) request->SetUploadData(*c.body);
            Testing::HeaderList expected;
            if (c.block >= 0) {
                request->SetSharedRequestHeaders(blocks[c.block]);
                for (const auto& header : blocks[c.block]->list()) expected.push_back(header);
            }
            for (const auto& [name, value] : c.headers) request->SetRequestHeader(name, value);
            expected.insert(expected.end(), c.headers.begin(), c.headers.end());
            Run(request);
            EXPECT_EQ(request->result(), WebRequestResult::Success);
            ASSERT_EQ(server.RequestCount(), 1u);
            auto seen = *server.LastRequest();
            EXPECT_EQ(seen.method, c.method);
            EXPECT_EQ(seen.query, "n=" + std::to_string(round));
            EXPECT_EQ(seen.body, c.body.value_or(""));
            EXPECT_EQ(request->downloadedData(), c.method == "HEAD" ? "" : "ok");
            Testing::HeaderList own;
            for (const auto& [name, value] : seen.headers)
                if (name != "Host" && name != "Content-Length") own.emplace_back(name, value);
            EXPECT_EQ(own, expected);
        }
    }
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(HttpClientTest, PostWithoutContentTypeSendsNone) {
    server.Route("POST", "/p", LoopbackReply::Text("ok"));
    Run(WebRequest::Post(server.Url("/p"), "a=b"));
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(server.LastRequest()->HasHeader("Content-Type"));
}

TEST_F(HttpClientTest, StatusOutside2xxIsAProtocolErrorWithItsStatus) {
    struct Case {
        int status;
        WebRequestResult result;
        std::string error;
    };
    const Case cases[] = {
        {200, WebRequestResult::Success, ""},
        {204, WebRequestResult::Success, ""},
        {302, WebRequestResult::ProtocolError, "HTTP/1.1 302 Found"},
        {400, WebRequestResult::ProtocolError, "HTTP/1.1 400 Bad Request"},
        {401, WebRequestResult::ProtocolError, "HTTP/1.1 401 Unauthorized"},
        {404, WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {500, WebRequestResult::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
        {503, WebRequestResult::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        std::string envelope = Testing::EnvelopeJson(-1, "down");
        server.Route("GET", "/s", LoopbackReply::Json(envelope, c.status).WithHeader("Location", server.Url("/other")));
        server.Route("GET", "/other", LoopbackReply::Text("followed"));
        server.ClearRequests();
        auto request = Run(WebRequest::Get(server.Url("/s")));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        // The error reply's body is still there for the envelope reader; a 204 has none.
        EXPECT_EQ(request->downloadedData(), c.status == 204 ? "" : envelope);
        EXPECT_EQ(server.RequestCount(), 1u) << "a redirect must not be followed";
    }
}

TEST_F(HttpClientTest, FailuresWithoutAnExchangeAreConnectionErrors) {
    std::uint16_t refusedPort;
    {
        LoopbackServer gone;
        refusedPort = gone.port();
    }
    server.Route("GET", "/slow", LoopbackReply::Text("late").WithGate(std::make_shared<LoopbackGate>()));  // never opens
    server.Route("GET", "/drop", LoopbackReply::Close());
    // The pooled handle last carried an answer: its status must not carry over.
    server.Route("GET", "/missing", LoopbackReply::Text("no", 404));
    EXPECT_EQ(Run(WebRequest::Get(server.Url("/missing")))->responseCode(), 404);
    struct Case {
        const char* name;
        std::string url;
        int timeout;
    };
    const Case cases[] = {
        {"time-out", server.Url("/slow"), 1},
        {"refused port", "http://127.0.0.1:" + std::to_string(refusedPort) + "/x", 0},
        {"closed without reply", server.Url("/drop"), 0},
        {"malformed url", "http://[::1/x", 0},
        {"file url on an ordinary request", "file:///etc/hostname", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(c.url);
        request->timeout = c.timeout;
        Run(request);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_NE(request->error(), "");
        EXPECT_EQ(request->downloadedData(), "");
    }
}

TEST_F(HttpClientTest, TruncatedBodyIsADataProcessingError) {
    server.Route("GET", "/short", LoopbackReply::Text("0123456789")
                                      .WithHeader("Content-Length", "100")
                                      .WithHeader("Connection", "close"));
    auto request = Run(WebRequest::Get(server.Url("/short")));
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_NE(request->error(), "");
}

TEST_F(HttpClientTest, PollNeverBlocksWhileTheServerHoldsItsReply) {
    auto gate = std::make_shared<LoopbackGate>();
    server.Route("GET", "/slow", LoopbackReply::Text("done").WithGate(gate));
    auto request = client.Send(WebRequest::Get(server.Url("/slow")));
    // Only a fail-safe: a Poll that waits for the server would otherwise hang here.
    std::atomic<bool> watchdogFired{false};
    std::jthread watchdog([&](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, stop, 10s, [] { return false; })) {
            if (!stop.stop_requested()) {
                watchdogFired = true;
                gate->Open();
            }
        }
    });
    auto limit = std::chrono::steady_clock::now() + 10s;
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
    ASSERT_EQ(server.RequestCount(), 1u) << "the server holds the request";
    for (int frame = 0; frame < 30; ++frame) {
        client.Poll();
        ASSERT_FALSE(request->isDone());
    }
    EXPECT_FALSE(watchdogFired) << "a Poll waited for the server";
    watchdog.request_stop();
    gate->Open();
    while (!request->isDone() && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->downloadedData(), "done");
}

// A request made in a frame is on the wire before that frame's next poll, so its
// round trip costs one frame. (The first request opens the connection, which may
// take a poll; the ones after it go out over the kept-alive connection.)
TEST_F(HttpClientTest, ARequestLeavesAtSendWithoutWaitingForAPoll) {
    server.Route("GET", "/k", LoopbackReply::Text("k"));
    ASSERT_EQ(Run(WebRequest::Get(server.Url("/k")))->downloadedData(), "k");
    for (std::size_t sent = 2; sent <= 3; ++sent) {
        auto request = client.Send(WebRequest::Get(server.Url("/k")));
        ASSERT_TRUE(server.WaitForRequests(sent)) << "request " << sent << " waited for a poll";
        auto limit = std::chrono::steady_clock::now() + 20s;
        while (!request->isDone() && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
        ASSERT_EQ(request->downloadedData(), "k");
    }
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(HttpClientTest, SequentialRequestsReuseOneConnection) {
    server.Route("GET", "/k", LoopbackReply::Text("k"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Run(WebRequest::Get(server.Url("/k")))->result(), WebRequestResult::Success);
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(HttpClientTest, ParallelTransfersAllComplete) {
    auto gate = std::make_shared<LoopbackGate>();
    server.Route("GET", "/slow", LoopbackReply::Text("slow").WithGate(gate));
    server.Route("GET", "/fast", LoopbackReply::Text("fast"));
    auto slow = client.Send(WebRequest::Get(server.Url("/slow")));
    auto fast = client.Send(WebRequest::Get(server.Url("/fast")));
    auto limit = std::chrono::steady_clock::now() + 10s;
    while (!fast->isDone() && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
    EXPECT_TRUE(fast->isDone());
    EXPECT_FALSE(slow->isDone());  // the slow one does not hold up the fast one
    gate->Open();
    while (!slow->isDone() && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
    EXPECT_EQ(slow->downloadedData(), "slow");
    EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST_F(HttpClientTest, AbortAndClientDestructionCompleteRunningTransfers) {
    server.Route("GET", "/slow", LoopbackReply::Text("late").WithDelay(5s));
    auto aborted = client.Send(WebRequest::Get(server.Url("/slow")));
    client.Poll();
    client.Abort(aborted);
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");

    WebRequestPtr orphan;
    {
        HttpClient shortLived;
        orphan = shortLived.Send(WebRequest::Get(server.Url("/slow")));
        shortLived.Poll();
    }
    EXPECT_TRUE(orphan->isDone());
    EXPECT_EQ(orphan->result(), WebRequestResult::ConnectionError);
}

TEST_F(HttpClientTest, RequestHeadersReplaceByNameAndRefuseLineBreaks) {
    WebRequest request("GET", "http://127.0.0.1/");
    request.SetRequestHeader("A", "1");
    request.SetRequestHeader("B", "2");
    request.SetRequestHeader("a", "3");
    const HeaderList expected = {{"A", "3"}, {"B", "2"}};
    EXPECT_EQ(request.requestHeaders(), expected);
    EXPECT_THROW(request.SetRequestHeader("X", "v\r\nInjected: 1"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("X: y", "v"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("", "v"), std::invalid_argument);
    EXPECT_EQ(request.requestHeaders(), expected);

    // A shared block is refused at the same header, with the same words, as one by
    // one; the headers before it are set.
    auto bad = std::make_shared<const SharedHeaders>(HeaderList{{"C", "4"}, {"X: y", "v"}, {"D", "5"}});
    try {
        request.SetSharedRequestHeaders(bad);
        ADD_FAILURE() << "expected a refusal";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Header name \"X: y\" is not a valid header name");
    }
    EXPECT_EQ(request.requestHeaders(), (HeaderList{{"A", "3"}, {"B", "2"}, {"C", "4"}}));
}

// Headers changed in place are checked when the request is sent: one the wire cannot
// carry completes it at once as a connection error with the setter's words (and no
// status, though the pooled handle answered 200 before), and nothing reaches the
// server; good ones go out in order. A handle that sent the same names checks only
// the values that changed, so the cases run in order on one handle.
TEST_F(HttpClientTest, HeadersEditedInPlaceAreCheckedWhenSent) {
    server.Route("GET", "/h", LoopbackReply::Text("h"));
    const SharedHeadersPtr blocks[] = {
        std::make_shared<const SharedHeaders>(HeaderList{{"Authorization", "Bearer a"}}),
        std::make_shared<const SharedHeaders>(HeaderList{{"A b", "1"}}),
    };
    struct Case {
        const char* name;
        int block;  // from `blocks`, or -1
        HeaderList own;
        std::string error;  // empty: sent
        bool vouched = false;  // set through EditCleanRequestHeaders: the names are checked all the same
    };
    const Case cases[] = {
        {"all good", 0, {{"RequestId", "1"}, {"IsRetry", "false"}}, ""},
        {"the same names, a value with a line break", 0, {{"RequestId", "2\r\nX: 1"}, {"IsRetry", "false"}},
         "Header value of \"RequestId\" holds a line break"},
        {"the same names, a NUL in the other value", 0, {{"RequestId", "1"}, {"IsRetry", std::string("f\0", 2)}},
         "Header value of \"IsRetry\" holds a line break"},
        {"the same names, good values again", 0, {{"RequestId", "3"}, {"IsRetry", "true"}}, ""},
        {"own line break", -1, {{"X", "v\r\nInjected: 1"}}, "Header value of \"X\" holds a line break"},
        {"own colon", 0, {{"X: y", "v"}}, "Header name \"X: y\" is not a valid header name"},
        {"own empty name", -1, {{"", "v"}}, "Header name is empty"},
        {"block space before own colon", 1, {{"X: y", "v"}}, "Header name \"A b\" is not a valid header name"},
        {"good after refusals", 0, {{"RequestId", "4"}, {"IsRetry", "true"}}, ""},
        {"vouched values, the same names", 0, {{"RequestId", "5"}, {"IsRetry", "false"}}, "", true},
        {"vouched values, a name with a space", -1, {{"A b", "1"}}, "Header name \"A b\" is not a valid header name",
         true},
        {"vouched values, an empty name", 0, {{"", "v"}}, "Header name is empty", true},
        {"vouched values again", 0, {{"RequestId", "6"}, {"IsRetry", "true"}}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        auto request = WebRequest::Get(server.Url("/h"));
        if (c.block >= 0) request->EditRequestHeaders().SetShared(blocks[c.block]);
        for (const auto& [name, value] : c.own)
            (c.vouched ? request->EditCleanRequestHeaders() : request->EditRequestHeaders()).Set(name, value);
        if (c.error.empty()) {
            Run(request);
            EXPECT_EQ(request->result(), WebRequestResult::Success);
            ASSERT_EQ(server.RequestCount(), 1u);
            const auto seen = server.Requests().front();
            if (c.block >= 0) {
                for (const auto& [name, value] : blocks[c.block]->list()) EXPECT_EQ(seen.Header(name), value);
            }
            for (const auto& [name, value] : c.own) EXPECT_EQ(seen.Header(name), value);
            continue;
        }
        client.Send(request);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_EQ(client.activeTransfers(), 0u);
        client.Poll(50ms);
        EXPECT_EQ(server.RequestCount(), 0u);
    }
}

// A request that keeps no response headers still has its body, status and status line.
TEST_F(HttpClientTest, ResponseHeadersCanBeLeftOut) {
    server.Route("GET", "/ok", LoopbackReply::Text("ok").WithHeader("X-Reply", "1"));
    server.Route("GET", "/gone", LoopbackReply::Text("gone", 404).WithHeader("X-Reply", "1"));
    struct Case {
        const char* path;
        long status;
        std::string error;
        std::string body;
    };
    const Case cases[] = {{"/ok", 200, "", "ok"}, {"/gone", 404, "HTTP/1.1 404 Not Found", "gone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(server.Url(c.path));
        request->KeepResponseHeaders(false);
        Run(request);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->downloadedData(), c.body);
        EXPECT_TRUE(request->responseHeaders().empty());
        EXPECT_EQ(request->GetResponseHeader("X-Reply"), std::nullopt);
    }
}

// A followed body is handed to another thread while it arrives: each view it gets is
// the start of the body and the last (the end) all of it, and the hook runs once, on
// the polling thread, when the first bytes come in. A body announced under the minimum
// is not followed; one cut short still ends its reader. A reader told to stop returns.
TEST_F(HttpClientTest, AFollowedBodyIsHandedToAnotherThreadWhileItArrives) {
    std::string large(3 << 20, '\0');
    std::mt19937 random(11);
    for (auto& c : large) c = static_cast<char>(random());
    const std::string cut(3 << 19, 'c');
    struct Case {
        const char* name;
        LoopbackReply reply;
        std::string body;  // what comes in
        bool followed;
        WebRequestResult result;
    };
    Case cases[] = {
        {"three megabytes", LoopbackReply::Text(large), large, true, WebRequestResult::Success},
        {"under the minimum", LoopbackReply::Text(large.substr(0, 1000)), large.substr(0, 1000), false,
         WebRequestResult::Success},
        {"cut short",
         LoopbackReply::Text(cut).WithHeader("Content-Length", std::to_string(2 << 20)).WithHeader("Connection", "close"),
         cut, true, WebRequestResult::DataProcessingError},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", "/follow", std::move(c.reply));
        auto request = WebRequest::Get(server.Url("/follow"));
        int arrivals = 0;
        std::thread::id where;
        std::thread reader;
        std::atomic<bool> stop{false};
        bool prefixes = true, ended = false;
        std::string last;
        request->FollowBody(1 << 20, [&] {
            ++arrivals;
            where = std::this_thread::get_id();
            reader = std::thread([&] {
                std::size_t had = 0;
                for (;;) {
                    const auto so = request->WaitForBody(had, stop);
                    if (std::string_view(c.body).substr(0, so.bytes.size()) != so.bytes) prefixes = false;
                    had = so.bytes.size();
                    if (so.ended) {
                        ended = true;
                        last = so.bytes;
                        return;
                    }
                }
            });
        });
        Run(request);
        if (reader.joinable()) reader.join();
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->downloadedData(), c.body);
        EXPECT_EQ(arrivals, c.followed ? 1 : 0);
        if (!c.followed) continue;
        EXPECT_EQ(where, std::this_thread::get_id());
        EXPECT_TRUE(prefixes);
        EXPECT_TRUE(ended);
        EXPECT_EQ(last, c.body);
    }

    auto unsent = WebRequest::Get(server.Url("/never"));
    std::atomic<bool> stop{false};
    std::optional<WebRequest::BodySoFar> answer;
    std::thread waiting([&] { answer = unsent->WaitForBody(0, stop); });
    stop = true;
    unsent->WakeBodyReader();
    waiting.join();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ended);
    EXPECT_TRUE(answer->bytes.empty());
}

TEST_F(HttpClientTest, SendingTwiceIsRefused) {
    server.Route("GET", "/k", LoopbackReply::Text("k"));
    auto request = Run(WebRequest::Get(server.Url("/k")));
    EXPECT_THROW(client.Send(request), std::logic_error);
}

class HttpFileTest : public HttpClientTest {
protected:
    void SetUp() override {
        folder = scratch_.emplace("palquin-http").path;
        std::filesystem::create_directories(folder / "assets dir");
    }
    void TearDown() override { scratch_.reset(); }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;

private:
    std::optional<Testing::ScratchFolder> scratch_;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(HttpFileTest, PackagedAssetIsReadIntoADataFile) {
    const std::string poster = AllBytes() + AllBytes();
    std::ofstream(folder / "assets dir" / "Sharing Poster.jpg", std::ios::binary) << poster;

    auto request = WebRequest::GetFile(folder / "assets dir" / "Sharing Poster.jpg");
    request->SetDownloadFile(folder / "SharingPoster.jpg");
    Run(request);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(ReadAll(folder / "SharingPoster.jpg"), poster);
    EXPECT_EQ(Files(), (std::vector<std::string>{"SharingPoster.jpg", "assets dir"}));

    auto inMemory = Run(WebRequest::GetFile(folder / "assets dir" / "Sharing Poster.jpg"));
    EXPECT_EQ(inMemory->downloadedData(), poster);

    auto missing = Run(WebRequest::GetFile(folder / "assets dir" / "missing.jpg"));
    EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
}

TEST_F(HttpFileTest, FailedDownloadLeavesNoFileBehind) {
    std::ofstream(folder / "kept.bin") << "old";
    server.Route("GET", "/404", LoopbackReply::Status(404));
    server.Route("GET", "/short", LoopbackReply::Text("0123456789")
                                      .WithHeader("Content-Length", "1000")
                                      .WithHeader("Connection", "close"));
    server.Route("GET", "/ok", LoopbackReply::Text("new"));
    struct Case {
        const char* path;
        WebRequestResult result;
        std::string content;
    };
    const Case cases[] = {
        {"/404", WebRequestResult::ProtocolError, "old"},
        {"/short", WebRequestResult::DataProcessingError, "old"},
        {"/ok", WebRequestResult::Success, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(server.Url(c.path));
        request->SetDownloadFile(folder / "kept.bin");
        Run(request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(ReadAll(folder / "kept.bin"), c.content);
        EXPECT_EQ(Files(), (std::vector<std::string>{"assets dir", "kept.bin"})) << "a partial file was left";
    }

    auto unwritable = WebRequest::Get(server.Url("/ok"));
    unwritable->SetDownloadFile(folder / "no such folder" / "x.bin");
    Run(unwritable);
    EXPECT_EQ(unwritable->result(), WebRequestResult::DataProcessingError);
    EXPECT_NE(unwritable->error(), "");
}

}  // namespace
}  // namespace Palquin::Platform::Http

namespace Palquin::Platform::Http {
namespace {

// The TLS peer is checked: a certificate nobody vouches for, or one for another
// host, ends the transfer before any request reaches the server.
TEST(HttpClientTls, VerifiesTheCertificateAndTheHostName) {
    struct Case {
        const char* name;
        std::string subjectAltName;
        bool trust;
        bool reachesServer;
    };
    const Case cases[] = {
        {"self-signed, not trusted", "IP:127.0.0.1", false, false},
        {"trusted, for this host", "IP:127.0.0.1", true, true},
        {"trusted, for another host", "DNS:other.example", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::LoopbackHubTls server(c.subjectAltName);
        HttpClient client;
        if (c.trust) client.SetTrustedCertificates(server.certificatePem());
        auto request = client.Send(WebRequest::Post(server.Url() + "/negotiate?negotiateVersion=1", ""));
        auto limit = std::chrono::steady_clock::now() + 20s;
        while (!request->isDone() && std::chrono::steady_clock::now() < limit) client.Poll(5ms);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(server.negotiations(), c.reachesServer ? 1u : 0u);
        if (c.reachesServer) {
            EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
        } else {
            EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
            EXPECT_EQ(request->responseCode(), 0);
        }
    }
}

}  // namespace
}  // namespace Palquin::Platform::Http
