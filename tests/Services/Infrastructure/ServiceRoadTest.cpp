/*
 * Sends calls of a small sample service to a loopback server and checks what goes out, what comes
 * back and in which order the stages run. The service gives RemoteCall a start function, a map and
 * an update step; the API client sends the request, and the reply passes the map, the cache update
 * and the response preprocessor before it reaches the callback. The request hook and the response
 * preprocessor share one token service, so a token cleared by one reply is gone from the next
 * request. Run starts a call and waits for its answer, while the offline and ordering tests start
 * theirs directly, because those answers must come during the start itself.
 */
#include "Core/Json/JsonService.h"
#include "Platform/Engine/Application.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "Services/Infrastructure/UserTokenService.h"
#include "WebApi/ApiClient.h"
#include "WebApi/Infrastructure/HttpRequest.h"

#include "WebApi/Infrastructure/WireFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Palquin::Services::Infrastructure;
using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using Palquin::Domain::OAuthTokens;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::MemoryPendingRows;

namespace ServiceRoadModels {
// The title is optional here and plain text in the service model, so the map between the two has
// to choose a value for an absent title.
struct ItemApiModel {
    std::int32_t id = 0;
    std::optional<std::string> title;
};
// Boost.Describe needs this in the struct's own namespace. A field added to the struct but not to
// this list stays unknown to code that walks the described members.
BOOST_DESCRIBE_STRUCT(ItemApiModel, (), (id, title))
}  // namespace ServiceRoadModels
using ServiceRoadModels::ItemApiModel;

namespace {

struct ItemServiceModel {
    std::int32_t id = 0;
    std::string title;
};

// Private inheritance keeps the generic request calls of ApiClient out of reach, so a service can
// send just the requests named here. The constructor takes the JSON service before the response
// handler, but the base wants the handler first and the other two as pointers.
class ItemApi : private ApiClient {
public:
    ItemApi(IHttpRequest& r, IUrlService& u, const Palquin::Core::Json::IJsonService& j, IHttpResponseHandler& h,
            IPendingRequestService& p)
        : ApiClient(r, u, h, &j, &p) {}
    // The id travels in the query, so id 4 asks for "Items/GetItem?id=4". As a call that is not
    // replayed it carries no RequestId header.
    Routine GetItem(std::int32_t id, ApiCallback<ItemApiModel> callback) {
        return Get<ItemApiModel>("Items/GetItem", {"id", QueryText(id)}, Replayed::No, std::move(callback));
    }
    // A replayed call goes out with a RequestId header, and with nothing to post its body is a
    // single blank.
    Routine Buy(ApiCallback<> callback) { return PostNone("Items/Buy", Replayed::Yes, std::move(callback)); }
};

// A service written the way the real ones are.
class ItemService {
public:
    // Keeps references to all three arguments, so they must outlive the service.
    ItemService(ItemApi& api, InternetReachabilityChecker& reachability, IServiceResponseHandler& handler)
        : api_(api), reachability_(reachability), handler_(handler) {}

    // The four functions given to RemoteCall are the start of the API call, the map, the update
    // and the caller's callback. The first and third capture this, so the service must live until
    // the routine has ended.
    Routine GetItem(std::int32_t id, ServiceCallback<std::optional<ItemServiceModel>> callback) {
        return RemoteCall<std::optional<ItemServiceModel>, ItemApiModel>(
            reachability_, handler_, [this, id](ApiCallback<ItemApiModel> done) { return api_.GetItem(id, std::move(done)); },
            [](const ItemApiModel& m) { return std::optional(ItemServiceModel{m.id, m.title.value_or("")}); },
            [this](const HttpResponse<ItemApiModel>& reply, const std::optional<ItemServiceModel>& out) {
                // Both checks are needed. Result code 16 with a payload gives an output without
                // success, and code 0 without a payload gives success without an output, where
                // reading *out would be undefined.
                if (reply.isSucceeded && out) cached = *out;
            },
            std::move(callback));
    }
    // The reply has no payload, so this form takes neither a map nor an update step.
    Routine Buy(ServiceCallback<> callback) {
        return RemoteCallPlain(reachability_, handler_, [this](ApiCallback<> done) { return api_.Buy(std::move(done)); },
                               std::move(callback));
    }

