// The record-game service on the loopback server: every operation's request, a
// run of several steps played against a scripted server, the entry price, the
// reply mappings and the central reactions.

#include "Services/Games/GamesFixture.h"

#include "Platform/Engine/Application.h"
#include "Services/RecordGameService.h"
#include "WebApi/RecordGameApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::RecordGame;
using Palquin::Domain::Enums::Grade;
using Palquin::Domain::Enums::MultipleChoice;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Routine;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackRequest;

namespace {

// The payload is optional apart from the success flag: a call can succeed without output, and a
// refusal can still carry one.
template <typename T>
using One = ServiceResponse<std::optional<T>>;
template <typename T>
using Many = ServiceResponse<std::optional<std::vector<T>>>;

// The API is declared before the service because members are built in that order and the service
// is constructed from it.
class RecordGameServiceTest : public Palquin::Testing::GamesFixture {
protected:
    WebApi::RecordGameApi recordGameApi{apiBuilder, urls, json, responseHandler, pending};
    RecordGameService records{recordGameApi, reachability, serviceResponses, account, startup};

    // The player 77 with `coins`; a record game costs 25.
    void LoadRecordGameData(int coins = 100) {
        // The stock game data gets its price by text surgery: the opening quote of
        // "additionalGameCoin" is replaced by "recordGameCoins":25," whose last quote opens the
        // old key again. If that key were gone from the stock data, find would return npos and
        // replace would throw.
        std::string data = GameDataWith(coins, "[]", "[]");
        data.replace(data.find(R"("additionalGameCoin")"), 1, R"("recordGameCoins":25,")");
        server.Route("GET", ApiPath("Startup/GetGameData"), LoopbackReply::Envelope(0, "", data));
        std::optional<ServiceResponse<GameDataPtr>> r;
        runner.Start(startup.GetGameData([&](const auto& x) { r = x; }));
        // The ASSERT macros leave the function with a bare return, which is why this helper
        // returns void. The wait is needed because the reply arrives over later frames.
        ASSERT_TRUE(Await([&] { return r.has_value(); }));
        ASSERT_TRUE(r->isSucceeded);
        ASSERT_EQ(startup.gameData()->settings.recordGameCoins, 25);
    }

    // Sets the reply for one endpoint, then runs the call to its answer. R cannot be deduced from
    // a lambda, so callers name the response type, as in Call<One<NewGameServiceOutput>>.
    template <typename R>
    std::optional<R> Call(const std::string& method, const std::string& path, LoopbackReply reply,
                          std::function<Routine(std::function<void(const R&)>)> start) {
        server.Route(method, ApiPath(path), std::move(reply));
        return Run<R>([&](auto cb) { return start(cb); });
    }

