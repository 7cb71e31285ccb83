// The local world's group matches as the wire sees them: the lobby's refusals, the
// search found on the world's timeline, the turns of the leader with their steps and
// their limits, and a finished turn's questions. Literal bodies over plain HTTP, on a
// world that moves only when the test runs its due work.
#include "LocalServer/WorldRoad.h"

#include "Platform/Http/WebRequest.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using namespace Palquin::Testing::LocalServer;
namespace Http = Palquin::Platform::Http;

namespace {

class GroupMatchWorldTest : public WorldRoad {
protected:
    // Runs before each test, so both tests begin with a new world and a signed-in leader, player
    // 1001. The token is still empty during the two sign-in calls, and Ask therefore sends them
    // without an Authorization header.
    void SetUp() override {
        LocalWorldOptions options = QuickOptions();
        options.ownClock = false;
        StartWorld(std::move(options));
        const auto code = Ask("POST", "Auth/GetMobileLoginCode", R"({"mobile":"player@palquin.test"})");
        const auto login = Ask("POST", "Auth/LoginByMobile",
                               R"({"code":"12345","loginId":)" + std::to_string(code.model.at("loginId").as_int64()) +
                                   R"(,"platform":1,"platformVersion":"1.0"})");
        token = std::string(login.model.at("accessToken").as_string());
    }

    // The defaults mark what did not arrive. A reply that is not a JSON object leaves code at -1,
    // so it cannot pass for the success code 0.
    struct Reply {
        long status = 0;
        std::int64_t code = -1;
        boost::json::value model;
    };

    Reply Ask(const char* method, const std::string& path, const std::string& body = " ") {
        const std::string url = world->BaseUrl() + "/api/v2/" + path;
        auto request = std::string_view(method) == "GET" ? Http::WebRequest::Get(url) : Http::WebRequest::Post(url, body);
        request->SetRequestHeader("Content-Type", "application/json");
        if (!token.empty()) request->SetRequestHeader("Authorization", "Bearer " + token);
        auto sent = client.Send(request);
        EXPECT_TRUE(RunUntil([&] { return sent->isDone(); }, 2000)) << path;
        Reply reply;
        reply.status = sent->responseCode();
        boost::system::error_code error;
        auto parsed = boost::json::parse(sent->downloadedData(), error);
        // A refusal with status 400 need not carry an envelope, so parsing uses the overload that
        // reports an error instead of throwing. The model is copied out because the parsed
        // document ends with this call.
        if (!error && parsed.is_object()) {
            if (auto* c = parsed.as_object().if_contains("code")) reply.code = c->to_number<std::int64_t>();
            if (auto* m = parsed.as_object().if_contains("model")) reply.model = *m;
        }
        return reply;
    }

    // The world's own work up to a later moment of the test.
    void RunWorld() { world->RunDue(std::chrono::seconds(++tick_)); }

    std::string token;

private:
    // RunDue takes the time passed since the world began, not a step to add. Counting up gives it
    // second 1, then 2, and so on; the same value twice would not move the world.
    int tick_ = 0;
};

// The rows are one story on one world, so their order is part of the test. A turn needs the match
// that the accepted search brings, and the step requests need the turn opened two rows before
// them.
TEST_F(GroupMatchWorldTest, TheLeadersSearchTurnsAndTheirLimits) {
    struct Case {
        const char* what;
        const char* method;
        std::string path;
        std::string body;
        long status;
        std::int64_t code;
        // Set on the accepted search alone. The opposing group is found by the world's due work,
        // which waits for the test to run it, and the rows after it need that match.
        bool runWorldAfter = false;
    };
    const Case cases[] = {
        {"no match yet", "GET", "GroupGames/GetCurrentGame", " ", 200, 2},
        {"no search to stop", "POST", "GroupGames/StopSearching", " ", 200, 2},
        {"no match to play in", "POST", "GroupGames/StartGame", R"({"categoryId":1})", 200, 2},
        {"a player of another group", "POST", "GroupGames/StartSearching", R"({"userIds":[1001,2003]})", 200, 12},
        {"a team size the lobby does not allow", "POST", "GroupGames/StartSearching", R"({"userIds":[1001]})", 400, 0},
        {"two members", "POST", "GroupGames/StartSearching", R"({"userIds":[1001,2001]})", 200, 0, true},
        {"a second search", "POST", "GroupGames/StartSearching", R"({"userIds":[1001,2001]})", 200, 30},
        {"a category outside the match", "POST", "GroupGames/StartGame", R"({"categoryId":4})", 400, 0},
        {"a turn", "POST", "GroupGames/StartGame", R"({"categoryId":1})", 200, 0},
        {"another turn while one is open", "POST", "GroupGames/StartGame", R"({"categoryId":2})", 200, 30},
        {"a step ahead of the turn", "GET", "GroupGames/GetStep?gameId=7002&index=1", " ", 400, 0},
        {"the turn's first step", "GET", "GroupGames/GetStep?gameId=7002&index=0", " ", 200, 0},
    };
    // The seeded finished match took the first match id; this one is the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = Ask(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status);
        // The code is compared for status 200 only; the 0 in the rows with 400 is a filler.
        if (c.status == 200) { EXPECT_EQ(reply.code, c.code); }
        if (c.runWorldAfter) {
            RunWorld();
            const auto state = Ask("GET", "GroupGames/GetGroupState");
            ASSERT_EQ(state.model.at("state").to_number<int>(), 2) << "the bot group is found";
            const auto& details = state.model.at("activeGameDetails");
            EXPECT_EQ(details.at("users").as_array().size(), 2u);
            EXPECT_EQ(details.at("opponents").as_array().size(), 2u);
        }
    }