    std::optional<ItemServiceModel> cached;

private:
    ItemApi& api_;
    InternetReachabilityChecker& reachability_;
    IServiceResponseHandler& handler_;
};

// Token rows in memory for a single record: each insert gives the same id, and an update writes to
// the first row whatever id it is given.
class MemoryTokenRows : public ITokenRecordStore {
public:
    std::vector<OAuthTokens> rows;
    Palquin::Core::Persistent::StoreData::StoreResult<std::vector<OAuthTokens>> GetAll() override { return {rows, {}}; }
    // The id is set on the caller's own object before the copy is stored, so the caller's record
    // and the row agree on it.
    Palquin::Core::Persistent::StoreData::StoreStatus Insert(OAuthTokens& e) override {
        e.entityId = "t";
        rows.push_back(e);
        return {};
    }
    // With no row stored, at(0) throws instead of writing outside the vector.
    Palquin::Core::Persistent::StoreData::StoreStatus Update(const OAuthTokens& e) override {
        rows.at(0) = e;
        return {};
    }
};

// Builds the whole chain by hand. Members are constructed in the order they are declared and many
// take earlier ones by name, so moving a line up can hand an unconstructed object to a
// constructor.
class ServiceRoad : public Palquin::Testing::WireFixture {
protected:
    MemoryTokenRows tokenRows;
    // The empty legacy reader means no older tokens are taken over; SetUp supplies the ones the
    // tests expect.
    UserTokenService tokens = UserTokenService::WithLegacyReader(tokenRows, {});
    // The two device texts come back in the User-Agent header, joined by a semicolon and a blank.
    RequestPreprocessorService hook = RequestPreprocessorService::WithDevice(tokens, settings, {false, "Pixel 7", "Android OS 14 / API-34"});
    HttpRequest apiBuilder{&hook, transport};
    // The pending request slot gets a builder of its own, with the same hook and transport as the
    // one for direct calls, so both kinds of request carry the same headers.
    HttpRequest slotBuilder{&hook, transport};
    MemoryPendingRows pendingRows;
    PendingRequestService slot{slotBuilder, pendingRows, responseHandler};
    Palquin::Core::Json::JsonService json;
    ItemApi api{apiBuilder, urls, json, responseHandler, slot};
    // Must take the same token service as the hook; with another one, a 401 would clear a token
    // that no request uses.
    ResponsePreprocessorService responses{tokens};
    ServiceResponseHandler serviceResponses{responses};
    InternetReachabilityChecker reachability;
    ItemService service{api, reachability, serviceResponses};

    void SetUp() override { tokens.Set("tok-1", "ref-1", ServerTime::now(), 3600); }

    // Passes start a callback that copies the response into out, then waits for it. T has to be
    // named by the caller because it can't be deduced. If no answer comes, the expectation fails
    // and the result is empty, so check it before reading it.
    template <typename T>
    std::optional<T> Run(auto&& start) {
        std::optional<T> out;
        runner.Start(start([&](const T& r) { out = r; }));
        EXPECT_TRUE(Await([&] { return out.has_value(); }));
        return out;
    }
};

using ItemResponse = ServiceResponse<std::optional<ItemServiceModel>>;

}  // namespace

TEST_F(ServiceRoad, GetAndPostCarryTheTokenTheContentTypeAndTheDevice) {
    server.Route("GET", ApiPath("Items/GetItem"), LoopbackReply::Envelope(0, "", R"({"id":4,"title":"t"})"));
    server.Route("POST", ApiPath("Items/Buy"), LoopbackReply::Envelope(0, ""));
    auto got = Run<ItemResponse>([&](auto cb) { return service.GetItem(4, cb); });
    auto bought = Run<ServiceResponse<>>([&](auto cb) { return service.Buy(cb); });
    ASSERT_TRUE(got && bought);
    EXPECT_TRUE(got->isSucceeded);
    EXPECT_TRUE(bought->isSucceeded);

    // Run waits for the first answer before the second call starts, so index 0 is the GET and
    // index 1 the POST.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        SCOPED_TRACE(r.method);
        EXPECT_EQ(r.Header("Authorization"), std::string("Bearer tok-1"));
        EXPECT_EQ(r.Header("Content-type"), std::string("application/json; charset=UTF-8"));
        EXPECT_EQ(r.Header("User-Agent"), std::string("Pixel 7; Android OS 14 / API-34"));
    }
    EXPECT_EQ(requests[0].target, "/api/v2/Items/GetItem?id=4");
    EXPECT_EQ(requests[1].body, " ");
    EXPECT_TRUE(requests[1].HasHeader("RequestId"));
    EXPECT_FALSE(requests[0].HasHeader("RequestId"));
}

