// The question player's five actions on the loopback server: each goes to the
// turn-based or the group-match area by its flag and comes back as a neutral
// result with the service response's flags; and the question decoder.

#include "Services/Groups/GroupsFixture.h"

#include "Core/Json/JsonCodec.h"
#include "Services/GameService.h"
#include "Services/GroupGameService.h"
#include "Services/MultiChoiceHelper.h"
#include "Services/QuestionDeserializer.h"
#include "WebApi/GameApi.h"
#include "WebApi/GroupGameApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Domain::MultiChoice;
using Palquin::Domain::Enums::MultipleChoice;
using Palquin::Domain::Games::Questions::Question;
using Palquin::Platform::Engine::Routine;
using Palquin::Testing::LoopbackReply;

namespace {

// D is the fallback of the chain, so a value outside the four choices would also read as "D" in a
// test's output.
const char* Letter(MultipleChoice c) { return c == MultipleChoice::A   ? "A"
                                              : c == MultipleChoice::B ? "B"
                                              : c == MultipleChoice::C ? "C"
                                                                       : "D"; }

// What reached the callback, as one comparable line.
struct Answer {
    // Responses of different output types are reduced to this one type, so the tests can check
    // success, status and error text in the same way for all five actions.
    ServiceResponse<> flags;
    std::string output;  // "none" when the response carries no result
};

// The helper under test sits on the two real services, which share one loopback server, so a test
// can see which area a call reached. The members build on one another from top to bottom: folder,
// storage, apis, services, helper. That order has to be kept, since each is constructed from those
// above it.
class MultiChoiceHelperTest : public Palquin::Testing::GroupsFixture {
protected:
    Palquin::Testing::ScratchFolder cacheFolder{"palquin-multichoice"};
    Palquin::Testing::DeviceStorage cacheStorage{cacheFolder.path};
    WebApi::GameApi gameApi{apiBuilder, urls, json, responseHandler, slot};
    WebApi::GroupGameApi groupGameApi{apiBuilder, urls, json, responseHandler, slot};
    GameService games{gameApi, account, startup, serviceResponses, reachability};
    GroupGameService groupGames{groupGameApi, serviceResponses, reachability, groups, account, cacheStorage.repository};
    MultiChoiceHelper multiChoice{games, groupGames};

    using Start = std::function<Routine(MultiChoiceHelper&, bool, std::function<void(Answer)>)>;

    // Like the other factories below, this returns a function instead of starting the call, so one
    // table entry can be run in both modes. The text keeps three outcomes apart: "none" for no
    // result, "correct=none" for a result without a correct answer, and for example "correct=B"
    // when the result names one.
    static Start AnswerWith(MultipleChoice choice) {
        return [choice](MultiChoiceHelper& h, bool group, std::function<void(Answer)> done) {
            return h.Answer(group, 500, 1, choice, [done](const auto& r) {
                done({r, !r.output                  ? "none"
                         : r.output->correctAnswer ? std::string("correct=") + Letter(*r.output->correctAnswer)
                                                   : "correct=none"});
            });
        };
    }
    static Start RightChoice() {
        return [](MultiChoiceHelper& h, bool group, std::function<void(Answer)> done) {
            return h.GetCorrectAnswer(group, 500, 1, [done](const auto& r) {
                // Here the choice inside the result is not optional, unlike in the result of
                // Answer, so a result always yields a letter and there is no "correct=none".
                done({r, r.output ? std::string("correct=") + Letter(r.output->correctAnswer) : "none"});
            });
        };
    }
    static Start ExtraTime() {
        return [](MultiChoiceHelper& h, bool group, std::function<void(Answer)> done) {
            return h.UseExtraTime(group, 500, 1, [done](const auto& r) {
                done({r, r.output ? "remaining=" + std::to_string(r.output->remainingSeconds) : "none"});
            });
        };
    }
    static Start AnswerTwice() {
        return [](MultiChoiceHelper& h, bool group, std::function<void(Answer)> done) {
            // This action has no result of its own, so it reports "none" on success as well; only
            // the flags tell success from failure.
            return h.AllowAnsweringMultipleTime(group, 500, 1,
                                                [done](const ServiceResponse<>& r) { done({r, "none"}); });
        };
    }
    static Start Hint() {
        return [](MultiChoiceHelper& h, bool group, std::function<void(Answer)> done) {
            return h.UseToWrongChoicesHint(group, 500, 1, [done](const auto& r) {
                // The letters follow the order of the list, so [0,1] gives "hide=AB". An empty
                // list would give "hide=", which stays distinct from the "none" of a missing
                // result.
                std::string hide = "hide=";
                if (r.output)
                    for (auto c : *r.output) hide += Letter(c);
                done({r, r.output ? hide : "none"});
            });
        };
    }