    using Cb = std::function<void(const ServiceResponse<>&)>;
    using Op = Operation<RecordGameService>;
    // Each row holds the method, the path, the expected query of a GET or body of a POST, and a
    // starter. All starters take a callback for plain ServiceResponse<>, so calls with different
    // payloads fit in one table. The texts also fix the wire format: choice D travels as 3, an
    // absent category or mission id is left out instead of sent as null, and Continue sends index
    // 0 though its caller passes no index.
    static std::vector<Op> Operations() {
        return {
            {"POST", "RecordGames/Answer", R"({"gameId":9,"index":2,"userAnswer":3})",
             [](RecordGameService& s, Cb cb) { return s.Answer(9, 2, MultipleChoice::D, cb); }},
            {"GET", "RecordGames/GetCorrectAnswer", "gameId=9&index=2",
             [](RecordGameService& s, Cb cb) { return s.GetCorrectAnswer(9, 2, cb); }},
            {"GET", "RecordGames/GetStep", "gameId=9&index=1",
             [](RecordGameService& s, Cb cb) { return s.GetStep(9, 1, cb); }},
            {"GET", "RecordGames/GetLastGameState", "gameId=9",
             [](RecordGameService& s, Cb cb) { return s.GetLastGameState(9, cb); }},
            {"POST", "RecordGames/NewRecordGame", "{}",
             [](RecordGameService& s, Cb cb) { return s.NewRecordGame(std::nullopt, cb); }},
            {"POST", "RecordGames/NewRecordGame", R"({"categoryId":4})",
             [](RecordGameService& s, Cb cb) { return s.NewRecordGame(4, cb); }},
            {"POST", "RecordGames/NewRecordGame", R"({"categoryId":4,"missionTaskId":31})",
             [](RecordGameService& s, Cb cb) { return s.NewRecordGame(4, 31, cb); }},
            {"POST", "RecordGames/NewRecordGame", R"({"missionTaskId":31})",
             [](RecordGameService& s, Cb cb) { return s.NewRecordGame(std::nullopt, 31, cb); }},
            {"POST", "RecordGames/UseExtraTime", R"({"gameId":9,"index":2})",
             [](RecordGameService& s, Cb cb) { return s.UseExtraTime(9, 2, cb); }},
            {"POST", "RecordGames/UseTwoWrongChoicesHint", R"({"gameId":9,"index":2})",
             [](RecordGameService& s, Cb cb) { return s.UseToWrongChoicesHint(9, 2, cb); }},
            {"GET", "RecordGames/GetCategories", "", [](RecordGameService& s, Cb cb) { return s.GetCagetories(cb); }},
            {"POST", "RecordGames/AllowAnsweringMultipleTime", R"({"gameId":9,"index":2})",
             [](RecordGameService& s, Cb cb) { return s.AllowAnsweringMultipleTime(9, 2, cb); }},
            {"POST", "RecordGames/Continue", R"({"gameId":9,"index":0})",
             [](RecordGameService& s, Cb cb) { return s.Continue(9, cb); }},
            {"POST", "RecordGames/Finish", R"({"gameId":9,"index":5})",
             [](RecordGameService& s, Cb cb) { return s.Finish(9, 5, cb); }},
            {"GET", "RecordGames/GetTopUsers", "", [](RecordGameService& s, Cb cb) { return s.GetTopUsers(cb); }},
        };
    }
};

// A record game as a server runs it: three questions whose right choice is C,
// a wrong answer ends the run until it is continued for 40 coins.
struct ScriptedRun {
    // Guards the two fields below. The Answer, GetLastGameState and Continue handlers each hold it
    // for their whole body, so a check and the change that follows it cannot be split by another
    // request.
    std::mutex mutex;
    // Set by a wrong answer and cleared only by Continue; while it is set, further answers are
    // refused.
    bool waitingForContinue = false;
    // Counts accepted answers, right or wrong, and is reported as the step count.
    int answered = 0;

