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
    // Send compares this with "GET"; any other text goes out as a POST.
    const char* method;
    // Joined to the URL as it stands, so it has no leading slash and its query has to be written
    // ready for the wire.
    std::string path;
    // Sent byte for byte with a POST and ignored for a GET, which is why the GET rows leave it
    // empty.
    std::string body;
};

// Runs the local server's world and talks to it through the HTTP client, as the app would. Fresh
// starts a world and signs in; SignIn uses Send like any other request, and from then on Send adds
// the token it stored. Bodies and expected replies stay literal text, so renaming a member in a
// wire struct makes a comparison fail instead of changing both sides together.
class GoldenReplyTest : public WorldRoad {
protected:
    // A fresh world, the seeded player signed in.
    void Fresh() {
        LocalWorldOptions options = QuickOptions();
        options.ownClock = false;  // nothing moves on its own: the replies are the same at every run
        // The golden dates hang on this moment. A new match starts at 08:00:00Z, the first chat
        // line is six hours earlier at 02:00:00Z, video 110 is one day old and the league's day
        // ends at the next midnight. The seeded event runs from 2026-02-28 to 2026-03-07, so it is
        // active now. Moving the start time means rewriting those texts.
        options.startTime = DateTime::FromParts(2026, 3, 1, 8, 0, 0, 0, DateTimeKind::Utc);
        // A new world numbers its records afresh, which is why both the ranked match and the
        // record game get the id 9001 in their separate cases.
        StartWorld(std::move(options));
        // Has to come before SignIn: the token belongs to the former world, and Send would
        // otherwise attach it to the sign-in requests of the new one.
        token.clear();
        SignIn();
    }

    // The reply's body; a status other than 200 fails the test.
    std::string Send(const Ask& ask) {
        // For example, "Shops/GetAll" becomes the base URL followed by "/api/v2/Shops/GetAll".
        const std::string url = world->BaseUrl() + "/api/v2/" + ask.path;
        // The string_view makes this a comparison of text; two const char pointers would be
        // compared by address.
        auto request = std::string_view(ask.method) == "GET" ? Http::WebRequest::Get(url)
                                                              : Http::WebRequest::Post(url, ask.body);
        request->SetRequestHeader("Content-Type", "application/json");
        // The two sign-in requests go out without this header, as the token is still empty then.
        if (!token.empty()) request->SetRequestHeader("Authorization", "Bearer " + token);
        auto sent = client.Send(request);
        // Send returns a value, and GoogleTest's ASSERT macros need a void function, so a time-out
        // is recorded here and the code runs on. The lambda is polled until the reply is in or the
        // limit of 2000 is used up.
        EXPECT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000)) << ask.path;
        // This is the HTTP status, not the "code" inside the envelope. That one is checked where a
        // whole reply is compared with its golden text, so an error envelope sent with status 200
        // in answer to a preparing request shows up only through the reply compared later.
        EXPECT_EQ(sent->responseCode(), 200) << ask.path;
        // Returned even after a failed check; a body that is not JSON then makes the caller's
        // parse throw, which GoogleTest reports as a failure of the same test.
        return sent->downloadedData();
    }

    // The seeded player signs in by the fixed code, in the wire's own words.
    void SignIn() {
        // The first of two steps: the reply carries the loginId that the second one has to send
        // back. This request also uses up the first login id of the world, so the case that asks
        // for another code expects 2.
        const auto code = boost::json::parse(Send({"POST", "Auth/GetMobileLoginCode", R"({"mobile":"player@palquin.test"})"}));
        // A missing member makes at throw, and a member of another kind makes as_int64 throw, so a
        // changed reply stops the test here instead of sending a wrong id on.
        const auto loginId = code.at("model").at("loginId").as_int64();
        // The id is spliced in between two raw strings as a bare number, giving for instance
        // "loginId":1 without quotes, the same kind as it arrived in.
        const auto login = boost::json::parse(Send(
            {"POST", "Auth/LoginByMobile",
             R"({"code":"12345","loginId":)" + std::to_string(loginId) + R"(,"platform":1,"platformVersion":"1.0"})"}));
        // Copied into a std::string of the fixture, because the parsed reply is gone when this
        // method returns. Each later Send carries it.
        token = std::string(login.at("model").at("accessToken").as_string());
    }

    // The text as compact JSON with its members in their written order.
    static std::string Compact(std::string_view json) { return boost::json::serialize(boost::json::parse(json)); }

    // The reply's "model" member, compact.
    static std::string Model(std::string_view reply) {
        return boost::json::serialize(boost::json::parse(reply).at("model"));
    }

    // Empty means not signed in, and Send then leaves the Authorization header out.
    std::string token;
};

