#include "Core/Json/JsonService.h"
#include "WebApi/ApiClient.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Models/WireTypes.h"

#include "WebApi/Infrastructure/WireFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <string>
#include <vector>

using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackServer;
using Palquin::Testing::MemoryPendingRows;
using namespace std::chrono_literals;

namespace ApiClientTestModels {
struct Model {
    std::int64_t value = 0;
    std::optional<std::string> name;
};
BOOST_DESCRIBE_STRUCT(Model, (), (value, name))

// A model with one long array, read side by side when long.
struct Listing {
    std::optional<std::string> title;
    Palquin::WebApi::Models::List<Model> items;
};
BOOST_DESCRIBE_STRUCT(Listing, (), (title, items))

struct Input {
    std::int64_t gameId = 0;
    std::optional<std::string> text;
};
BOOST_DESCRIBE_STRUCT(Input, (), (gameId, text))
}  // namespace ApiClientTestModels

using ApiClientTestModels::Input;
using ApiClientTestModels::Listing;
using ApiClientTestModels::Model;

namespace Palquin::WebApi::Infrastructure {
template <>
struct LongArrayOf<Listing> {
    static constexpr auto member = &Listing::items;
    static constexpr std::string_view name = "items";
};
}  // namespace Palquin::WebApi::Infrastructure

namespace {

// A client of a made-up area, written as the real ones are.
class TestApi : private ApiClient {
public:
    TestApi(IHttpRequest& r, IUrlService& u, const Palquin::Core::Json::IJsonService& j, IHttpResponseHandler& h,
            IPendingRequestService& p)
        : ApiClient(r, u, h, &j, &p) {}

    Routine GetModel(std::int64_t id, std::optional<std::int32_t> page, ApiCallback<Model> callback) {
        return Get<Model>("Tests/GetModel", {"id", QueryText(id), "Page", QueryText(page)}, Replayed::No,
                          std::move(callback));
    }
    Routine GetPairs(std::vector<std::string> keyValues, ApiCallback<> callback) {
        return Get("Tests/GetPairs", std::move(keyValues), Replayed::No, std::move(callback));
    }
    // A path made at the call and more pairs than are held in place.
    Routine GetBuilt(const std::string& area, std::string value, ApiCallback<> callback) {
        return Get(area + "/GetPairs", {"a", value, "b", value + "&", "c", "", "d", "4"}, Replayed::No,
                   std::move(callback));
    }
    Routine GetList(ApiCallback<std::vector<Model>> callback) {
        return Get<std::vector<Model>>("Tests/GetList", {}, Replayed::No, std::move(callback));
    }
    Routine GetListing(ApiCallback<Listing> callback) {
        return Get<Listing>("Tests/GetListing", {}, Replayed::No, std::move(callback));
    }
    Routine Send(Input input, ApiCallback<> callback) {
        return Post("Tests/Send", std::move(input), Replayed::Yes, std::move(callback));
    }
    Routine GetReplayed(std::int64_t id, ApiCallback<Model> callback) {
        return Get<Model>("Tests/GetReplayed", {"id", QueryText(id)}, Replayed::Yes, std::move(callback));
    }
    Routine Touch(ApiCallback<> callback) { return PostNone("Tests/Touch", Replayed::No, std::move(callback)); }
    Routine Checked(Input input, ApiCallback<> callback) {
        if (input.gameId < 0) throw std::invalid_argument("gameId must not be negative");
        co_await Post("Tests/Send", std::move(input), Replayed::No, std::move(callback));
    }
};

class TimeoutHook : public IHttpPreprocessor {
public:
    int timeout = 5;
    void Set(Request& r) override {
        r.timeout = timeout;
        r.SetRequestHeader("Content-type", "application/json; charset=UTF-8");
    }
};

class ApiClientFixture : public Palquin::Testing::WireFixture {
protected:
    TimeoutHook hook;
    HttpRequest apiBuilder{&hook, transport};
    HttpRequest slotBuilder{&hook, transport};
    MemoryPendingRows rows;
    std::optional<PendingRequestService> slot{std::in_place, slotBuilder, rows, responseHandler};
    Palquin::Core::Json::JsonService json;
    TestApi api{apiBuilder, urls, json, responseHandler, *slot};

    // A restart: the slot is made again from what was stored.
    void Restart() { slot.emplace(slotBuilder, rows, responseHandler); }
};

}  // namespace