    // One member of a GET query or a POST body, as text.
    static std::string Field(const LoopbackRequest& r, const std::string& name) {
        // A query key ends in an equals sign and a body key is quoted and ends in a colon. In
        // {"gameId":900,"index":1,"userAnswer":1} the search for userAnswer starts after its colon
        // and stops at the brace, giving 1. A missing member gives an empty string. This suits
        // plain numbers; a text value would keep its quotes and be cut at a comma.
        const bool get = r.method == "GET";
        const std::string& text = get ? r.query : r.body;
        const std::string key = get ? name + "=" : "\"" + name + "\":";
        auto at = text.find(key);
        if (at == std::string::npos) return "";
        at += key.size();
        const auto end = text.find_first_of(",}&", at);
        return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    // The handlers that use the run's state capture this, so the object must outlive the last
    // request sent to them. The path function is called only during Install and need not live
    // longer.
    void Install(Palquin::Testing::LoopbackServer& server, const std::function<std::string(const char*)>& path) {
        server.Route("POST", path("RecordGames/NewRecordGame"),
                     [](const LoopbackRequest&) { return LoopbackReply::Envelope(0, "", R"({"gameId":900})"); });
        // The question id is 700 plus the index, so step 1 yields 701 and a test can tell from the
        // id which step was served.
        server.Route("GET", path("RecordGames/GetStep"), [](const LoopbackRequest& r) {
            const std::string index = Field(r, "index");
            return LoopbackReply::Envelope(
                0, "",
                R"({"triviaQuestionId":)" + std::to_string(700 + std::stoi(index)) + R"(,"index":)" + index +
                    R"(,"gameId":900,"question":"Q","choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d","time":12})");
        });
        // Choices are numbered from zero on the wire, so this hides A and D and leaves B and the
        // right choice C.
        server.Route("POST", path("RecordGames/UseTwoWrongChoicesHint"),
                     [](const LoopbackRequest&) { return LoopbackReply::Envelope(0, "", "[0,3]"); });
        server.Route("POST", path("RecordGames/Answer"), [this](const LoopbackRequest& r) {
            std::lock_guard lock(mutex);
            // The check stands before the increment so that a refused answer does not count as a
            // step.
            if (waitingForContinue) return LoopbackReply::Envelope(1, "run is over");
            ++answered;
            // 2 is choice C. A right answer gets an empty object, not an empty reply, so the
            // caller receives an output whose correct answer is unset.
            if (Field(r, "userAnswer") == "2") return LoopbackReply::Envelope(0, "", R"({})");
            waitingForContinue = true;
            return LoopbackReply::Envelope(0, "", R"({"correctAnswer":2})");
        });
        // The keys start with capitals here, while the mapping test sends the same reply in lower
        // case; both must be read.
        server.Route("GET", path("RecordGames/GetLastGameState"), [this](const LoopbackRequest&) {
            std::lock_guard lock(mutex);
            return LoopbackReply::Envelope(0, "",
                                           std::string(R"({"CanContinue":)") +
                                               (waitingForContinue ? "true" : "false") +
                                               R"(,"ContinueCoin":40,"StepCount":)" + std::to_string(answered) + "}");
        });
        server.Route("POST", path("RecordGames/Continue"), [this](const LoopbackRequest&) {
            std::lock_guard lock(mutex);
            // Continuing a run that has not stopped is refused, so a second Continue in a row
            // would fail.
            if (!waitingForContinue) return LoopbackReply::Envelope(1, "nothing to continue");
            waitingForContinue = false;
            return LoopbackReply::Envelope(0, "");
        });
        server.Route("POST", path("RecordGames/Finish"),
                     [](const LoopbackRequest&) { return LoopbackReply::Envelope(0, ""); });
    }
};

}  // namespace

TEST_F(RecordGameServiceTest, EveryOperationReachesItsEndpointAndAnswersOnce) {
    LoadRecordGameData(200);
    // The service and the whole table go to the shared check, so a new operation is covered by
    // adding a row to Operations.
    ExpectEachReachesItsEndpointOnce(records, Operations());
    EXPECT_EQ(Coins(), 200) << "a new run without a payload takes nothing";
}

TEST_F(RecordGameServiceTest, AnUnreachableDeviceGetsAnAnswerAtOnceAndNothingIsSentOrDebited) {
    LoadRecordGameData();
    // The balance of 100 would cover the price of 25, so an unchanged balance afterwards cannot
    // come from a lack of coins.
    ExpectEachAnswersAtOnceWhenUnreachable(records, Operations());
    EXPECT_EQ(Coins(), 100);
}

TEST_F(RecordGameServiceTest, ARunOfSeveralStepsWithAHintAWrongAnswerAndAPaidContinue) {
    LoadRecordGameData(100);
    ScriptedRun script;
    script.Install(server, [this](const char* p) { return ApiPath(p); });
    // Drops the start-up request made while loading, so that the recorded road further down begins
    // with NewRecordGame.
    server.ClearRequests();

    auto run = Run<One<NewGameServiceOutput>>([&](auto cb) { return records.NewRecordGame(4, cb); });
    ASSERT_TRUE(run && run->isSucceeded && run->output);
    // Later calls use the id from the reply, as a real caller would, so a badly mapped id would
    // show up in the request bodies checked at the end.
    const std::int64_t gameId = run->output->gameId;
    EXPECT_EQ(gameId, 900);
    EXPECT_EQ(Coins(), 75) << "the entry price";

    // Step 0: answered right.
    auto step = Run<One<GetStepServiceOutput>>([&](auto cb) { return records.GetStep(gameId, 0, cb); });
    ASSERT_TRUE(step && step->output);
    EXPECT_EQ(step->output->id, 700);
    EXPECT_EQ(step->output->time, 12);
    auto answer =
        Run<One<AnswerServiceOutput>>([&](auto cb) { return records.Answer(gameId, 0, MultipleChoice::C, cb); });
    ASSERT_TRUE(answer && answer->isSucceeded && answer->output);
    // No correct answer in the output is how a right choice is reported.
    EXPECT_FALSE(answer->output->correctAnswer);

    // Step 1: two wrong choices hidden, then a wrong answer shows the right one.
    step = Run<One<GetStepServiceOutput>>([&](auto cb) { return records.GetStep(gameId, 1, cb); });
    ASSERT_TRUE(step && step->output);
    EXPECT_EQ(step->output->id, 701);
    EXPECT_EQ(step->output->index, 1);
    auto hint = Run<Many<MultipleChoice>>([&](auto cb) { return records.UseToWrongChoicesHint(gameId, 1, cb); });
    ASSERT_TRUE(hint && hint->isSucceeded && hint->output);
    EXPECT_EQ(*hint->output, (std::vector<MultipleChoice>{MultipleChoice::A, MultipleChoice::D}));
    // B is sent as 1, which is not the script's 2, so the run stops and the reply names C.
    answer = Run<One<AnswerServiceOutput>>([&](auto cb) { return records.Answer(gameId, 1, MultipleChoice::B, cb); });
    ASSERT_TRUE(answer && answer->output);
    EXPECT_EQ(answer->output->correctAnswer, MultipleChoice::C);

    // The run stopped; it may go on for its price.
    auto state = Run<One<GetLastGameStateServiceOutput>>([&](auto cb) { return records.GetLastGameState(gameId, cb); });
    ASSERT_TRUE(state && state->output);
    // The run can be continued for 40 coins after 2 steps: the right answer at step 0 and the
    // wrong one at step 1 both count.
    EXPECT_EQ(*state->output, (GetLastGameStateServiceOutput{true, 40, 2}));
    auto goOn = Run<ServiceResponse<>>([&](auto cb) { return records.Continue(gameId, cb); });
    ASSERT_TRUE(goOn && goOn->isSucceeded);
    // Had the service taken the 40 coins as well, the balance would be 35.
    EXPECT_EQ(Coins(), 75) << "the gameplay screen debits the continue, not the service";
    state = Run<One<GetLastGameStateServiceOutput>>([&](auto cb) { return records.GetLastGameState(gameId, cb); });
    EXPECT_FALSE(state->output->canContinue);

    // Step 2 after the continue, then the run is finished there.
    step = Run<One<GetStepServiceOutput>>([&](auto cb) { return records.GetStep(gameId, 2, cb); });
    EXPECT_EQ(step->output->id, 702);
    answer = Run<One<AnswerServiceOutput>>([&](auto cb) { return records.Answer(gameId, 2, MultipleChoice::C, cb); });
    EXPECT_TRUE(answer->isSucceeded);
    auto finish = Run<ServiceResponse<>>([&](auto cb) { return records.Finish(gameId, 2, cb); });
    EXPECT_TRUE(finish && finish->isSucceeded);

    std::vector<std::string> road;
    // Cutting off the common prefix leaves the bare operation name. The recorded path carries no
    // query, so every GetStep looks alike whatever its index.
    for (const auto& r : server.Requests()) road.push_back(r.path.substr(ApiPath("RecordGames/").size()));
    // The comparison is exact, so an extra, repeated or reordered request fails it too.
    EXPECT_EQ(road, (std::vector<std::string>{"NewRecordGame", "GetStep", "Answer", "GetStep", "UseTwoWrongChoicesHint",
                                              "Answer", "GetLastGameState", "Continue", "GetLastGameState", "GetStep",
                                              "Answer", "Finish"}));
    EXPECT_EQ(server.RequestsTo(ApiPath("RecordGames/NewRecordGame"))[0].body, R"({"categoryId":4})");
    // The run stopped at step 1, yet index 0 is expected: the service sends that value itself,
    // whereas Finish below passes on the step it was given.
    EXPECT_EQ(server.RequestsTo(ApiPath("RecordGames/Continue"))[0].body, R"({"gameId":900,"index":0})");
    EXPECT_EQ(server.RequestsTo(ApiPath("RecordGames/Finish"))[0].body, R"({"gameId":900,"index":2})");
    EXPECT_EQ(Coins(), 75);
}

TEST_F(RecordGameServiceTest, TheEntryPriceIsTakenOnlyWhenTheReplyCarriesARunWithResultOk) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        int coinsAfter;
        std::optional<std::int64_t> gameId;
    };
    // The price is due only when result code 0 and a run come together, which leaves 100 - 25 = 75
    // in the first case alone. The refusal with code 14 still hands its run to the caller, so
    // having an output does not prove that coins were taken.
    const Case cases[] = {
        {"a new run", LoopbackReply::Envelope(0, "", R"({"gameId":5})"), 75, 5},
        {"a refusal that still names a run", LoopbackReply::Envelope(14, "no", R"({"gameId":6})"), 100, 6},
        {"success without a run", LoopbackReply::Envelope(0, ""), 100, std::nullopt},
        {"HTTP 500", LoopbackReply::Status(500), 100, std::nullopt},
        {"dropped connection", LoopbackReply::Close(), 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again puts the balance back to 100; without it, the cases after the first would
        // start from 75.
        LoadRecordGameData(100);
        // No balance in this test is negative, so -1 left here would mean the callback never ran.
        int coinsInCallback = -1;
        auto r = Call<One<NewGameServiceOutput>>("POST", "RecordGames/NewRecordGame", c.reply, [&](auto cb) {
            // The wrapper reads the balance at the moment the service answers and then passes the
            // reply on; without that last call, Run would never get its answer. It copies cb
            // because the wrapper is called after this lambda has returned.
            return records.NewRecordGame(std::nullopt, 8, [&, cb](const auto& x) {
                coinsInCallback = Coins();
                cb(x);
            });
        });
        ASSERT_TRUE(r);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(coinsInCallback, c.coinsAfter) << "debited before the caller runs";
        // Wrapping the id in an optional lets one comparison cover both a missing run and a wrong
        // id.
        EXPECT_EQ(r->output ? std::optional(r->output->gameId) : std::nullopt, c.gameId);
    }
}