// The cases share one test but no state: each gets its own world, so they can be reordered, added
// or removed without changing one another's ids, coins or chat lines.
TEST_F(GoldenReplyTest, EachAreaAnswersInTheWiresOwnNames) {
    struct Case {
        // Used for the failure trace alone, so it can be reworded freely.
        const char* area;
        // Sent in this order after the sign-in, and the order can matter. The missions case marks
        // videos 611 and 612 as watched before it completes the prerequisites, and its golden
        // reply then has allIntroVideosWatched and prerequisiteCompleted true and mission 63 as
        // the current one. In the chat case the line sent becomes event 4 and the coin request
        // event 5.
        std::vector<Ask> before;  // asked first; their replies are not compared
        // The one request whose reply is compared. It may name ids made by the requests before it,
        // as the record game's step does with gameId 9001.
        Ask ask;
        // The whole envelope as JSON text. Line breaks and indentation may stand between tokens
        // but not inside a quoted string, where a raw line break is invalid JSON and makes the
        // parse throw. A member the server leaves out has to be missing here too: the second inbox
        // message has no pageUrl, and writing it as null would fail.
        const char* golden;
    };
    // Several values follow from others, so a change to the seeded data touches more than one
    // place. Group 77 scores 2010, the sum of its members' 420, 610 and 980, and that total comes
    // back in the rankings. In the finished group match the stars 3+2+3+1 give the first group 9
    // points and 2+1+2+1 give the second 6. The new match has 60.0 minutes left because a turn of
    // 60 was asked for and the clock stands still. Names keep the wire's own case, such as
    // "Scores" beside "prizeCoins".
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
        {"sign-in: a code asked for", {}, {"POST", "Auth/GetMobileLoginCode", R"({"mobile":"09121234567"})"},
         R"({"code":0,"message":"","model":{"loginId":2}})"},
        {"account: a player's statistics", {}, {"GET", "Users/GetStats?userId=1001", ""},
         R"({"code":0,"message":"","model":{
              "avatar":"1005",
              "displayName":"بازیکن",
              "draws":1,
              "id":1001,
              "level":3,
              "losses":2,
              "score":420,
              "details":[{"category":{"id":1,"title":"تاریخ","uniqueName":"history"},"correctAnswers":0,"incorrectAnswers":0},
                         {"category":{"id":2,"title":"جغرافیا","uniqueName":"geography"},"correctAnswers":0,"incorrectAnswers":0},
                         {"category":{"id":3,"title":"علوم","uniqueName":"science"},"correctAnswers":0,"incorrectAnswers":0},
                         {"category":{"id":4,"title":"ورزش","uniqueName":"sport"},"correctAnswers":0,"incorrectAnswers":0}],
              "group":{"title":"دانایان","badge":3},
              "wins":1,
              "donate":0,
              "groupGameStarCount":0}})"},
        {"inbox: the messages", {}, {"GET", "Inboxes/GetMessages", ""}, R"({"code":0,"message":"","model":[
              {"createdDate":"2026-03-01T06:00:00Z","description":"نسخه تازه با مسابقه‌های گروهی آمد.","isPublic":true,"pageUrl":"https://palquin.test/news/1","title":"به‌روزرسانی تازه"},
              {"createdDate":"2026-02-28T02:00:00Z","description":"برندگان لیگ هفتگی سکه گرفتند.","isPublic":true,"title":"جایزه هفته"}]})"},
        {"videos: a sub-category's videos", {}, {"GET", "Ads/GetVideos?CategoryId=11", ""},
         R"({"code":0,"message":"","model":[
              {"claimed":true,"coinReward":5,"createdDate":"2026-02-28T08:00:00Z","id":110,"title":"ویدیو 1","videoUrl":"https://videos.palquin.test/110.mp4"},
              {"claimed":false,"coinReward":10,"createdDate":"2026-02-27T08:00:00Z","id":111,"title":"ویدیو 2","videoUrl":"https://videos.palquin.test/111.mp4"},
              {"claimed":false,"coinReward":15,"createdDate":"2026-02-26T08:00:00Z","id":112,"title":"ویدیو 3","videoUrl":"https://videos.palquin.test/112.mp4"}]})"},
        {"leagues: the day's players", {}, {"GET", "Leagues/GetDailyTopUsers?Page=1", ""},
         R"({"code":0,"message":"","model":{
              "endDate":"2026-03-02T00:00:00Z",
              "topUsers":[{"avatar":"1007","displayName":"سارا","leagueScore":98,"level":6,"rank":1,"score":980,"userId":2002},
                         {"avatar":"1006","displayName":"رایان","leagueScore":61,"level":4,"rank":2,"score":610,"userId":2001},
                         {"avatar":"1005","displayName":"بازیکن","leagueScore":42,"level":3,"rank":3,"score":420,"userId":1001},
                         {"avatar":"1008","displayName":"کاوه","leagueScore":15,"level":2,"rank":4,"score":150,"userId":2003}],
              "user":{"avatar":"1005","displayName":"بازیکن","leagueScore":42,"level":3,"rank":3,"score":420,"userId":1001}}})"},
        {"rankings: the groups around the caller's", {}, {"GET", "Leaderboards/GetNearbyGroupsOrderedByWin", ""},
         R"({"code":0,"message":"","model":[
              {"badge":5,"memberCount":24,"rank":114,"title":"گروه 114","totalScore":14800,"id":800113,"wins":74},
              {"badge":6,"memberCount":25,"rank":115,"title":"گروه 115","totalScore":14400,"id":800114,"wins":72},
              {"badge":7,"memberCount":26,"rank":116,"title":"گروه 116","totalScore":14000,"id":800115,"wins":70},
              {"badge":8,"memberCount":27,"rank":117,"title":"گروه 117","totalScore":13600,"id":800116,"wins":68},
              {"badge":9,"memberCount":28,"rank":118,"title":"گروه 118","totalScore":13200,"id":800117,"wins":66},
              {"badge":3,"memberCount":3,"rank":119,"title":"دانایان","totalScore":2010,"id":77,"wins":6},
              {"badge":5,"memberCount":1,"rank":120,"title":"ستارگان","totalScore":150,"id":78,"wins":2}]})"},
        {"real-time tables", {}, {"GET", "RealtimeMiniGames/GetTables", ""}, R"({"code":0,"message":"","model":[
              {"id":1,"inGamePlayerCount":0,"playerCount":3,"prizeCoins":50,"requiredCoins":10,"Scores":[{"Rank":1,"Score":10},{"Rank":2,"Score":5},{"Rank":3,"Score":-5}],"title":"میز مبتدی"},
              {"id":2,"inGamePlayerCount":0,"playerCount":4,"prizeCoins":200,"requiredCoins":50,"Scores":[{"Rank":1,"Score":10},{"Rank":2,"Score":5},{"Rank":3,"Score":-5}],"title":"میز حرفه‌ای"}]})"},
        {"start-up: the version gate", {}, {"GET", "Startup/GetStartupData", ""},
         R"({"code":0,"message":"","model":{"minVersion":"0.0.0","serverTime":"2026-03-01T08:00:00Z",
              "targetVersion":"0.0.0","updateLink":"","updateMessage":""}})"},
        {"shop: the catalogue", {}, {"GET", "Shops/GetAll", ""}, R"({"code":0,"message":"","model":{
              "avatars":[{"arrangement":1,"avatar":"1001","id":31,"requiredCoins":100,"requiredLevel":1},
                         {"arrangement":2,"avatar":"1002","id":32,"requiredCoins":250,"requiredLevel":3},
                         {"arrangement":3,"avatar":"1003","id":33,"requiredCoins":600,"requiredLevel":6},
                         {"arrangement":4,"avatar":"1004","id":34,"requiredCoins":0,"requiredLevel":1},
                         {"arrangement":5,"avatar":"1012","id":35,"requiredCoins":150,"requiredLevel":2}],
              "coins":[{"arrangement":1,"coins":500,"id":41,"isOneTimeOffer":false,"pictureId":1,"price":50000},
                       {"arrangement":2,"coins":1200,"id":42,"isOneTimeOffer":false,"pictureId":2,"price":100000},
                       {"arrangement":3,"coins":3000,"id":43,"isOneTimeOffer":true,"pictureId":3,"price":200000}],
              "stickers":[{"arrangement":1,"id":51,"oneTimeOffer":false,"packId":1,"price":80},
                          {"arrangement":2,"discountPercent":25.0,"id":52,"oneTimeOffer":false,"packId":2,"price":120}]}})"},
        {"groups: the player's group page with its chat", {}, {"GET", "Groups/GetGroupData", ""},
         R"({"code":0,"message":"","model":{"badge":3,"events":[{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"سلام به همه\\\\\\\"}\\\"}\",\"user\":{\"id\":2001,\"displayName\":\"رایان\",\"avatarPartIds\":\"1006\",\"level\":4,\"groupRole\":1}}",
              "createdDate":"2026-03-01T02:00:00Z","eventType":4,"id":1},{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"امروز مسابقه داریم؟\\\\\\\"}\\\"}\",\"user\":{\"id\":2002,\"displayName\":\"سارا\",\"avatarPartIds\":\"1007\",\"level\":6,\"groupRole\":2}}",
              "createdDate":"2026-03-01T02:01:00Z","eventType":4,"id":2},{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"بله، ساعت هشت\\\\\\\"}\\\"}\",\"user\":{\"id\":1001,\"displayName\":\"بازیکن\",\"avatarPartIds\":\"1005\",\"level\":3,\"groupRole\":0}}",
              "createdDate":"2026-03-01T02:02:00Z","eventType":4,"id":3}],"id":77,"members":[{"avatar":"1005","displayName":"بازیکن",
              "donate":0,"id":1001,"level":3,"rank":1,"role":0,"score":420},{"avatar":"1006","displayName":"رایان","donate":0,
              "id":2001,"level":4,"rank":2,"role":1,"score":610},{"avatar":"1007","displayName":"سارا","donate":0,"id":2002,"level":6,
              "rank":3,"role":2,"score":980}],"onlineMemberCount":3,"score":2010,"title":"دانایان"}})"},
        {"groups: another group's profile", {}, {"GET", "Groups/GetDetails?groupId=78", ""},
         R"({"code":0,"message":"","model":{"badge":5,"description":"گروهی که با درخواست عضو می‌پذیرد","draws":0,"id":78,"joiningStatus":1,
              "losses":0,"members":[{"avatar":"1008","displayName":"کاوه","donate":0,"id":2003,"level":2,"rank":1,"role":0,"score":150}],
              "title":"ستارگان","totalScore":150,"uniqueId":"G78","wins":0}})"},
        {"groups: the chat after a line and a coin request",
         {{"POST", "Groups/SendMessage", R"({"message":"{\"type\":0,\"value\":\"{\\\"text\\\":\\\"سلام\\\"}\"}"})"},
          {"POST", "Groups/RequestDonation", R"({"donationType":0})"}},
         {"GET", "Groups/GetGroupData", ""},
         R"({"code":0,"message":"","model":{"badge":3,"events":[{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"سلام به همه\\\\\\\"}\\\"}\",\"user\":{\"id\":2001,\"displayName\":\"رایان\",\"avatarPartIds\":\"1006\",\"level\":4,\"groupRole\":1}}",
              "createdDate":"2026-03-01T02:00:00Z","eventType":4,"id":1},{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"امروز مسابقه داریم؟\\\\\\\"}\\\"}\",\"user\":{\"id\":2002,\"displayName\":\"سارا\",\"avatarPartIds\":\"1007\",\"level\":6,\"groupRole\":2}}",
              "createdDate":"2026-03-01T02:01:00Z","eventType":4,"id":2},{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"بله، ساعت هشت\\\\\\\"}\\\"}\",\"user\":{\"id\":1001,\"displayName\":\"بازیکن\",\"avatarPartIds\":\"1005\",\"level\":3,\"groupRole\":0}}",
              "createdDate":"2026-03-01T02:02:00Z","eventType":4,"id":3},{"event":"{\"message\":\"{\\\"type\\\":0,\\\"value\\\":\\\"{\\\\\\\"text\\\\\\\":\\\\\\\"سلام\\\\\\\"}\\\"}\",\"user\":{\"id\":1001,\"displayName\":\"بازیکن\",\"avatarPartIds\":\"1005\",\"level\":3,\"groupRole\":0}}",
              "createdDate":"2026-03-01T08:00:00Z","eventType":4,"id":4},{"event":"{\"donationCapacity\":0,\"donationType\":0,\"donors\":[],\"user\":{\"id\":1001,\"displayName\":\"بازیکن\",\"groupRole\":0}}",
              "createdDate":"2026-03-01T08:00:00Z","eventType":7,"id":5}],"id":77,"members":[{"avatar":"1005","displayName":"بازیکن",
              "donate":0,"id":1001,"level":3,"rank":1,"role":0,"score":420},{"avatar":"1006","displayName":"رایان","donate":0,
              "id":2001,"level":4,"rank":2,"role":1,"score":610},{"avatar":"1007","displayName":"سارا","donate":0,"id":2002,"level":6,
              "rank":3,"role":2,"score":980}],"onlineMemberCount":3,"score":2010,"title":"دانایان"}})"},
        {"events: the running event", {}, {"POST", "GameEvents/GetActiveBanner", " "},
         R"({"code":0,"message":"","model":{"hasActiveEvent":true,"event":{"eventId":61,"title":"جشنواره دانایی","description":"هفت روز مسابقه و جایزه",
              "coverImageUrl":"https://palquin.test/events/61.png","introVideos":[{"id":611,"videoUrl":"https://palquin.test/events/611.mp4",
              "title":"آشنایی با جشنواره","order":1,"isWatched":false},{"id":612,"videoUrl":"https://palquin.test/events/612.mp4",
              "title":"جایزه‌ها","order":2,"isWatched":false}],"startDateUtc":"2026-02-28T08:00:00Z","endDateUtc":"2026-03-07T08:00:00Z",
              "userEnrolled":false,"prerequisiteCompleted":false,"requiresProfileCompletion":false,"profileCompleted":false,"allIntroVideosWatched":false,
              "canCompletePrerequisites":false}}})"},
        {"events: an enrolled player's missions",
         {{"POST", "GameEvents/MarkIntroVideoWatched", R"({"eventId":61,"introVideoId":611})"},
          {"POST", "GameEvents/MarkIntroVideoWatched", R"({"eventId":61,"introVideoId":612})"},
          {"POST", "GameEvents/CompleteEventPrerequisites", R"({"eventId":61})"}},
         {"POST", "GameEvents/GetPlayerState", R"({"eventId":61})"},
         R"({"code":0,"message":"","model":{"found":true,"state":{"eventId":61,"title":"جشنواره دانایی","totalScore":0,"currentMissionId":63,
              "dailyCompletedMissionCount":0,"maxDailyCompletedMissions":3,"prerequisiteCompleted":true,"requiresProfileCompletion":false,
              "profileCompleted":false,"allIntroVideosWatched":true,"canCompletePrerequisites":false,"introVideos":[{"id":611,
              "videoUrl":"https://palquin.test/events/611.mp4","title":"آشنایی با جشنواره","order":1,"isWatched":true},{"id":612,
              "videoUrl":"https://palquin.test/events/612.mp4","title":"جایزه‌ها","order":2,"isWatched":true}],"categories":[{"categoryId":62,
              "title":"مرحله اول","order":1,"missions":[{"missionId":63,"title":"گرم کردن","order":1,"isCompleted":false,"isCurrent":true,
              "tasks":[{"taskId":631,"title":"راهنما را بخوان","taskType":5,"requiredCount":1,"currentCount":0,"isCompleted":false,
              "isOptional":false,"scorePerStep":10,"instructionsText":"به هر سؤال در زمانش پاسخ بده."}]},{"missionId":64,"title":"مسابقه",
              "order":2,"isCompleted":false,"isCurrent":false,"tasks":[{"taskId":641,"title":"دو رقابت فردی","taskType":3,"requiredCount":2,
              "currentCount":0,"isCompleted":false,"isOptional":false,"scorePerStep":20},{"taskId":642,"title":"یک بازی رکوردی",
              "taskType":4,"requiredCount":1,"currentCount":0,"isCompleted":false,"isOptional":false,"scorePerStep":30,"recordCategoryId":1,
              "recordMinCorrectAnswerCount":2}]}]},{"categoryId":65,"title":"مرحله دوم","order":2,"missions":[{"missionId":66,
              "title":"تماشا","order":1,"isCompleted":false,"isCurrent":false,"tasks":[{"taskId":661,"title":"یک ویدیو ببین",
              "taskType":2,"requiredCount":1,"currentCount":0,"isCompleted":false,"isOptional":false,"scorePerStep":15,"videoAdIds":[112]}]}]}]}}})"},
        {"events: the event's leaderboard", {}, {"POST", "GameEvents/GetLeaderboard", R"({"eventId":61,"take":50})"},
         R"({"code":0,"message":"","model":{"rows":[{"rank":1,"userId":2002,"displayName":"سارا","avatar":"1007","score":120},
              {"rank":2,"userId":2001,"displayName":"رایان","avatar":"1006","score":60},{"rank":3,"userId":2003,"displayName":"کاوه",
              "avatar":"1008","score":15},{"rank":4,"userId":1001,"displayName":"بازیکن","avatar":"1005","score":0}],"currentPlayer":{"rank":4,
              "userId":1001,"displayName":"بازیکن","avatar":"1005","score":0}}})"},
        {"group matches: a finished match", {}, {"GET", "GroupGames/GetGameHistory?gameId=7001", ""},
         R"({"code":0,"message":"","model":{"firstGroupBadge":3,"firstGroupId":77,"firstGroupPoints":9,"firstGroupTitle":"دانایان",
              "secondGroupBadge":6,"secondGroupId":79,"secondGroupPoints":6,"secondGroupTitle":"رقیبان","categories":[{"id":1,
              "title":"تاریخ","uniqueName":"history"},{"id":2,"title":"جغرافیا","uniqueName":"geography"},{"id":3,"title":"علوم",
              "uniqueName":"science"}],"endDate":"2026-02-28T08:00:00Z","id":7001,"rounds":[{"category":{"id":1,"title":"تاریخ",
              "uniqueName":"history"},"id":1,"index":0,"FirstUserTurn":{"answeredCount":5,"finished":true,"starCount":3,"userId":1001},
              "SecondUserTurn":{"answeredCount":5,"finished":true,"starCount":2,"userId":2101}},{"category":{"id":2,"title":"جغرافیا",
              "uniqueName":"geography"},"id":2,"index":1,"FirstUserTurn":{"answeredCount":5,"finished":true,"starCount":2,"userId":2001},
              "SecondUserTurn":{"answeredCount":5,"finished":true,"starCount":1,"userId":2102}},{"category":{"id":3,"title":"علوم",
              "uniqueName":"science"},"id":3,"index":2,"FirstUserTurn":{"answeredCount":5,"finished":true,"starCount":3,"userId":1001},
              "SecondUserTurn":{"answeredCount":5,"finished":true,"starCount":2,"userId":2101}},{"category":{"id":1,"title":"تاریخ",
              "uniqueName":"history"},"id":4,"index":3,"FirstUserTurn":{"answeredCount":5,"finished":true,"starCount":1,"userId":2001},
              "SecondUserTurn":{"answeredCount":5,"finished":true,"starCount":1,"userId":2102}}],"startDate":"2026-02-27T06:00:00Z",
              "users":[{"avatar":"1005","displayName":"بازیکن","id":1001,"level":3},{"avatar":"1006","displayName":"رایان","id":2001,
              "level":4},{"avatar":"1009","displayName":"بهار","id":2101,"level":5},{"avatar":"1010","displayName":"نیما",
              "id":2102,"level":3}]}})"},
    };
    for (const auto& c : cases) {
        // Covers the sign-in and the preparing requests too, so a failure inside Fresh or Send
        // also names its area.
        SCOPED_TRACE(c.area);
        // Started anew for each case, at the cost of one sign-in per row: a match or chat line
        // left by an earlier case would shift the ids and lists in the golden texts.
        Fresh();
        // The replies are dropped, though Send still checks that each came with status 200.
        for (const auto& ask : c.before) Send(ask);
        // Kept apart from the comparison, so a time-out or a wrong status is reported with its
        // path before the texts are compared.
        const std::string reply = Send(c.ask);
        // Both sides are parsed and written again, so spacing does not count, nor whether a letter
        // is written as itself or as an escape. Member order does count, and so does the kind of
        // number: 60.0 is a floating-point value and does not match a plain 60. The "event"
        // members of the chat are strings that hold JSON of their own; their content is not parsed
        // here, so it has to match character for character, inner order and spacing included.
        EXPECT_EQ(Compact(reply), Compact(c.golden));
    }
}

}  // namespace