TEST_F(ApiClientFixture, NothingIsBuiltOrSentBeforeTheFirstAdvanceAndTheCallbackRunsOnce) {
    server.Route("GET", ApiPath("Tests/GetModel"), LoopbackReply::Envelope(0, "", R"({"value":42,"name":"x"})"));
    int calls = 0;
    std::optional<HttpResponse<Model>> reply;
    Routine task = api.GetModel(7, std::nullopt, [&](HttpResponse<Model> r) {
        ++calls;
        reply = std::move(r);
    });
    RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 0u);

    runner.Start(std::move(task));
    ASSERT_TRUE(Await([&] { return calls > 0; }));
    RunFrames(5);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(reply->isSucceeded);
    ASSERT_TRUE(reply->payload.has_value());
    EXPECT_EQ(reply->payload->value, 42);
    EXPECT_EQ(reply->payload->name, std::string("x"));
    auto request = server.LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->path, "/api/v2/Tests/GetModel");
    EXPECT_EQ(request->query, "id=7&Page=");
}

TEST_F(ApiClientFixture, RealRepliesAreClassifiedAsTheTableSays) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool isSucceeded, isApiError, isHttpError, isNetworkError, isProtocolError;
        std::int64_t status;
        std::int32_t code;
        std::optional<std::string> message;
        std::optional<std::int64_t> payload;
    };
    using R = LoopbackReply;
    constexpr std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {"success with a model", R::Envelope(0, "", R"({"value":5})"), true, false, false, false, false, 200, 0, none, 5},
        {"api error keeps its model", R::Envelope(14, "full", R"({"value":6})"), false, true, false, false, false,
         200, 14, "full", 6},
        {"404 without body", R::Status(404), false, false, true, false, true, 404, -1, "Response body is empty.", none},
        {"401 with code 5", R::Envelope(5, "token", "null", 401), false, true, true, false, false, 401, 5, "token",
         none},
        {"503 empty", R::Status(503), false, false, true, false, true, 503, -1, "Response body is empty.", none},
        {"500 with code -1", R::Envelope(-1, "boom", "null", 500), false, true, true, false, false, 500, -1, "boom",
         none},
        {"HTTP error with success code", R::Envelope(0, "", "null", 400), false, false, true, false, true, 400, -1,
         "HTTP failure contained a success result code.", none},
        {"empty body", R::Json(""), false, false, false, false, true, 200, -1, "Response body is empty.", none},
        {"null", R::Json("null"), false, false, false, false, true, 200, -1, "Response body could not be parsed.",
         none},
        {"malformed", R::Json(R"({"code":0,"model":)"), false, false, false, false, true, 200, -1,
         "Response body could not be parsed.", none},
        {"no code", R::Json(R"({"message":"m","model":{"value":3}})"), false, false, false, false, true, 200, -1,
         "Response body could not be parsed.", 3},
        {"model of the wrong shape", R::Json(R"({"code":0,"model":{"value":"many"}})"), false, false, false, false,
         true, 200, -1, "Response body could not be parsed.", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Tests/GetModel"), c.reply);
        std::optional<HttpResponse<Model>> reply;
        runner.Start(api.GetModel(1, 2, [&](HttpResponse<Model> r) { reply = std::move(r); }));
        ASSERT_TRUE(Await([&] { return reply.has_value(); }));
        EXPECT_EQ(reply->isSucceeded, c.isSucceeded);
        EXPECT_EQ(reply->isApiError, c.isApiError);
        EXPECT_EQ(reply->isHttpError, c.isHttpError);
        EXPECT_EQ(reply->isNetworkError, c.isNetworkError);
        EXPECT_EQ(reply->isProtocolError, c.isProtocolError);
        EXPECT_EQ(reply->httpStatusCode, c.status);
        EXPECT_EQ(static_cast<std::int32_t>(reply->resultCode), c.code);
        EXPECT_EQ(reply->errorMessage, c.message);
        EXPECT_EQ(reply->payload.has_value(), c.payload.has_value());
        if (c.payload && reply->payload) {
            EXPECT_EQ(reply->payload->value, *c.payload);
        }
    }
}

TEST_F(ApiClientFixture, NetworkFailuresAndTimeoutsAreNetworkErrors) {
    server.Route("GET", ApiPath("Tests/GetModel"), LoopbackReply::Close());
    std::optional<HttpResponse<Model>> dropped;
    runner.Start(api.GetModel(1, 2, [&](HttpResponse<Model> r) { dropped = std::move(r); }));
    ASSERT_TRUE(Await([&] { return dropped.has_value(); }));
    EXPECT_TRUE(dropped->isNetworkError);
    EXPECT_FALSE(dropped->isProtocolError);
    EXPECT_EQ(dropped->httpStatusCode, 0);
    EXPECT_EQ(dropped->resultCode, ApiResultCode::Error);
    ASSERT_TRUE(dropped->errorMessage.has_value());
    EXPECT_FALSE(dropped->errorMessage->empty());

    hook.timeout = 1;
    server.Route("GET", ApiPath("Tests/GetModel"), LoopbackReply::Envelope(0, "").WithDelay(1500ms));
    std::optional<HttpResponse<Model>> late;
    runner.Start(api.GetModel(1, 2, [&](HttpResponse<Model> r) { late = std::move(r); }));
    ASSERT_TRUE(Await([&] { return late.has_value(); }));
    EXPECT_TRUE(late->isNetworkError);
    EXPECT_FALSE(late->isSucceeded);

    LoopbackServer gone;
    settings.hostAddress = gone.BaseUrl();
    gone.Stop();  // nothing listens there any more
    std::optional<HttpResponse<Model>> refused;
    runner.Start(api.GetModel(1, 2, [&](HttpResponse<Model> r) { refused = std::move(r); }));
    ASSERT_TRUE(Await([&] { return refused.has_value(); }));
    EXPECT_TRUE(refused->isNetworkError);
}

