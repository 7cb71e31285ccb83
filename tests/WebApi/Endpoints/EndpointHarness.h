#pragma once

// One harness for every operation of every server area: each row of the table
// says what the operation must put on the wire (method, path, query pairs in
// order, body, whether it is kept for replay) and which model its reply is
// read into; the runner sends it to the loopback server and compares.
//
//   {"GameApi.GetGame", Get, "TurnBasedGames/GetGame", Query("gameId=42"), NoBody, NotReplayed,
//    R"({"id":42})", [](Clients& c, Sink& s) { return c.game.GetGame(42, s.Typed<GameApiOutput>()); }}
//
// The reply column is the envelope's model; after the call every member it
// names must read back from the payload with the same value, which shows the
// operation was classified into the model the contract names.

#include "WebApi/AccountApi.h"
#include "WebApi/ClientApi.h"
#include "WebApi/ContentApi.h"
#include "WebApi/DailyRewardsApi.h"
#include "WebApi/GameApi.h"
#include "WebApi/GameEventsApi.h"
#include "WebApi/GroupApi.h"
#include "WebApi/GroupGameApi.h"
#include "WebApi/InboxApi.h"
#include "WebApi/LeagueApi.h"
#include "WebApi/LevelApi.h"
#include "WebApi/LocationsApi.h"
#include "WebApi/PingApi.h"
#include "WebApi/RealtimeInformativeGameApi.h"
#include "WebApi/RecordGameApi.h"
#include "WebApi/ShopApi.h"
#include "WebApi/StartupApi.h"
#include "WebApi/SupportApi.h"
#include "WebApi/UsersApi.h"
#include "WebApi/VideoApi.h"

#include "Core/Json/JsonService.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/WireFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::WebApi::Testing {

enum class Method { Get, Post };
inline constexpr Method Get = Method::Get;
inline constexpr Method Post = Method::Post;

struct QuerySpec {
    bool present = false;    // false: the URL has no "?" at all
    std::string_view text;  // the raw query after "?", pairs in the order sent
};
inline constexpr QuerySpec NoQuery{};
constexpr QuerySpec Query(std::string_view text) { return {true, text}; }

using BodySpec = std::optional<std::string_view>;
inline constexpr BodySpec NoBody{};          // a GET: nothing uploaded
inline constexpr BodySpec OneSpace{" "};     // a POST without input: exactly one space
constexpr BodySpec Body(std::string_view json) { return json; }  // compared as JSON

inline constexpr bool IsReplayed = true;
inline constexpr bool NotReplayed = false;
inline constexpr const char* PlainReply = nullptr;  // HttpResponse<>: the envelope has no model

// What the callback of one operation received.
class Sink {
public:
    explicit Sink(const Infrastructure::IPendingRequestService& slot) : slot_(slot) {}

    template <typename M>
    ApiCallback<M> Typed() {
        return [this](Infrastructure::HttpResponse<M> response) {
            Record(response);
            if (response.payload) payloadJson = Core::Json::Write(*response.payload);
        };
    }
    ApiCallback<> Plain() {
        return [this](Infrastructure::HttpResponse<> response) { Record(response); };
    }

    int calls = 0;
    bool slotHeldAtCallback = false;
    Infrastructure::HttpResponseStatus response;
    std::optional<std::string> payloadJson;

private:
    void Record(const Infrastructure::HttpResponseStatus& r) {
        ++calls;
        slotHeldAtCallback = slot_.pendingRequest() != nullptr;
        response = r;
    }
    const Infrastructure::IPendingRequestService& slot_;
};

// Every client of the Web API over one loopback server.
struct Clients {
    explicit Clients(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
                     const Core::Json::IJsonService& json, Infrastructure::IHttpResponseHandler& handler,
                     Infrastructure::IPendingRequestService& pending);

    StartupApi startup;
    LevelApi level;
    LocationsApi locations;
    ClientApi client;
    InboxApi inbox;
    GameApi game;
    ContentApi content;
    DailyRewardsApi dailyRewards;
    SupportApi support;
    GroupApi group;
    GroupGameApi groupGame;
    AccountApi account;
    UsersApi users;
    LeagueApi league;
    RecordGameApi recordGame;
    RealtimeInformativeGameApi realtime;
    GameEventsApi gameEvents;
    ShopApi shop;
    VideoApi video;
};

struct OperationCase {
    std::string_view name;
    Method method;
    std::string_view path;
    QuerySpec query;
    BodySpec body;
    bool replayed;
    const char* replyModel;  // PlainReply for HttpResponse<>
    std::function<Routine(Clients&, Sink&)> start;
};

const std::vector<OperationCase>& FirstAreaCases();
const std::vector<OperationCase>& SecondAreaCases();

// The whole road on loopback: the platform HTTP client polled by a runtime on
// virtual time, the request builder without a hook, the real pending slot over
// rows kept in memory, and every client pointed at the loopback server.
class EndpointFixture : public Palquin::Testing::WireFixture {
protected:
    static constexpr std::string_view kApiPrefix = "/api/v2/";

    EndpointFixture();

    // Starts the task and runs frames until its callback ran (or a limit passed).
    bool RunToCallback(Routine task, const Sink& sink);
    // Runs frames until the task ended, for tasks that may never call back.
    bool RunToEnd(Routine task);

    Infrastructure::HttpRequest httpRequest{nullptr, transport};
    Core::Json::JsonService json;
    Palquin::Testing::MemoryPendingRows rows;
    Infrastructure::PendingRequestService pending{httpRequest, rows, responseHandler};
    Clients clients{httpRequest, urls, json, responseHandler, pending};
};

// True when every member `expected` names is in `actual` with the same value
// (names compared without regard to case, arrays element by element).
::testing::AssertionResult JsonContains(std::string_view actual, std::string_view expected);
::testing::AssertionResult JsonEquals(std::string_view actual, std::string_view expected);

}  // namespace Palquin::WebApi::Testing