TEST_F(RecordGameServiceTest, RepliesAreMappedToTheServiceRecords) {
    LoadRecordGameData();
    auto categories = Call<Many<GetCategoriesServiceOutput>>(
        "GET", "RecordGames/GetCategories",
        LoopbackReply::Envelope(
            0, "",
            R"([{"id":3,"grade":2,"title":"Art","uniqName":"art","isSpecial":true},{"id":0,"title":"Any"}])"),
        [&](auto cb) { return records.GetCagetories(cb); });
    ASSERT_TRUE(categories && categories->output);
    // The second category sends only id and title. Its grade then falls back to None, the special
    // flag to false, and the unique name stays unset instead of becoming an empty string.
    EXPECT_EQ(*categories->output,
              (std::vector<GetCategoriesServiceOutput>{{3, Grade::B, "Art", "art", true},
                                                       {0, Grade::None, "Any", std::nullopt, false}}));
    EXPECT_TRUE((*categories->output)[1].id.has_value()) << "an id of 0 is still an id";

    auto top = Call<Many<TopUserServiceOutput>>(
        "GET", "RecordGames/GetTopUsers",
        LoopbackReply::Envelope(0, "",
                                R"([{"avatar":"1-2","displayName":"Sara","level":9,"score":41,"userId":77},)"
                                R"({"displayName":"Reza","level":4,"score":30,"userId":88}])"),
        [&](auto cb) { return records.GetTopUsers(cb); });
    ASSERT_TRUE(top && top->output);
    // The fifth value is the place in the list. The reply does not send it; it is counted from one
    // in the order received, so Sara gets 1 and Reza 2. A missing avatar stays unset.
    EXPECT_EQ(*top->output, (std::vector<TopUserServiceOutput>{{"1-2", "Sara", 9, 41, 1, 77},
                                                               {std::nullopt, "Reza", 4, 30, 2, 88}}));

    auto state = Call<One<GetLastGameStateServiceOutput>>(
        "GET", "RecordGames/GetLastGameState", LoopbackReply::Envelope(0, "", R"({"canContinue":false,"stepCount":7})"),
        [&](auto cb) { return records.GetLastGameState(1, cb); });
    // Without a continue price in the reply the field stays unset, which is different from a price
    // of 0.
    EXPECT_EQ(state->output, (GetLastGameStateServiceOutput{false, std::nullopt, 7}));

    auto step = Call<One<GetStepServiceOutput>>("GET", "RecordGames/GetStep",
                                                LoopbackReply::Envelope(0, "", StepJson(555, 3)),
                                                [&](auto cb) { return records.GetStep(1, 3, cb); });
    ASSERT_TRUE(step && step->output);
    EXPECT_EQ(step->output->id, 555);
    EXPECT_EQ(step->output->imageUrl, "https://img/1.png");
    EXPECT_FALSE(step->output->audioUrl);
    EXPECT_FALSE(step->output->videoUrl);

    auto extra = Call<One<UseExtraTimeServiceOutput>>(
        "POST", "RecordGames/UseExtraTime", LoopbackReply::Envelope(0, "", R"({"remainingSeconds":19})"),
        [&](auto cb) { return records.UseExtraTime(1, 0, cb); });
    // Comparing the optional itself with the expected record makes a missing output a plain
    // failure instead of a read through an empty optional.
    EXPECT_EQ(extra->output, (UseExtraTimeServiceOutput{19}));
    auto right = Call<One<CorrectAnswerServiceOutput>>(
        "GET", "RecordGames/GetCorrectAnswer", LoopbackReply::Envelope(0, "", R"({"correctAnswer":3})"),
        [&](auto cb) { return records.GetCorrectAnswer(1, 0, cb); });
    EXPECT_EQ(right->output, (CorrectAnswerServiceOutput{MultipleChoice::D}));

    // A failed list call gives no output at all, so callers can tell it from an empty ranking.
    auto failed = Call<Many<TopUserServiceOutput>>("GET", "RecordGames/GetTopUsers", LoopbackReply::Status(503),
                                                   [&](auto cb) { return records.GetTopUsers(cb); });
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isSucceeded);
    EXPECT_FALSE(failed->output);
}