// Sends one reply per case through the whole chain and checks which of three signals it raises,
// whether the response is marked as handled and what is left of the tokens.
TEST_F(ServiceRoad, TheCentralPreprocessorHandlesTokenGeneralAndGroupAnswers) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool handled, tokenCleared;
        int invalidated, general, notInGroup;
    };
    // The first case shows the precedence: code 1 alone raises the general error, but with status
    // 401 it clears the token and leaves the general count at 0. Code 14 and a closed connection
    // raise nothing and stay unhandled.
    const Case cases[] = {
        {"401 with a general error code", LoopbackReply::Envelope(1, "m", "null", 401), true, true, 1, 0, 0},
        {"401 without body", LoopbackReply::Status(401), true, true, 1, 0, 0},
        {"200 with the invalid-token code", LoopbackReply::Envelope(5, "m"), true, true, 1, 0, 0},
        {"general error", LoopbackReply::Envelope(1, "server down for a while"), true, false, 0, 1, 0},
        {"not in a group", LoopbackReply::Envelope(17, "m"), true, false, 0, 0, 1},
        {"another code", LoopbackReply::Envelope(14, "full"), false, false, 0, 0, 0},
        {"network error", LoopbackReply::Close(), false, false, 0, 0, 0},
        {"success", LoopbackReply::Envelope(0, "", R"({"id":1})"), false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have cleared the token, so each pass starts with a fresh one.
        tokens.Set("tok-1", "ref-1", ServerTime::now(), 3600);
        int invalidated = 0, notInGroup = 0;
        std::vector<std::optional<std::string>> general;
        // Assigning replaces the handlers of the previous pass, which refer to counters that no
        // longer exist.
        responses.onInvalidateAccessToken = [&] { ++invalidated; };
        responses.onGeneralError = [&](const std::optional<std::string>& m) { general.push_back(m); };
        auto sub = responses.onYouAreNotInGroup.Subscribe([&] { ++notInGroup; });

        server.Route("GET", ApiPath("Items/GetItem"), c.reply);
        auto r = Run<ItemResponse>([&](auto cb) { return service.GetItem(1, cb); });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->isHandled, c.handled);
        EXPECT_EQ(!tokens.accessToken().has_value(), c.tokenCleared);
        // Clearing the access token must leave the refresh token, in all cases.
        EXPECT_EQ(tokens.tokens()->refreshToken, std::string("ref-1"));
        EXPECT_EQ(invalidated, c.invalidated);
        EXPECT_EQ(static_cast<int>(general.size()), c.general);
        // The guard keeps general[0] from being read on an empty vector.
        if (c.general) {
            EXPECT_EQ(general[0], std::string("server down for a while"));
        }
        EXPECT_EQ(notInGroup, c.notInGroup);
        if (c.tokenCleared) {
            EXPECT_FALSE(tokenRows.rows.at(0).accessToken.has_value()) << "the cleared token is stored";
        }
    }
    // After a cleared token the next request carries "Bearer " alone.
    tokens.InvalidateAccessToken();
    server.Route("GET", ApiPath("Items/GetItem"), LoopbackReply::Envelope(0, ""));
    Run<ItemResponse>([&](auto cb) { return service.GetItem(1, cb); });
    // HTTP drops a value's trailing blanks, so the server reads "Bearer" alone.
    EXPECT_EQ(server.LastRequest()->Header("Authorization"), std::string("Bearer"));
}

TEST_F(ServiceRoad, APayloadIsMappedWhateverTheFlagsButOnlySuccessUpdatesTheCache) {
    // Code 16 is a failure, yet the reply has a payload: the output must be filled while the cache
    // stays empty.
    server.Route("GET", ApiPath("Items/GetItem"), LoopbackReply::Envelope(16, "score", R"({"id":9,"title":"x"})"));
    auto failed = Run<ItemResponse>([&](auto cb) { return service.GetItem(9, cb); });
    ASSERT_TRUE(failed && failed->output);
    EXPECT_FALSE(failed->isSucceeded);
    EXPECT_TRUE(failed->isServiceError);
    EXPECT_EQ(failed->output->id, 9);
    EXPECT_FALSE(service.cached.has_value());
    EXPECT_TRUE(engine.Logs().size() >= 1);  // the warning line of a failed reply

    // An empty body has nothing to map, so the output is absent instead of a model with default
    // values.
    server.Route("GET", ApiPath("Items/GetItem"), LoopbackReply::Json(""));
    auto empty = Run<ItemResponse>([&](auto cb) { return service.GetItem(9, cb); });
    EXPECT_FALSE(empty->output.has_value());

    server.Route("GET", ApiPath("Items/GetItem"), LoopbackReply::Envelope(0, "", R"({"id":3,"title":"ok"})"));
    auto ok = Run<ItemResponse>([&](auto cb) { return service.GetItem(3, cb); });
    ASSERT_TRUE(service.cached.has_value());
    EXPECT_EQ(service.cached->title, "ok");
}

