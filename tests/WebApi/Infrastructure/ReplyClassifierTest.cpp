/*
 * Checks how the outcome of a transfer becomes a response: five failure and success flags, a
 * result code, a message, the envelope and the model. A table of outcomes goes through Classify
 * with a tree reader for the model and again without one. The later tests compare two ways of
 * reading the same body, straight from the text and through a parsed tree, and expect the same
 * visible answer from both. The last test passes a counting sink to ClassifyInto, to see how often
 * a model is started and dropped when a body has to be read a second time.
 */
#include "WebApi/Infrastructure/ReplyClassifier.h"

#include "Core/Json/JsonCodec.h"

#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Models/Games/GameModels.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

using namespace Palquin::WebApi::Infrastructure;

namespace {

// A small model for the typed cases: {"value": <int>}.
struct Model {
    // Stays 0 when the model object has no "value" member, so an empty object still gives a Model.
    std::int64_t value = 0;
};

// Signals a bad model by throwing, which Classify has to turn into an unparsed body. The table's
// model [1] takes this way: it is an array, so as_object throws before a Model exists.
Model ReadModel(const boost::json::value& v) {
    const auto& o = v.as_object();  // throws on a model of the wrong shape
    Model m;
    // if_contains gives a null pointer for an absent name, which is no error here. as_int64 does
    // no conversion: a value held as text or as a double throws.
    if (auto* p = o.if_contains("value")) m.value = p->as_int64();
    return m;
}

// One row of the table: the first five fields are what the transport reports, the rest what the
// response must then show. Rows are filled by position, so a field added or moved here shifts the
// columns of kCases.
struct Case {
    const char* name;
    TransportResult transport;
    std::int64_t status;
    const char* errorText;
    // Unset means that the outcome carries no body, "" that it carries an empty one. With
    // transport success and status 200 both must give "Response body is empty."
    std::optional<std::string> body;
    // expected
    bool isSucceeded, isApiError, isHttpError, isNetworkError, isProtocolError;
    // The value -1 does not by itself mean that no code was read: the row with status 500 and
    // "code":-1 expects it as a real API code, with isApiError set. The flags tell the two apart.
    std::int32_t resultCode;
    // Unset is an expectation too: a reply with code 1 and a null message is an API error without
    // any text, and no default text may be put in.
    std::optional<std::string> errorMessage;
    // Whether the envelope is kept, which is separate from success. The body {} is a protocol
    // error that keeps its envelope, while a code of 4294967296, too big for 32 bits, leaves none.
    bool hasResult;
    // The expected "value" of the model. A failed reply can still carry one: code 17 with
    // {"value":9} is an API error whose payload is 9.
    std::optional<std::int64_t> payload;
};

// One-letter names keep each row of the table within its columns.
constexpr auto S = TransportResult::Success;
constexpr auto C = TransportResult::ConnectionError;
constexpr auto P = TransportResult::ProtocolError;
constexpr auto D = TransportResult::DataProcessingError;
constexpr auto I = TransportResult::InProgress;
// A single name serves both kinds of optional in the rows, since nullopt converts to the text and
// to the number alike.
constexpr std::nullopt_t none = std::nullopt;

// clang-format off
const Case kCases[] = {
    // name                       transport status err   body
    //   succ   api    http   net    proto  code  errorMessage                                       result payload
    {"network error with text",   C, 0,   "Couldn't connect to server", none,
       false, false, false, true,  false, -1, "Couldn't connect to server",                  false, none},
    {"network error, no text",    C, 0,   "", none,
       false, false, false, true,  false, -1, "Network request failed.",                     false, none},
    {"time-out",                  C, 0,   "Timeout was reached", none,
       false, false, false, true,  false, -1, "Timeout was reached",                         false, none},
    {"network error and status",  C, 502, "", none,
       false, false, true,  true,  false, -1, "Network request failed.",                     false, none},
    {"data not processed",        D, 200, "bad encoding", R"({"code":0})",
       false, false, false, false, true,  -1, "Response data could not be processed.",       false, none},
    {"404 without body",          P, 404, "HTTP 404", "",
       false, false, true,  false, true,  -1, "Response body is empty.",                     false, none},
    {"404 with Ok code",          P, 404, "", R"({"code":0})",
       false, false, true,  false, true,  -1, "HTTP failure contained a success result code.", true, none},
    {"401 with code 5",           P, 401, "", R"({"code":5,"message":"token expired"})",
       false, true,  true,  false, false,  5, "token expired",                               true, none},
    {"503 empty body",            P, 503, "", "",
       false, false, true,  false, true,  -1, "Response body is empty.",                     false, none},
    {"500 with code -1, message", P, 500, "", R"({"code":-1,"message":"boom"})",
       false, true,  true,  false, false, -1, "boom",                                        true, none},
    {"500 with code, null msg",   P, 500, "", R"({"code":1,"message":null})",
       false, true,  true,  false, false,  1, none,                                          true, none},
    {"status 500 reported as success", S, 500, "", R"({"code":3,"message":"m"})",
       false, true,  true,  false, false,  3, "m",                                           true, none},
    {"200 empty body",            S, 200, "", "",
       false, false, false, false, true,  -1, "Response body is empty.",                     false, none},
    {"200 no body at all",        S, 200, "", none,
       false, false, false, false, true,  -1, "Response body is empty.",                     false, none},
    {"200 null",                  S, 200, "", "null",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 malformed",             S, 200, "", R"({"code":0,)",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 trailing garbage",      S, 200, "", R"({"code":0} x)",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 array",                 S, 200, "", "[1,2]",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    // The envelope is read by the JSON service's ordinary number and text rules.
    {"200 code as text",          S, 200, "", R"({"code":"0"})",
       true,  false, false, false, false,  0, none,                                          true,  none},
    {"200 integral code, number message", S, 200, "", R"({"code":17.0,"message":12})",
       false, true,  false, false, false, 17, "12",                                          true,  none},
    {"200 code as a fraction",    S, 200, "", R"({"code":1.5})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 code as a bool",        S, 200, "", R"({"code":true})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 message as an object",  S, 200, "", R"({"code":1,"message":{}})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 cut emoji in message",  S, 200, "", R"({"code":1,"message":"x\ud83d"})",
       false, true,  false, false, false,  1, "x\xEF\xBF\xBD",                                true,  none},
    {"200 code out of int32",     S, 200, "", R"({"code":4294967296})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 no code",               S, 200, "", R"({})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          true,  none},
    {"200 null code, with model", S, 200, "", R"({"code":null,"model":{"value":4}})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          true,  4},
    {"200 model of wrong shape",  S, 200, "", R"({"code":0,"model":[1]})",
       false, false, false, false, true,  -1, "Response body could not be parsed.",          false, none},
    {"200 success with model",    S, 200, "", R"({"code":0,"message":null,"model":{"value":7}})",
       true,  false, false, false, false,  0, none,                                          true,  7},
    {"200 names in any case",     S, 200, "", R"({"Code":0,"MODEL":{"value":8},"extra":[{}]})",
       true,  false, false, false, false,  0, none,                                          true,  8},
    {"204 success, null model",   S, 204, "", R"({"code":0,"model":null})",
       true,  false, false, false, false,  0, none,                                          true,  none},
    {"200 api error keeps model", S, 200, "", R"({"code":17,"message":"not in group","model":{"value":9}})",
       false, true,  false, false, false, 17, "not in group",                                true,  9},
    {"200 code without member",   S, 200, "", R"({"code":3})",
       false, true,  false, false, false,  3, none,                                          true,  none},
    {"HTTP error keeps model",    P, 400, "", R"({"code":2,"message":"gone","model":{"value":1}})",
       false, true,  true,  false, false,  2, "gone",                                        true,  1},
    {"status 0 with readable body", S, 0, "", R"({"code":0})",
       false, false, false, false, true,  -1, "Unexpected transport response.",              true,  none},
    {"in progress with body",     I, 200, "", R"({"code":0})",
       false, false, false, false, true,  -1, "Unexpected transport response.",              true,  none},
    {"in progress, client text",  I, 0, "aborted", R"({"code":0})",
       false, false, false, false, true,  -1, "aborted",                                     true,  none},
};
// clang-format on

}  // namespace

// Runs each row through the typed form and then, except for one row, through the plain form.
TEST(ReplyClassifier, ClassifiesEveryOutcomeAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string_view> body;
        // The outcome gets a view of the row's own text. kCases is static, so that text outlives
        // every response made from it. An unset body is left unset and does not become an empty
        // one.
        if (c.body) body = *c.body;
        TransferOutcome outcome{c.transport, c.status, c.errorText, body};
        HttpResponse<Model> r = Classify<Model>(outcome, ReadModel);
        // The flags are compared one by one because they can be set together. A connection error
        // with status 502 is both a network and an HTTP error, and status 401 with code 5 is both
        // an API and an HTTP error.
        EXPECT_EQ(r.isSucceeded, c.isSucceeded);
        EXPECT_EQ(r.isApiError, c.isApiError);
        EXPECT_EQ(r.isHttpError, c.isHttpError);
        EXPECT_EQ(r.isNetworkError, c.isNetworkError);
        EXPECT_EQ(r.isProtocolError, c.isProtocolError);
        EXPECT_EQ(static_cast<std::int32_t>(r.resultCode), c.resultCode);
        EXPECT_EQ(r.errorMessage, c.errorMessage);
        // The status is passed on as reported whatever the classification, so 0 is expected where
        // no answer came.
        EXPECT_EQ(r.httpStatusCode, c.status);
        EXPECT_EQ(r.result.has_value(), c.hasResult);
        // A mismatch here ends the whole test, leaving the later rows unchecked, because the next
        // step reads through the optional. The EXPECT checks above let the loop go on.
        ASSERT_EQ(r.payload.has_value(), c.payload.has_value());
        if (c.payload) {
            EXPECT_EQ(r.payload->value, *c.payload);
        }

        // The plain form classifies the same way, except that it never reads the
        // model (so a model of the wrong shape cannot fail it).
        if (std::string_view(c.name) == "200 model of wrong shape") continue;
        // Same outcome, no model reader. Code, message and success must not depend on whether the
        // caller asked for a model.
        HttpResponse<> plain = Classify(outcome);
        EXPECT_EQ(plain.isSucceeded, r.isSucceeded);
        EXPECT_EQ(plain.resultCode, r.resultCode);
        EXPECT_EQ(plain.errorMessage, r.errorMessage);
    }
}

TEST(ReplyClassifier, PlainFormIgnoresTheModelWhateverItsShape) {
    // Without a model reader, an odd model cannot make a plain reply unreadable.
    HttpResponse<> r = Classify({TransportResult::Success, 200, "", R"({"code":0,"model":[1,"x"]})"});
    EXPECT_TRUE(r.isSucceeded);
    ASSERT_TRUE(r.result.has_value());
    // A code sent as 0 must count as present. The table's body {} shows the other side: without a
    // code the reply is a protocol error, not a success with a default of 0.
    EXPECT_TRUE(r.result->hasCode);
}

TEST(ReplyClassifier, AnEnvelopeLeftHalfStreamedIsTheTreesOrNone) {
    // The streaming read fills the response's envelope in place; where it stops
    // half-way, the envelope is the tree reader's, or none for a body it refuses.
    struct Case {
        const char* body;
        bool hasResult;
    };
    // The first two bodies repeat a name, once in another letter case, and are still readable. The
    // other three go wrong only after a message "a" has been read: a comma before a closing
    // bracket, a second value after the envelope, a code that is no number. Anything left over
    // from the first read would show up in r.result.
    for (const Case& c : {Case{R"({"code":3,"message":"a","Message":"b"})", true},
                          Case{R"({"message":"a","code":4,"code":5})", true},
                          Case{R"({"code":0,"message":"a","x":[1,]})", false},
                          Case{R"({"code":0,"message":"a"} {})", false},
                          Case{R"({"message":"a","code":"x"})", false}}) {
        SCOPED_TRACE(c.body);
        HttpResponse<> r = Classify({TransportResult::Success, 200, "", c.body});
        ASSERT_EQ(r.result.has_value(), c.hasResult);
        if (!c.hasResult) {
            EXPECT_EQ(r.errorMessage, std::string(Messages::BodyNotParsed));
            continue;
        }
        // The expected envelope is worked out by the tree reader on the spot. The test therefore
        // fixes that both readers choose the same one of two repeated members, without stating
        // which one that is.
        const auto tree = Palquin::Core::Json::FromValue<Result>(Palquin::Core::Json::Detail::Parse(c.body));
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(r.result->code(), tree->code());
        EXPECT_EQ(r.result->message, tree->message);
        // With status 200 and a successful transport the response's code is the envelope's own, so
        // it must follow the tree as well.
        EXPECT_EQ(r.resultCode, tree->code());
    }
}

TEST(ReplyClassifier, ReaderErrorsOfAnyKindBecomeUnparsed) {
    // Throws an int, which is not derived from std::exception, so a handler that catches only
    // standard exceptions would let it through to the caller.
    auto throwsOther = [](const boost::json::value&) -> Model { throw 42; };
    HttpResponse<Model> r =
        Classify<Model>({TransportResult::Success, 200, "", R"({"code":0,"model":{}})"}, throwsOther);
    EXPECT_TRUE(r.isProtocolError);
    EXPECT_EQ(r.errorMessage, std::string("Response body could not be parsed."));
    EXPECT_FALSE(r.payload.has_value());
    // A model that cannot be read takes the envelope with it, although "code":0 itself was
    // readable.
    EXPECT_FALSE(r.result.has_value());
}

namespace {

using Palquin::WebApi::Models::Games::GameApiOutput;
using Palquin::WebApi::Models::Games::GetStepApiOutput;

// Satisfies the builder, which needs a transport to make requests. The outcomes are set on the
// requests by hand, so nothing has to be sent.
class NoTransport : public IHttpTransport {
public:
    Palquin::Platform::Engine::AsyncOperationPtr Start(const RequestPtr&) override { return nullptr; }
};

// Everything a caller sees of a response, the model as the writer writes it.
template <class M>
std::string Seen(const HttpResponse<M>& r) {
    // Flags print as 0 or 1 without gaps. The body {"code":0} with status 200 gives "10000 0 - 200
    // result 1 0 -", where "-" stands for an absent message. A body with the message "-" would
    // look the same as one without, so avoid that text in the lists below.
    std::string seen = std::to_string(r.isSucceeded) + std::to_string(r.isApiError) + std::to_string(r.isHttpError) +
                       std::to_string(r.isNetworkError) + std::to_string(r.isProtocolError) + " " +
                       std::to_string(static_cast<int>(r.resultCode)) + " " + r.errorMessage.value_or("-") + " " +
                       std::to_string(r.httpStatusCode);
    if (r.result) {
        seen += " result " + std::to_string(r.result->hasCode) + " " + std::to_string(static_cast<int>(r.result->code())) +
                " " + r.result->message.value_or("-");
    }
    // The payload is touched only where there is a model type; for void this branch is not
    // compiled at all.
    if constexpr (!std::is_void_v<M>) {
        // Comparing the written JSON spares the models an equality operator and shows a difference
        // in the failure output.
        if (r.payload) seen += " payload " + Palquin::Core::Json::Write(*r.payload);
    }
    return seen;
}

// The typed handler reads the body straight from the text; the classifier with a
// reader of its own reads it through the parsed tree. Both must agree on every body.
template <class M>
void ExpectHandlerSameAsTree(const std::vector<std::string>& bodies) {
    NoTransport transport;
    HttpRequest builder(nullptr, transport);
    HttpResponseHandler handler;
    // Both statuses are reported with a successful transport. The 404 round checks that the
    // readers also agree where a readable body belongs to an HTTP failure.
    for (std::int64_t status : {200, 404}) {
        for (const std::string& body : bodies) {
            SCOPED_TRACE(std::to_string(status) + " " + body);
            RequestPtr request = builder.Get("http://127.0.0.1:1/x", {});
            // Takes the place of a transfer. The outcome's body is a view, so the request and the
            // body stay in scope until all the reads below are done.
            request->SetOutcome(TransportResult::Success, status, "", body);
            const TransferOutcome outcome = request->Outcome();
            const auto tree = Classify<M>(outcome, [](const boost::json::value& model) {
                return std::move(*Palquin::Core::Json::FromValue<M>(model));
            });
            EXPECT_EQ(Seen(handler.Handle<M>(*request)), Seen(tree));
            // Without a model: the envelope alone, against a tree read that ignores the model.
            const auto plainTree = Classify<int>(outcome, [](const boost::json::value&) { return 0; });
            // The conversion drops the int payload. Without it Seen would add a payload part for
            // each body with a model, and the plain handler's answer has none.
            HttpResponse<> plainOfTree = plainTree;
            EXPECT_EQ(Seen(handler.Handle(*request)), Seen(plainOfTree));
        }
    }
}

}  // namespace

TEST(ReplyClassifier, TypedHandlerReadsEveryBodyAsTheTreeDoes) {
    const std::string step = R"({"triviaQuestionId":12,"index":2,"choiceA":"الف","gameId":5,"question":"q","time":20})";
    // No expected answers are listed: the readers only have to agree, on refusals too. The bodies
    // put the model before the code, repeat names in the same and in another letter case, and nest
    // a "model" inside another member. The byte 0xff, which is not valid UTF-8, stands in an
    // ordinary literal of its own because a raw string would keep the escape as four characters.
    ExpectHandlerSameAsTree<GetStepApiOutput>({
        R"({"code":0,"message":null,"model":)" + step + "}",
        R"({"model":)" + step + R"(,"code":0})",
        R"({"Code":0,"MESSAGE":"m","Model":)" + step + "}",
        R"({"code":0,"model":null})",
        R"({"code":0})",
        R"({"code":0,"model":)" + step + R"(,"Model":null})",
        R"({"code":0,"model":{"index":1},"model":{"index":2}})",
        R"({"code":0,"model":{"index":1},"MODEL":{"index":2}})",
        R"({"code":0,"model":{"index":1},"model":null})",
        R"({"code":0,"code":1,"model":{"index":1}})",
        R"({"code":0,"model":{"index":"x"}})",
        R"({"code":0,"model":{"index":1,"index":3}})",
        R"({"code":0,"model":[1]})",
        R"({"code":0,"model":5})",
        R"({"code":"0","model":{"question":"a)" "\xff" R"("}})",
        R"({"code":3,"message":"bad","model":{"index":4}})",
        R"({"code":0,"message":5})",
        R"({"code":"x"})",
        R"({"message":"no code"})",
        R"({"code":null,"message":null})",
        R"({"code":0,"other":{"deep":[[{"model":1}]]},"model":{"index":9}})",
        "null", "[]", R"("x")", "{", R"({"code":0} x)", "   ", "",
        // Numbers the quick pass leaves to the full parser, before, in and after the model.
        R"({"code":0e0,"message":"m","model":{"index":2}})",
        R"({"code":0,"message":"m","model":{"index":2,"time":2E1,"gameId":12345678901234567890}})",
        R"({"code":0,"model":{"index":2},"extra":[1.5e400,-0.1234567890123456]})",
    });
    const std::string round = R"({"questions":[{"choiceA":"a","correctAnswer":"B","id":1}],"index":0})";
    // Nested lists: the first body holds the same round twice, and the last gives an object where
    // the first has the array of rounds.
    ExpectHandlerSameAsTree<GameApiOutput>({
        R"({"code":0,"model":{"id":7,"rounds":[)" + round + "," + round + R"(],"state":3,"turn":"SecondUser"}})",
        R"({"code":0,"model":{"id":7,"rounds":[{"questions":[{"correctAnswer":"Z"}]}]}})",
        R"({"code":0,"model":{"rounds":{"a":1}}})",
    });
}

TEST(ReplyClassifier, ABodyReadAgainStartsFromAFreshEnvelopeAndModel) {
    // The model sink counts how the body reached it: streamed (opened, perhaps dropped
    // and opened again) or through the tree.
    struct Counts {
        int opened = 0;
        int discarded = 0;
        int treeReads = 0;
        // Lives outside the response because the sink owns what is read; after a drop it is empty
        // until the next opening.
        std::optional<GetStepApiOutput> model;
    };
    // The callbacks capture nothing and reach their counters through the context pointer alone. It
    // is null here, so this sink is a pattern to copy and must not be used before a context is
    // set.
    const ModelSink sink{
        nullptr, [](void* c, const boost::json::value&) { ++static_cast<Counts*>(c)->treeReads; },
        [](void* c) {
            auto& counts = *static_cast<Counts*>(c);
            ++counts.opened;
            // emplace destroys any earlier model and makes a new one, so a second read cannot
            // inherit members from the first. The stream writes straight into that object, which
            // has to stay in place until the read ends.
            return Palquin::Core::Json::Detail::StreamOps<GetStepApiOutput>::Of(counts.model.emplace());
        },
        [](void* c) {
            auto& counts = *static_cast<Counts*>(c);
            ++counts.discarded;
            counts.model.reset();
        }};
    struct Case {
        const char* body;
        int opened, discarded;
    };
    // The first body is read in one go. In the second, the long form of 20 stops the read inside
    // the model, after "index", so the model is dropped and opened again. In the third, the model
    // is already complete when the code 0.0e-30 forces the new start, and it is dropped all the
    // same.
    for (const Case& c : {Case{R"({"code":0,"message":"m","model":{"index":2,"time":20}})", 1, 0},
                          Case{R"({"code":0,"message":"m","model":{"index":2,"time":2.0000000000000000e1}})", 2, 1},
                          Case{R"({"message":"m","model":{"time":20,"index":2},"code":0.0e-30})", 2, 1}}) {
        SCOPED_TRACE(c.body);
        // New counters for each body, and a copy of the sink that points to them, so no count
        // carries over.
        Counts counts;
        ModelSink counted = sink;
        counted.context = &counts;
        HttpResponse<> r;
        ClassifyInto(r, {TransportResult::Success, 200, "", c.body}, counted);
        EXPECT_TRUE(r.isSucceeded);
        ASSERT_TRUE(r.result.has_value());
        EXPECT_EQ(r.result->message, std::optional<std::string>("m"));
        EXPECT_EQ(counts.opened, c.opened);
        EXPECT_EQ(counts.discarded, c.discarded);
        // Zero shows that the second read streams into the sink as well and does not fall back on
        // the tree callback.
        EXPECT_EQ(counts.treeReads, 0);
        ASSERT_TRUE(counts.model.has_value());
        EXPECT_EQ(counts.model->index, 2);
        // The same result for all three bodies: 2.0000000000000000e1 has to arrive as the integer
        // 20.
        EXPECT_EQ(counts.model->time, 20);
    }
}