TEST_F(RecordGameServiceTest, AnInvalidTokenIsHandledCentrallyForEveryCallAllowAnsweringTwiceIncluded) {
    LoadRecordGameData();
    const Op* allowTwice = nullptr;
    const Op* continueRun = nullptr;
    // The pointers above will point into this vector, so it must be a named local that lives until
    // the end of the test.
    const auto ops = Operations();
    for (const Op& op : ops) {
        if (std::string(op.path) == "RecordGames/AllowAnsweringMultipleTime") allowTwice = &op;
        if (std::string(op.path) == "RecordGames/Continue") continueRun = &op;
    }
    for (const Op* op : {allowTwice, continueRun}) {
        // Stops the test if a path in the table was renamed and the search above found nothing.
        ASSERT_TRUE(op);
        SCOPED_TRACE(op->path);
        // Set anew in each round because the 401 of the round before has dropped the access token.
        tokens.Set("tok-1", "ref-1", Services::Infrastructure::ServerTime::now(), 3600);
        server.Route(op->method, ApiPath(op->path), LoopbackReply::Status(401));
        std::optional<ServiceResponse<>> r;
        runner.Start(op->start(records, [&](const ServiceResponse<>& x) { r = x; }));
        ASSERT_TRUE(Await([&] { return r.has_value(); }));
        EXPECT_FALSE(r->isSucceeded);
        // The call still counts as failed; the handled flag tells the caller that the central code
        // has already reacted to it.
        EXPECT_TRUE(r->isHandled);
        EXPECT_FALSE(tokens.accessToken()) << "the refused token is dropped";
        EXPECT_TRUE(tokens.tokens()) << "the refresh token stays for the next sign-in";
    }
}