    // Runs one action to its callback and demands that the callback comes exactly once. If it
    // never comes, the result is empty and the caller's ASSERT_TRUE ends the test.
    std::optional<Answer> Play(const Start& start, bool isInGroup) {
        std::optional<Answer> out;
        int answers = 0;
        runner.Start(start(multiChoice, isInGroup, [&](Answer a) {
            ++answers;
            out = std::move(a);
        }));
        EXPECT_TRUE(Await([&] { return out.has_value(); }));
        // The extra frames give a second callback the chance to arrive while the captured locals
        // are still alive, so it is counted rather than missed.
        RunFrames(3);
        EXPECT_EQ(answers, 1);
        return out;
    }
};

}  // namespace

// Each action is run in both modes with the same arguments. Where an action has a result, the two
// areas usually answer differently, so the output tells who replied: for "answer" the turn-based 1
// becomes B and the group's 3 becomes D.
TEST_F(MultiChoiceHelperTest, EachActionGoesToTheAreaOfItsModeAndComesBackNeutral) {
    struct Case {
        const char* name;
        Start start;
        const char* method;
        const char* operation;     // the same name in both areas
        const char* turnReply;     // the model each area answers
        const char* groupReply;
        const char* turnOutput;    // the neutral result of each
        const char* groupOutput;
        // For the help actions this is just the beginning of the body, without the closing brace,
        // so fields after the index are allowed.
        const char* sent;          // how the body or query starts, the same in both areas
    };
    const Case cases[] = {
        {"answer", AnswerWith(MultipleChoice::C), "POST", "Answer", R"({"correctAnswer":1})", R"({"correctAnswer":3})",
         "correct=B", "correct=D", R"({"gameId":500,"index":1,"userAnswer":2})"},
        {"right answer", AnswerWith(MultipleChoice::B), "POST", "Answer", "{}", "{}", "correct=none", "correct=none",
         R"({"gameId":500,"index":1,"userAnswer":1})"},
        {"right choice after the time ran out", RightChoice(), "GET", "GetCorrectAnswer", R"({"correctAnswer":2})",
         R"({"correctAnswer":0})", "correct=C", "correct=A", "gameId=500&index=1"},
        {"extra time", ExtraTime(), "POST", "UseExtraTime", R"({"remainingSeconds":25})",
         R"({"remainingSeconds":15})", "remaining=25", "remaining=15", R"({"gameId":500,"index":1)"},
        {"answer twice", AnswerTwice(), "POST", "AllowAnsweringMultipleTime", "null", "null", "none", "none", R"({"gameId":500,"index":1)"},
        {"two wrong choices", Hint(), "POST", "UseTwoWrongChoicesHint", "[0,1]", "[2,3]", "hide=AB", "hide=CD", R"({"gameId":500,"index":1)"},
    };
    for (const Case& c : cases) {
        for (bool isInGroup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (isInGroup ? " in a group match" : " in a turn-based match"));
            const std::string turnPath = ApiPath(std::string("TurnBasedGames/") + c.operation);
            const std::string groupPath = ApiPath(std::string("GroupGames/") + c.operation);
            // Both areas are given a reply although just one should be called. A call to the wrong
            // area then gets an answer too and is caught by the path and the number of requests.
            server.Route(c.method, turnPath, LoopbackReply::Envelope(0, "", c.turnReply));
            server.Route(c.method, groupPath, LoopbackReply::Envelope(0, "", c.groupReply));
            // The list would otherwise still hold the requests of the runs before, and the check
            // for exactly one request would fail from the second run on.
            server.ClearRequests();
            auto a = Play(c.start, isInGroup);
            ASSERT_TRUE(a);
            EXPECT_TRUE(a->flags.isSucceeded);
            EXPECT_EQ(a->output, isInGroup ? c.groupOutput : c.turnOutput);
            const auto requests = server.Requests();
            ASSERT_EQ(requests.size(), 1u) << "the other area hears nothing";
            EXPECT_EQ(requests[0].path, isInGroup ? groupPath : turnPath);
            const std::string sent = std::string(c.method) == "GET" ? requests[0].query : requests[0].body;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for the prefix.
            EXPECT_EQ(sent.rfind(c.sent, 0), 0u) << sent;
        }
    }
}

