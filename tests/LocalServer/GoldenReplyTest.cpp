// One reply of each area of the local world, asked for with literal bodies over plain
// HTTP and compared whole, envelope and all, with the reply as the server's documents
// write it. The world writes its replies from its own wire structs; these texts pin
// the names and shapes down apart from both those structs and the app's models.
#include "LocalServer/WorldRoad.h"

#include "Platform/Http/WebRequest.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using namespace Palquin::Testing::LocalServer;
using Palquin::Core::Utils::DateTime;
using Palquin::Core::Utils::DateTimeKind;
namespace Http = Palquin::Platform::Http;

namespace {

// A request of the case: method, path after "/api/v2/" (with its query), body.
struct Ask {
    const char* method;
    std::string path;
    std::string body;
};

class GoldenReplyTest : public WorldRoad {
protected:
    // A fresh world, the seeded player signed in.
    void Fresh() {
        LocalWorldOptions options = QuickOptions();
        options.ownClock = false;  // nothing moves on its own: the replies are the same at every run
        options.startTime = DateTime::FromParts(2026, 3, 1, 8, 0, 0, 0, DateTimeKind::Utc);
        StartWorld(std::move(options));
        token.clear();
        SignIn();
    }

    // The reply's body; a status other than 200 fails the test.
    std::string Send(const Ask& ask) {
        const std::string url = world->BaseUrl() + "/api/v2/" + ask.path;
        auto request = std::string_view(ask.method) == "GET" ? Http::WebRequest::Get(url)
                                                              : Http::WebRequest::Post(url, ask.body);
        request->SetRequestHeader("Content-Type", "application/json");
        if (!token.empty()) request->SetRequestHeader("Authorization", "Bearer " + token);
        auto sent = client.Send(request);
        EXPECT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000)) << ask.path;
        EXPECT_EQ(sent->responseCode(), 200) << ask.path;
        return sent->downloadedData();
    }

    // The seeded player signs in by the fixed code, in the wire's own words.
    void SignIn() {
        const auto code = boost::json::parse(Send({"POST", "Auth/GetMobileLoginCode", R"({"mobile":"player@palquin.test"})"}));
        const auto loginId = code.at("model").at("loginId").as_int64();
        const auto login = boost::json::parse(Send(
            {"POST", "Auth/LoginByMobile",
             R"({"code":"12345","loginId":)" + std::to_string(loginId) + R"(,"platform":1,"platformVersion":"1.0"})"}));
        token = std::string(login.at("model").at("accessToken").as_string());
    }

    // The text as compact JSON with its members in their written order.
    static std::string Compact(std::string_view json) { return boost::json::serialize(boost::json::parse(json)); }

    // The reply's "model" member, compact.
    static std::string Model(std::string_view reply) {
        return boost::json::serialize(boost::json::parse(reply).at("model"));
    }

    std::string token;
};

TEST_F(GoldenReplyTest, EachAreaAnswersInTheWiresOwnNames) {
    struct Case {
        const char* area;
        std::vector<Ask> before;  // asked first; their replies are not compared
        Ask ask;
        const char* golden;
    };
    const Case cases[] = {
        {"turn-based matches: a new ranked match", {},
         {"POST", "TurnBasedGames/NewRankedGame", R"({"turnDuration":60})"},
         R"({"code":0,"message":"","model":{
              "isOpponentOnline":false,
              "firstUser":{"avatar":"1005","displayName":"بازیکن","id":1001,"level":3,"points":0},
              "id":9001,
              "modifiedDate":"2026-03-01T08:00:00Z",
              "rounds":[{"categories":[{"id":2,"title":"جغرافیا","uniqueName":"geography"},
                                       {"id":3,"title":"علوم","uniqueName":"science"},
                                       {"id":4,"title":"ورزش","uniqueName":"sport"}],
                         "questions":[],"index":0}],
              "secondUser":{"avatar":"1007","displayName":"سارا","id":2002,"level":6,"points":0},
              "startDate":"2026-03-01T08:00:00Z",
              "state":0,"turn":0,
              "turnStartedDate":"2026-03-01T08:00:00Z",
              "type":0,"remainingMinutes":60.0}})"},
        {"record games: the first step", {{"POST", "RecordGames/NewRecordGame", R"({"categoryId":1})"}},
         {"GET", "RecordGames/GetStep?gameId=9001&index=0", ""},
         R"({"code":0,"message":"","model":{
              "triviaQuestionId":101,"index":0,
              "choiceA":"تخت جمشید","choiceB":"اصفهان","choiceC":"تبریز","choiceD":"شیراز",
              "gameId":9001,"question":"پایتخت هخامنشیان کدام شهر بود؟","time":20}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        Fresh();
        for (const auto& ask : c.before) Send(ask);
        const std::string reply = Send(c.ask);
        EXPECT_EQ(Compact(reply), Compact(c.golden));
    }
}

}  // namespace