TEST_F(ServiceRoad, AnUnreachableDeviceAnswersAtOnceAndSendsNothing) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Emptied here so that the check for no log lines below covers just the offline calls.
    engine.logs.clear();
    int calls = 0;
    std::optional<ItemResponse> answer;
    // Started without Run, because waiting would hide an answer that came some frames late.
    runner.Start(service.GetItem(1, [&](const ItemResponse& r) {
        ++calls;
        answer = r;
    }));
    EXPECT_EQ(calls, 1);  // during the first advance, no frame needed
    EXPECT_TRUE(answer->isInternetNotReachable);
    EXPECT_TRUE(answer->isNetworkError);
    EXPECT_FALSE(answer->isSucceeded);
    EXPECT_FALSE(answer->isHandled);
    EXPECT_EQ(answer->httpStatusCode, 0);
    // The result code stays Ok although the call failed, so it can't be used alone to tell
    // success.
    EXPECT_EQ(answer->resultCode, ApiResultCode::Ok);
    // Gives a request that was wrongly queued the time to reach the server before the count is
    // read.
    RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(slot.pendingRequest(), nullptr);  // a replayed call stores nothing either
    bool bought = false;
    runner.Start(service.Buy([&](const ServiceResponse<>& r) { bought = r.isInternetNotReachable; }));
    EXPECT_TRUE(bought);
    EXPECT_EQ(slot.pendingRequest(), nullptr);
    EXPECT_TRUE(engine.Logs().empty());

    // Carrier data must count as reachable just like a local network, and the same service has to
    // work again without being rebuilt.
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    server.Route("GET", ApiPath("Items/GetItem"), LoopbackReply::Envelope(0, ""));
    auto reachable = Run<ItemResponse>([&](auto cb) { return service.GetItem(1, cb); });
    EXPECT_TRUE(reachable->isSucceeded);
}

namespace {
// An API task that hands over the same reply twice, then ends.
Routine AnswersTwice(HttpResponse<ItemApiModel> reply, ApiCallback<ItemApiModel> done) {
    // The reply is a by-value parameter, so it lives in the coroutine's frame and both calls pass
    // the same object.
    done(reply);
    done(reply);
    // This makes the function a coroutine; nothing is awaited, so it ends in the step that starts
    // it.
    co_return;
}
}  // namespace

// The map, the cache update and the central preprocessor each hear a reply once,
// all before the service's callback, which is called once, even when a faulty API
// task calls back twice.
TEST_F(ServiceRoad, AReplyIsMappedUpdatedAndPreprocessedOnceBeforeTheCallback) {
    // Has an error code and a payload at once, so that the map, the update and the preprocessor
    // all have something to do in a single call.
    HttpResponse<ItemApiModel> reply;
    reply.httpStatusCode = 200;
    reply.isApiError = true;
    reply.resultCode = ApiResultCode::GeneralError;  // the preprocessor reacts to it
    reply.payload = ItemApiModel{4, "four"};
    std::vector<std::string> order;
    responses.onGeneralError = [&](const std::optional<std::string>&) { order.push_back("preprocess"); };
    std::optional<ItemResponse> answer;
    runner.Start(RemoteCall<std::optional<ItemServiceModel>, ItemApiModel>(
        reachability, serviceResponses, [&](ApiCallback<ItemApiModel> done) { return AnswersTwice(reply, std::move(done)); },
        [&](const ItemApiModel& m) {
            order.push_back("map");
            return std::optional(ItemServiceModel{m.id, m.title.value_or("")});
        },
        [&](const HttpResponse<ItemApiModel>& r, const std::optional<ItemServiceModel>& out) {
            order.push_back("update");
            EXPECT_EQ(r.payload->id, 4);
            EXPECT_EQ(out->title, "four");
        },
        [&](const ItemResponse& r) {
            order.push_back("callback");
            answer = r;
        }));
    // Comparing the whole list checks order and count together: a second pass through a stage
    // would add a fifth entry. No frame has run since Start, so all four stages must have happened
    // inside it.
    EXPECT_EQ(order, (std::vector<std::string>{"map", "update", "preprocess", "callback"}));
    ASSERT_TRUE(answer && answer->output);
    EXPECT_TRUE(answer->isHandled);
    EXPECT_EQ(answer->output->id, 4);
    EXPECT_EQ(answer->output->title, "four");
}