TEST_F(ApiClientFixture, QueryPairsReachTheServerAsBuilt) {
    server.Route("GET", ApiPath("Tests/GetPairs"), LoopbackReply::Envelope(0, ""));
    struct Case {
        const char* name;
        std::vector<std::string> keyValues;
        const char* target;
    };
    const Case cases[] = {
        {"no pairs: no question mark", {}, "/api/v2/Tests/GetPairs"},
        {"empty key and value", {"", ""}, "/api/v2/Tests/GetPairs?="},
        {"empty value", {"CategoryId", ""}, "/api/v2/Tests/GetPairs?CategoryId="},
        {"separators inside a value", {"name", "a&b=c#d"}, "/api/v2/Tests/GetPairs?name=a%26b%3Dc%23d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        bool done = false;
        runner.Start(api.GetPairs(c.keyValues, [&](HttpResponse<>) { done = true; }));
        ASSERT_TRUE(Await([&] { return done; }));
        ASSERT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(server.LastRequest()->target, c.target);
    }

    // The texts the task was made from are gone before it first advances.
    server.ClearRequests();
    bool done = false;
    std::optional<Routine> built;
    {
        std::string area = "Tests";
        built.emplace(api.GetBuilt(area, std::string(20, 'v'), [&](HttpResponse<>) { done = true; }));
        area.assign(40, 'x');
    }
    runner.Start(std::move(*built));
    ASSERT_TRUE(Await([&] { return done; }));
    EXPECT_EQ(server.LastRequest()->target,
              "/api/v2/Tests/GetPairs?a=" + std::string(20, 'v') + "&b=" + std::string(20, 'v') + "%26&c=&d=4");
}

TEST_F(ApiClientFixture, BodiesAreTheModelOrExactlyOneSpace) {
    server.Route("POST", ApiPath("Tests/Touch"), LoopbackReply::Envelope(0, ""));
    server.Route("POST", ApiPath("Tests/Send"), LoopbackReply::Envelope(0, ""));
    bool touched = false, sent = false;
    runner.Start(api.Touch([&](HttpResponse<>) { touched = true; }));
    ASSERT_TRUE(Await([&] { return touched; }));
    auto touch = server.LastRequest();
    EXPECT_EQ(touch->body, " ");
    EXPECT_EQ(touch->Header("Content-type"), std::string("application/json; charset=UTF-8"));

    runner.Start(api.Send(Input{12, std::nullopt}, [&](HttpResponse<>) { sent = true; }));
    ASSERT_TRUE(Await([&] { return sent; }));
    EXPECT_EQ(server.LastRequest()->body, R"({"gameId":12})");  // null members left out
}

TEST_F(ApiClientFixture, ListRepliesAndArgumentChecksAtTheFirstAdvance) {
    server.Route("GET", ApiPath("Tests/GetList"), LoopbackReply::Envelope(0, "", R"([{"value":1},{"VALUE":2}])"));
    std::optional<HttpResponse<std::vector<Model>>> list;
    runner.Start(api.GetList([&](auto r) { list = std::move(r); }));
    ASSERT_TRUE(Await([&] { return list.has_value(); }));
    ASSERT_TRUE(list->payload.has_value());
    ASSERT_EQ(list->payload->size(), 2u);
    EXPECT_EQ((*list->payload)[1].value, 2);

    // The check runs when the task is first advanced; nothing is sent.
    server.ClearRequests();
    Routine checked = api.Checked(Input{-1, std::nullopt}, [](HttpResponse<>) { ADD_FAILURE() << "no callback"; });
    bool threw = false;
    runner.Start([](Routine inner, bool& flag) -> Routine {
        try {
            co_await std::move(inner);
        } catch (const std::invalid_argument&) {
            flag = true;
        }
    }(std::move(checked), threw));
    EXPECT_TRUE(threw);
    RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// Replies past kBackgroundDecodeBytes are read on a thread of their own: the task
// answers with the same model, the same failure for a body that cannot be read, and
// a task that goes away meanwhile answers nothing. Frames wait for the reading, as a
// fenced screen test's do, so the test sees one timeline.
TEST_F(ApiClientFixture, ALargeReplyIsReadOffTheFrameIntoTheSameModelOrFailure) {
    const auto settle = runtime().AddFrameHook(Palquin::Platform::Engine::FramePhase::Input, [] {
        while (Palquin::Platform::Engine::BackgroundJob::running() > 0) std::this_thread::yield();
    });
    std::string items;
    const std::string name(100, 'n');
    std::size_t count = 0;
    while (items.size() < kBackgroundDecodeBytes + 4096) {
        if (!items.empty()) items += ',';
        items += R"({"value":)" + std::to_string(count++) + R"(,"name":")" + name + R"("})";
    }
    struct Case {
        const char* name;
        std::string model;  // the envelope's model, as the server writes it
        bool read;
    };
    const Case cases[] = {
        {"a list of a megabyte and more", "[" + items + "]", true},
        {"a broken list as long", "[" + items + ",{", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Tests/GetList"), LoopbackReply::Envelope(0, "", c.model));
        std::optional<HttpResponse<std::vector<Model>>> list;
        runner.Start(api.GetList([&](auto r) { list = std::move(r); }));
        ASSERT_TRUE(Await([&] { return list.has_value(); }));
        if (!c.read) {
            EXPECT_FALSE(list->isSucceeded);
            EXPECT_EQ(list->errorMessage, std::string(Messages::BodyNotParsed));
            continue;
        }
        ASSERT_TRUE(list->isSucceeded);
        ASSERT_TRUE(list->payload.has_value());
        ASSERT_EQ(list->payload->size(), count);
        EXPECT_EQ(list->payload->back().value, static_cast<std::int64_t>(count - 1));
        EXPECT_EQ(list->payload->back().name, name);
    }

    // A model with a long array has the reply's structure scanned while the body comes
    // in: the same model, and the same failure for a body that cannot be read.
    const Case listings[] = {
        {"a long listing", R"({"title":"t","items":[)" + items + "]}", true},
        {"a long listing cut short", R"({"title":"t","items":[)" + items + ",{", false},
    };
    for (const auto& c : listings) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Tests/GetListing"), LoopbackReply::Envelope(0, "", c.model));
        std::optional<HttpResponse<Listing>> listing;
        runner.Start(api.GetListing([&](auto r) { listing = std::move(r); }));
        ASSERT_TRUE(Await([&] { return listing.has_value(); }));
        if (!c.read) {
            EXPECT_FALSE(listing->isSucceeded);
            EXPECT_EQ(listing->errorMessage, std::string(Messages::BodyNotParsed));
            continue;
        }
        ASSERT_TRUE(listing->isSucceeded);
        ASSERT_TRUE(listing->payload && listing->payload->items);
        EXPECT_EQ(listing->payload->title, "t");
        ASSERT_EQ(listing->payload->items->size(), count);
        EXPECT_EQ(listing->payload->items->back().value, static_cast<std::int64_t>(count - 1));
    }

    // Destroyed while its reply is being read: no answer, and the reading ends unharmed;
    // the same for a listing, whose scan ran while its body came in.
    server.Route("GET", ApiPath("Tests/GetList"), LoopbackReply::Envelope(0, "", "[" + items + "]"));
    server.Route("GET", ApiPath("Tests/GetListing"), LoopbackReply::Envelope(0, "", R"({"items":[)" + items + "]}"));
    const std::function<Routine(std::function<void()>)> starts[] = {
        [&](std::function<void()> done) { return api.GetList([done](auto) { done(); }); },
        [&](std::function<void()> done) { return api.GetListing([done](auto) { done(); }); },
    };
    for (const auto& start : starts) {
        bool answered = false;
        const auto before = server.RequestCount();
        Palquin::Platform::Engine::RoutineRunner own;
        own.Start(start([&] { answered = true; }));
        ASSERT_TRUE(Await([&] { return server.RequestCount() > before && client.activeTransfers() == 0; }));
        own.StopAll();
        RunFrames(3);
        EXPECT_FALSE(answered);
        EXPECT_EQ(Palquin::Platform::Engine::BackgroundJob::running(), 0u);
    }
}

TEST_F(ApiClientFixture, AReplayedRequestSurvivesNetworkErrorsAnd503AndIsReplayedAfterARestart) {
    server.RouteSequence("POST", ApiPath("Tests/Send"),
                         {LoopbackReply::Close(), LoopbackReply::Status(503), LoopbackReply::Envelope(0, "")});
    std::vector<HttpResponse<>> replies;
    runner.Start(api.Send(Input{3, "hi"}, [&](HttpResponse<> r) { replies.push_back(std::move(r)); }));
    ASSERT_TRUE(Await([&] { return replies.size() == 1; }));
    EXPECT_TRUE(replies[0].isNetworkError);
    ASSERT_NE(slot->pendingRequest(), nullptr);
    ASSERT_EQ(rows.rows.size(), 1u);
    const std::string id = *slot->pendingRequest()->id;
    auto first = server.LastRequest();
    EXPECT_EQ(first->Header("RequestId"), id);
    EXPECT_EQ(first->Header("IsRetry"), std::string("false"));

    // The app restarts; the start-up replays what it finds.
    Restart();
    ASSERT_NE(slot->pendingRequest(), nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "503: still held" : "200: emptied");
        RequestPtr replay = slot->Restore();
        ASSERT_NE(replay, nullptr);
        bool done = false;
        runner.Start([](RequestPtr r, bool& flag) -> Routine {
            co_await r->Send();
            flag = true;
        }(replay, done));
        ASSERT_TRUE(Await([&] { return done; }));
        auto seen = server.LastRequest();
        EXPECT_EQ(seen->Header("RequestId"), id);
        EXPECT_EQ(seen->Header("IsRetry"), std::string("true"));
        EXPECT_EQ(seen->body, first->body);
        EXPECT_EQ(seen->target, first->target);
        bool emptied = slot->DeleteIfRequestSucceeded(*replay);
        EXPECT_EQ(emptied, attempt == 1);
    }
    EXPECT_EQ(slot->pendingRequest(), nullptr);
    EXPECT_TRUE(rows.rows.empty());
}

TEST_F(ApiClientFixture, AReplayedRequestIsDroppedAfterAnyOtherReply) {
    struct Case {
        const char* name;
        LoopbackReply reply;
    };
    const Case cases[] = {
        {"200 Ok", LoopbackReply::Envelope(0, "")},
        {"200 with an error code", LoopbackReply::Envelope(13, "no")},
        {"400", LoopbackReply::Envelope(2, "gone", "null", 400)},
        {"500", LoopbackReply::Status(500)},
        {"unreadable body", LoopbackReply::Json("<html>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Tests/GetReplayed"), c.reply);
        std::optional<HttpResponse<Model>> reply;
        bool heldWhenCalledBack = true;
        runner.Start(api.GetReplayed(9, [&](HttpResponse<Model> r) {
            heldWhenCalledBack = slot->pendingRequest() != nullptr;  // settled before the callback
            reply = std::move(r);
        }));
        ASSERT_TRUE(Await([&] { return reply.has_value(); }));
        EXPECT_FALSE(heldWhenCalledBack);
        EXPECT_TRUE(rows.rows.empty());
        EXPECT_EQ(server.LastRequest()->Header("IsRetry"), std::string("false"));
    }
}

// A replayed operation that finds an earlier failed request held replays it first,
// once, under its own identifier; then its own request goes with a new one. When
// the held one fails again, the operation answers that failure and sends nothing.
TEST_F(ApiClientFixture, AReplayedOperationReplaysAHeldFailedRequestFirst) {
    struct Case {
        const char* name;
        LoopbackReply heldReplay;  // what the held request's replay gets
        bool restartFirst;         // the held request was found at start
        bool settled;
        int status;  // the new operation's answer
    };
    const Case cases[] = {
        {"replay answered: the new one goes", LoopbackReply::Envelope(0, ""), false, true, 200},
        {"found at start, replay answered", LoopbackReply::Envelope(0, ""), true, true, 200},
        {"replay 503 again: the new one answers it", LoopbackReply::Status(503), false, false, 503},
        {"replay dropped: the new one answers a network error", LoopbackReply::Close(), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slot->ClearCache();
        // The connection ends with this reply: the HTTP library sends a request once
        // more by itself when a reused connection dies under it, and the count below
        // is the client's own.
        server.Route("POST", ApiPath("Tests/Send"), LoopbackReply::Status(503).WithHeader("Connection", "close"));
        std::optional<HttpResponse<>> first;
        runner.Start(api.Send(Input{1, std::nullopt}, [&](HttpResponse<> r) { first = std::move(r); }));
        ASSERT_TRUE(Await([&] { return first.has_value(); }));
        ASSERT_NE(slot->pendingRequest(), nullptr);
        const std::string held = *slot->pendingRequest()->id;
        if (c.restartFirst) Restart();
        server.ClearRequests();
        server.Route("POST", ApiPath("Tests/Send"), LoopbackReply(c.heldReplay));
        server.Route("GET", ApiPath("Tests/GetReplayed"), LoopbackReply::Envelope(0, "", R"({"value":2})"));

        int calls = 0;
        std::optional<HttpResponse<Model>> second;
        TestApi client{apiBuilder, urls, json, responseHandler, *slot};
        runner.Start(client.GetReplayed(2, [&](HttpResponse<Model> r) {
            ++calls;
            second = std::move(r);
        }));
        ASSERT_TRUE(Await([&] { return second.has_value(); }));
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        const auto replays = server.RequestsTo(ApiPath("Tests/Send"));
        ASSERT_EQ(replays.size(), 1u) << "the held request is replayed exactly once";
        EXPECT_EQ(replays[0].Header("RequestId").value_or(""), held);
        EXPECT_EQ(replays[0].Header("IsRetry").value_or(""), "true");
        const auto own = server.RequestsTo(ApiPath("Tests/GetReplayed"));
        EXPECT_EQ(second->httpStatusCode, c.status);
        if (c.settled) {
            ASSERT_EQ(own.size(), 1u);
            EXPECT_NE(own[0].Header("RequestId").value_or(held), held);
            EXPECT_EQ(own[0].Header("IsRetry").value_or(""), "false");
            EXPECT_TRUE(second->isSucceeded);
            EXPECT_EQ(slot->pendingRequest(), nullptr);
        } else {
            EXPECT_TRUE(own.empty()) << "nothing of its own is sent while the held one fails";
            EXPECT_FALSE(second->isSucceeded);
            EXPECT_EQ(second->isNetworkError, c.status == 0);
            ASSERT_NE(slot->pendingRequest(), nullptr);
            EXPECT_EQ(*slot->pendingRequest()->id, held);
            EXPECT_FALSE(slot->isHeldRequestInFlight()) << "failed again: the next operation replays it again";
        }
    }
}

// A held request still on its way (an operation started outside the service
// runner) is never sent a second time beside it: the newcomer answers the busy
// failure unsent. A plain operation is not held back by the slot.
TEST_F(ApiClientFixture, AReplayedOperationMeetingAHeldRequestInFlightCallsBackWithoutSending) {
    auto gate = std::make_shared<Palquin::Testing::LoopbackGate>();
    LoopbackReply slow = LoopbackReply::Envelope(0, "");
    slow.gate = gate;
    server.Route("POST", ApiPath("Tests/Send"), std::move(slow));
    std::optional<HttpResponse<>> first;
    runner.Start(api.Send(Input{1, std::nullopt}, [&](HttpResponse<> r) { first = std::move(r); }));
    ASSERT_TRUE(Await([&] { return server.RequestsTo(ApiPath("Tests/Send")).size() == 1; }));
    ASSERT_TRUE(slot->isHeldRequestInFlight());
    const std::string held = *slot->pendingRequest()->id;

    int calls = 0;
    std::optional<HttpResponse<Model>> second;
    runner.Start(api.GetReplayed(2, [&](HttpResponse<Model> r) {
        ++calls;
        second = std::move(r);
    }));
    RunFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(second->isSucceeded);
    EXPECT_TRUE(second->isProtocolError);
    EXPECT_EQ(second->errorMessage, std::string("There's already an unproccessed request."));
    EXPECT_EQ(server.RequestsTo(ApiPath("Tests/GetReplayed")).size(), 0u);
    EXPECT_EQ(server.RequestsTo(ApiPath("Tests/Send")).size(), 1u);
    EXPECT_EQ(*slot->pendingRequest()->id, held);

    server.Route("GET", ApiPath("Tests/GetModel"), LoopbackReply::Envelope(0, "", R"({"value":1})"));
    std::optional<HttpResponse<Model>> plain;
    runner.Start(api.GetModel(1, 1, [&](HttpResponse<Model> r) { plain = std::move(r); }));
    ASSERT_TRUE(Await([&] { return plain.has_value(); }));
    EXPECT_TRUE(plain->isSucceeded);
    gate->Open();
    ASSERT_TRUE(Await([&] { return first.has_value(); }));
    EXPECT_EQ(slot->pendingRequest(), nullptr);
}

// A header the wire cannot carry fails the request as a connection error naming
// the header, and nothing is sent, whether it is the request's own or in a block.
TEST_F(ApiClientFixture, AHeaderTheWireRefusesFailsTheRequestUnsent) {
    server.Route("GET", ApiPath("Tests/GetPairs"), LoopbackReply::Envelope(0, ""));
    struct Case {
        const char* name;
        HeaderList block;
        HeaderList own;
        const char* error;
    };
    const Case cases[] = {
        {"own name with a space", {}, {{"RequestId", "1"}, {"Bad Name", "v"}}, "Header name \"Bad Name\" is not a valid header name"},
        {"own empty name", {{"Authorization", "Bearer a"}}, {{"", "v"}}, "Header name is empty"},
        {"a colon in a block", {{"Authorization", "Bearer a"}, {"X: y", "v"}}, {{"RequestId", "1"}},
         "Header name \"X: y\" is not a valid header name"},
    };
    HttpRequest plain(nullptr, transport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        RequestPtr request = plain.Get(server.BaseUrl() + ApiPath("Tests/GetPairs"), {});
        if (!c.block.empty()) request->SetSharedHeaders(Request::ShareHeaders(c.block));
        for (const auto& [name, value] : c.own) request->SetRequestHeader(name, value);
        auto operation = request->Send();
        ASSERT_TRUE(operation->isDone());
        EXPECT_EQ(request->result(), TransportResult::ConnectionError);
        EXPECT_EQ(request->error(), c.error);
        RunFrames(3);
        EXPECT_EQ(server.RequestCount(), 0u);
    }
}

// The values a request's setters drop line breaks from are not looked at again when
// sent, but a block that was made with a line break in a value is refused, also when
// it lands among the request's own headers with the names the pooled handle just sent.
TEST_F(ApiClientFixture, ABlockWithALineBreakIsRefusedWhereverItsHeadersLand) {
    server.Route("GET", ApiPath("Tests/GetPairs"), LoopbackReply::Envelope(0, ""));
    HttpRequest plain(nullptr, transport);
    const auto send = [&](const std::string& id, SharedHeadersPtr block) {
        server.ClearRequests();
        RequestPtr request = plain.Get(server.BaseUrl() + ApiPath("Tests/GetPairs"), {});
        request->SetCleanRequestHeader("RequestId", id);
        request->SetSharedHeaders(std::move(block));  // copied in after the request's own
        auto operation = request->Send();
        EXPECT_TRUE(Await([&] { return operation->isDone(); }));
        return request;
    };
    RequestPtr first = send("1", Request::ShareHeaders({{"Authorization", "Bearer a\r\n"}}));
    EXPECT_EQ(first->result(), TransportResult::Success);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests().front().Header("Authorization"), "Bearer a");
    EXPECT_EQ(server.Requests().front().Header("RequestId"), "1");

    RequestPtr smuggled =
        send("2", std::make_shared<const SharedHeaders>(HeaderList{{"Authorization", "Bearer b\r\nX-Admin: 1"}}));
    EXPECT_EQ(smuggled->result(), TransportResult::ConnectionError);
    EXPECT_EQ(smuggled->error(), "Header value of \"Authorization\" holds a line break");
    RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);

    RequestPtr again = send("3", Request::ShareHeaders({{"Authorization", "Bearer c"}}));
    EXPECT_EQ(again->result(), TransportResult::Success);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests().front().Header("Authorization"), "Bearer c");
    EXPECT_EQ(server.Requests().front().Header("RequestId"), "3");
}