// A failure must look the same in both modes: no result, but the status, code and handled flag of
// the service response passed on. The refusal carries a model with 40 seconds on purpose, to show
// that a model in a refused reply is dropped. Of these cases only the refused token comes back as
// already handled.
TEST_F(MultiChoiceHelperTest, AFailedActionKeepsTheFlagsAndCarriesNoResult) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        std::int64_t status;
        Domain::Enums::ApiResultCode code;
        bool handled;
    };
    const Case cases[] = {
        {"refusal with a model", LoopbackReply::Envelope(14, "no coins", R"({"remainingSeconds":40})"), 200,
         static_cast<Domain::Enums::ApiResultCode>(14), false},
        {"HTTP 500", LoopbackReply::Status(500), 500, Domain::Enums::ApiResultCode::Error, false},
        {"refused token", LoopbackReply::Status(401), 401, Domain::Enums::ApiResultCode::Error, true},
    };
    for (const Case& c : cases) {
        for (bool isInGroup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (isInGroup ? " in a group match" : " in a turn-based match"));
            // The tokens are set again for each run, so that it starts from the same state
            // whatever a refused token did to them in the run before.
            tokens.Set("tok-1", "ref-1", ServerTime::now(), 3600);
            server.Route("POST", ApiPath(isInGroup ? "GroupGames/UseExtraTime" : "TurnBasedGames/UseExtraTime"),
                         c.reply);
            auto a = Play(ExtraTime(), isInGroup);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->flags.isSucceeded);
            EXPECT_EQ(a->output, "none");
            EXPECT_EQ(a->flags.httpStatusCode, c.status);
            EXPECT_EQ(a->flags.resultCode, c.code);
            EXPECT_EQ(a->flags.isHandled, c.handled);
            if (std::string(c.name) == "refusal with a model") {
                // Checked for this case alone, since it is the one whose reply brings a text of
                // its own.
                EXPECT_EQ(a->flags.errorMessage, "no coins");
            }
        }
    }
}

// A category has to be passed with each call, but the expected questions hold nothing of it: they
// are built from the JSON alone.
TEST(QuestionDeserializer, ReadsQuestionsUnderTheJsonRules) {
    Core::Json::JsonService json;
    QuestionDeserializer questions(json);
    const Domain::Enums::Category unused{3, "Art", "art"};

    // "Index" with a capital letter still fills the index, so key names match regardless of case.
    // The unknown keys are passed over, including one with a nested object and array.
    auto q = questions.Deserialize(
        R"({"id":7,"Index":2,"question":"Who?","choiceA":"a","choiceB":"b","imageUrl":"https://i/1.png",)"
        R"("correctAnswer":3,"time":20,"hint":"unknown keys are skipped","extra":{"deep":[1]}})",
        unused);
    ASSERT_TRUE(q);
    Question expected;
    expected.id = 7;
    expected.index = 2;
    expected.question = "Who?";
    expected.choiceA = "a";
    expected.choiceB = "b";
    expected.imageUrl = "https://i/1.png";
    expected.correctAnswer = MultipleChoice::D;
    expected.time = 20;
    EXPECT_EQ(*q, expected) << "missing keys keep their defaults";

    auto all = questions.DeserializeAll(R"([{"id":1},{"id":2,"gameId":90}])", unused);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[1].gameId, 90);
    // The JSON text null is valid and gives no value, for a list as for a single question. Text
    // that breaks off, as in the last line, throws instead, so a caller has to be ready for both.
    EXPECT_FALSE(questions.DeserializeAll("null", unused));
    EXPECT_FALSE(questions.Deserialize("null", unused));
    EXPECT_THROW(questions.Deserialize("{\"id\":", unused), Core::Json::JsonError);
}
