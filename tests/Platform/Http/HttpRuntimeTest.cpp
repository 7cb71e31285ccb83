// The client driven by the frame loop, the way screens use it.

#include "Platform/Http/HttpClient.h"

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "support/LoopbackServer.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Palquin::Platform::Http {
namespace {

using namespace std::chrono_literals;
using Engine::Routine;
using Testing::LoopbackReply;

// Sends one request from a task and keeps what it saw when the task resumed.
class Fetcher : public Engine::Component {
public:
    HttpClient* client = nullptr;
    std::string url;
    int framesWhileWaiting = 0;
    std::optional<std::string> body;
    std::optional<WebRequestResult> result;

    Routine Fetch() {
        auto request = client->Send(WebRequest::Get(url));
        co_await request;
        result = request->result();
        body = request->downloadedData();
    }

protected:
    void Start() override { StartCoroutine(Fetch()); }
    void Update() override {
        if (!result) ++framesWhileWaiting;
    }
};

class HttpRuntimeTest : public Testing::RuntimeFixture {
protected:
    Testing::LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpRuntimeTest, ATransferNeverBlocksAFrame) {
    client.AttachTo(runtime());
    auto gate = std::make_shared<Testing::LoopbackGate>();
    server.Route("GET", "/api/v1/slow", LoopbackReply::Envelope(0, "", "{\"a\":1}").WithGate(gate));
    auto* fetcher = Engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->client = &client;
    fetcher->url = server.Url("/api/v1/slow");

    // Frames run on while the server holds its reply; a blocking transfer would
    // hold up the first of them for good.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 1; }, 50'000'000));
    RunFrames(30);
    EXPECT_FALSE(fetcher->result.has_value());
    EXPECT_GE(fetcher->framesWhileWaiting, 30);
    gate->Open();
    ASSERT_TRUE(RunUntil([&] { return fetcher->result.has_value(); }, 50'000'000));
    EXPECT_EQ(*fetcher->result, WebRequestResult::Success);
    EXPECT_EQ(*fetcher->body, R"({"code":0,"message":"","model":{"a":1}})");
}

TEST_F(HttpRuntimeTest, WithoutAttachingNothingMoves) {
    server.Route("GET", "/k", LoopbackReply::Text("k"));
    auto request = client.Send(WebRequest::Get(server.Url("/k")));
    RunFrames(50);
    EXPECT_FALSE(request->isDone());
    client.AttachTo(runtime());
    EXPECT_TRUE(RunUntil([&] { return request->isDone(); }, 50'000'000));
    EXPECT_EQ(request->downloadedData(), "k");
}

// Awaits a request it is given, as a screen's task awaits the transfer it started.
class Waiter : public Engine::Component {
public:
    WebRequestPtr request;
    bool resumed = false;

    Routine Wait() {
        co_await request;
        resumed = true;
    }

protected:
    void Start() override { StartCoroutine(Wait()); }
};

TEST_F(HttpRuntimeTest, DestroyingTheTaskThatAwaitsATransferAbortsItUnlessOthersStillWantIt) {
    struct Case {
        const char* name;
        int waiters;            // tasks awaiting the one request; the first is destroyed
        bool stopWhenAbandoned;
        bool aborted;
    };
    const Case cases[] = {
        {"its only task went away", 1, true, true},
        {"another task still waits for it", 2, true, false},
        {"shared by its owner", 1, false, false},
    };
    client.AttachTo(runtime());
    server.Route("GET", "/slow", LoopbackReply::Text("late").WithDelay(300ms));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = client.Send(WebRequest::Get(server.Url("/slow")));
        request->stopWhenAbandoned = c.stopWhenAbandoned;
        std::vector<Waiter*> waiters;
        for (int i = 0; i < c.waiters; ++i) {
            waiters.push_back(Engine::GameObject::Create("Screen")->AddComponent<Waiter>());
            waiters.back()->request = request;
        }
        RunFrame();  // the tasks start and wait
        ASSERT_EQ(request->waiterCount(), c.waiters);
        Engine::Object::Destroy(waiters.front()->gameObject());
        RunFrame();
        if (c.aborted) {
            EXPECT_TRUE(request->isDone());
            EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
            EXPECT_EQ(request->error(), "Request aborted");
            EXPECT_EQ(client.activeTransfers(), 0u);
            continue;
        }
        EXPECT_FALSE(request->isDone()) << "the transfer goes on";
        ASSERT_TRUE(RunUntil([&] { return request->isDone(); }, 50'000'000));
        EXPECT_EQ(request->downloadedData(), "late");
        if (c.waiters > 1) {
            RunFrame();
            EXPECT_TRUE(waiters.back()->resumed);
            Engine::Object::Destroy(waiters.back()->gameObject());
            RunFrame();
        }
    }
}

}  // namespace
}  // namespace Palquin::Platform::Http