// The platform client holds a request while its transfer runs and lets it go when
// the transfer ends, whether it finished, or was abandoned by its only task; the
// outcome read from the request is the transfer's.
TEST_F(ApiClientFixture, ARequestLivesAsLongAsItsTransferOrItsHolder) {
    server.Route("GET", ApiPath("Tests/Quick"), LoopbackReply::Envelope(0, "", "7"));
    server.Route("GET", ApiPath("Tests/Slow"), LoopbackReply::Envelope(0, "").WithDelay(300ms));
    HttpRequest plain(nullptr, transport);
    struct Case {
        const char* name;
        const char* path;
        bool abandon;  // the awaiting task goes away while the transfer runs
    };
    const Case cases[] = {{"finished", "Tests/Quick", false}, {"abandoned", "Tests/Slow", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestPtr request = plain.Get(server.BaseUrl() + ApiPath(c.path), {});
        std::weak_ptr<Request> watch = request;
        bool resumed = false;
        std::optional<Palquin::Platform::Engine::RoutineRunner> tasks(std::in_place);
        tasks->Start([](RequestPtr r, bool& resumed) -> Routine {
            auto sent = r->Send();
            co_await sent;
            resumed = true;
        }(request, resumed));
        EXPECT_TRUE(request->isSent());
        if (c.abandon) {
            request.reset();
            EXPECT_FALSE(watch.expired()) << "the transfer holds its request";
            RunFrames(2);
            tasks.reset();  // the only task awaiting the transfer goes away
            RunFrame();
            EXPECT_FALSE(resumed);
            EXPECT_EQ(client.activeTransfers(), 0u);
            EXPECT_TRUE(watch.expired());
            continue;
        }
        ASSERT_TRUE(Await([&] { return resumed; }));
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), TransportResult::Success);
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->downloadText(), Palquin::Testing::EnvelopeJson(0, "", "7"));
        EXPECT_EQ(request->Send(), request->Send()) << "a second send gives the same operation";
        tasks.reset();
        request.reset();
        EXPECT_TRUE(watch.expired());
    }
}