    // Five answers end the turn; a second turn is allowed, a third is not.
    const auto play = [&](int turn) {
        // Step 0 was already fetched by the last row of the table, and asking for it again before
        // it is answered succeeds. A failed ASSERT in this lambda leaves the lambda, not the test.
        for (int index = 0; index < 5; ++index) {
            SCOPED_TRACE("turn " + std::to_string(turn) + " step " + std::to_string(index));
            const auto step = Ask("GET", "GroupGames/GetStep?gameId=7002&index=" + std::to_string(index));
            ASSERT_EQ(step.code, 0);
            const auto answer = Ask("POST", "GroupGames/Answer",
                                    R"({"gameId":7002,"index":)" + std::to_string(index) + R"(,"userAnswer":0})");
            ASSERT_EQ(answer.code, 0);
            EXPECT_TRUE(answer.model.as_object().contains("correctAnswer"));
        }
    };
    play(1);
    EXPECT_EQ(Ask("POST", "GroupGames/StartGame", R"({"categoryId":1})").code, 0) << "a second turn, same category";
    play(2);
    EXPECT_EQ(Ask("POST", "GroupGames/StartGame", R"({"categoryId":3})").code, 14) << "two turns each";

    // The leader's own finished turn: five questions with his answers and the right ones.
    const auto game = Ask("GET", "GroupGames/GetCurrentGame");
    ASSERT_EQ(game.code, 0);
    // 0 means not found. A round whose FirstUserTurn is null is passed over by the is_object
    // check. If several rounds fit, the last one stands, and either turn of the leader would serve
    // because play sent answer 0 at each step.
    std::int64_t ownRound = 0;
    for (const auto& round : game.model.at("rounds").as_array()) {
        const auto& first = round.at("FirstUserTurn");
        if (first.is_object() && first.at("userId").to_number<std::int64_t>() == 1001) ownRound = round.at("id").to_number<std::int64_t>();
    }
    ASSERT_NE(ownRound, 0);
    const auto turn = Ask("GET", "GroupGames/GetTurnDetails?roundId=" + std::to_string(ownRound) + "&userId=1001");
    ASSERT_EQ(turn.code, 0);
    ASSERT_EQ(turn.model.as_array().size(), 5u);
    EXPECT_EQ(turn.model.as_array()[0].at("userAnswer").to_number<int>(), 0);
}

TEST_F(GroupMatchWorldTest, AStoppedSearchFindsNoOpponentAfterwards) {
    ASSERT_EQ(Ask("POST", "GroupGames/StartSearching", R"({"userIds":[1001,2001,2002]})").code, 0);
    ASSERT_EQ(Ask("POST", "GroupGames/StopSearching").code, 0);
    // In the other test the same single step of time finds the opposing group. Here the stopped
    // search must leave nothing due, so the state is 0 instead of 2.
    RunWorld();
    EXPECT_EQ(Ask("GET", "GroupGames/GetGroupState").model.at("state").to_number<int>(), 0);
    EXPECT_EQ(Ask("GET", "GroupGames/GetCurrentGame").code, 2);
}

}  // namespace