// Pairs kept as given (literals and numbers), built as texts in place, or handed over
// as a vector keep every item, in order, through the moves an operation makes of them
// on the way into its task, and are written out as the query of those texts.
TEST(QueryPairsTest, ItemsSurviveMovesKeptInPlaceAndSpilled) {
    using Limits64 = std::numeric_limits<std::int64_t>;
    enum class Kind : std::int16_t { Low = -3, High = 9 };
    std::string lvalue = "kept";
    struct Case {
        const char* name;
        std::function<QueryPairs()> make;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"none", [] { return QueryPairs(); }, {}},
        {"one pair in place", [] { return QueryPairs("id", QueryText(7)); }, {"id", "7"}},
        {"four in place, a long text among them",
         [&] { return QueryPairs("a", std::string(40, 'x'), "b", lvalue); },
         {"a", std::string(40, 'x'), "b", "kept"}},
        {"six spill", [] { return QueryPairs("a", "1", "b", "2", "c", "3"); }, {"a", "1", "b", "2", "c", "3"}},
        {"a vector", [] { return QueryPairs(std::vector<std::string>{"k", "v"}); }, {"k", "v"}},
        {"numbers kept", [] { return QueryPairs("gameId", std::int64_t{100001}, "index", std::int32_t{-1}); },
         {"gameId", "100001", "index", "-1"}},
        {"the ends of the widths kept",
         [] { return QueryPairs(Limits64::min(), Limits64::max(), std::uint64_t{18446744073709551615u}, 0); },
         {std::to_string(Limits64::min()), std::to_string(Limits64::max()), "18446744073709551615", "0"}},
        {"small widths and enumerations kept",
         [] { return QueryPairs(std::uint8_t{255}, std::int16_t{-300}, Kind::Low, Kind::High); },
         {"255", "-300", "-3", "9"}},
        {"a literal that needs escaping, kept", [] { return QueryPairs("a b", "c&d"); }, {"a b", "c&d"}},
        {"literals at the kept room and past it",
         [] { return QueryPairs("abcdefghijklmnopqrstuv", 1, "abcdefghijklmnopqrstuvw", 2); },
         {"abcdefghijklmnopqrstuv", "1", "abcdefghijklmnopqrstuvw", "2"}},
        {"numbers among texts", [&] { return QueryPairs("n", 5, "s", lvalue); }, {"n", "5", "s", "kept"}},
        {"numbers among many", [] { return QueryPairs("a", 1, "b", 2u, "c", Kind::High); },
         {"a", "1", "b", "2", "c", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryPairs first = c.make();
        QueryPairs second(std::move(first));
        QueryPairs third(std::move(second));
        const std::string base = "https://h/api/v2/A/B";
        EXPECT_EQ(third.AppendTo(base), AppendQuery(base, c.expected));
        EXPECT_EQ(third.AppendTo(base), AppendQuery(base, c.expected)) << "written out again, the same";
    }
    EXPECT_EQ(lvalue, "kept");  // an lvalue text is copied, not moved from
}

// A task writes its URL only when it first runs, after the call that made its
// pairs returned: characters given as an array are copied when the pairs are made,
// never read from the caller's array later.
TEST(QueryPairsTest, ACharacterArrayIsCopiedWhenThePairsAreMade) {
    char key[8] = "page";
    char wide[32] = {};
    std::memset(wide, 'w', 30);
    QueryPairs kept(key, 3);
    QueryPairs held(key, 3, wide, 4);
    QueryPairs keptMoved(std::move(kept));
    QueryPairs heldMoved(std::move(held));
    std::strcpy(key, "gone");
    std::memset(wide, 'x', 30);
    EXPECT_EQ(keptMoved.AppendTo("u"), AppendQuery("u", std::vector<std::string>{"page", "3"}));
    EXPECT_EQ(heldMoved.AppendTo("u"),
              AppendQuery("u", std::vector<std::string>{"page", "3", std::string(30, 'w'), "4"}));
}

// An odd count is refused when the URL is built, however the pairs are held.
TEST(QueryPairsTest, AnOddCountThrowsWhenWrittenOut) {
    struct Case {
        const char* name;
        std::function<QueryPairs()> make;
    };
    const Case cases[] = {
        {"kept", [] { return QueryPairs("gameId", 1, "index"); }},
        {"texts in place", [] { return QueryPairs("a", std::string("b"), "c"); }},
        {"spilled", [] { return QueryPairs("a", "1", "b", "2", "c"); }},
        {"a vector", [] { return QueryPairs(std::vector<std::string>{"k"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryPairs pairs = c.make();  // made without complaint
        try {
            (void)pairs.AppendTo("u");
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "keyValues has to be even");
        }
    }
}

// Numbers go out in plain decimal, as std::to_string writes them, at both ends of
// every width.
TEST(QueryPairsTest, NumbersAreSentInDecimal) {
    using Limits64 = std::numeric_limits<std::int64_t>;
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {QueryText(0), "0"},
        {QueryText(7), "7"},
        {QueryText(-1), "-1"},
        {QueryText(100001), "100001"},
        {QueryText(std::int32_t{-2147483647 - 1}), "-2147483648"},
        {QueryText(Limits64::min()), std::to_string(Limits64::min())},
        {QueryText(Limits64::max()), std::to_string(Limits64::max())},
        {QueryText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {QueryText(std::uint8_t{255}), "255"},
        {QueryText(std::int16_t{-300}), "-300"},
        {QueryText(std::optional<std::int64_t>{}), ""},
        {QueryText(std::optional<std::int64_t>{-42}), "-42"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}
