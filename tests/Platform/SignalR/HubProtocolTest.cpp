#include "Platform/SignalR/HubProtocol.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Palquin::Platform::SignalR {
namespace {

namespace json = boost::json;

std::string Rs(std::string text) { return text + RecordSeparator; }

TEST(HubProtocol, WritersProduceTheDocumentedBytes) {
    struct Case {
        const char* name;
        std::string written;
        std::string expected;
    };
    const Case cases[] = {
        {"handshake", WriteHandshakeRequest(), "{\"protocol\":\"json\",\"version\":1}\x1e"},
        {"handshake reply", WriteHandshakeResponse(), "{}\x1e"},
        {"handshake refusal", WriteHandshakeResponse("Requested protocol 'messagepack' is not available."),
         "{\"error\":\"Requested protocol 'messagepack' is not available.\"}\x1e"},
        {"non-blocking invocation", WriteInvocation("Send", json::array{42, "Test Message"}),
         "{\"type\":1,\"target\":\"Send\",\"arguments\":[42,\"Test Message\"]}\x1e"},
        {"invocation with id", WriteInvocation("Send", json::array{42, "Test Message"}, std::string("123")),
         "{\"type\":1,\"invocationId\":\"123\",\"target\":\"Send\",\"arguments\":[42,\"Test Message\"]}\x1e"},
        {"invocation without arguments", WriteInvocation("Disconnect", json::array{}),
         "{\"type\":1,\"target\":\"Disconnect\",\"arguments\":[]}\x1e"},
        {"ping", WritePing(), "{\"type\":6}\x1e"},
        {"close", WriteClose(), "{\"type\":7}\x1e"},
        {"close with error", WriteClose(std::string("Connection closed because of an error!")),
         "{\"type\":7,\"error\":\"Connection closed because of an error!\"}\x1e"},
        {"close allowing reconnect", WriteClose(std::string("Connection closed because of an error!"), true),
         "{\"type\":7,\"error\":\"Connection closed because of an error!\",\"allowReconnect\":true}\x1e"},
        {"completion with result", WriteCompletion("123", json::value(42), std::nullopt),
         "{\"type\":3,\"invocationId\":\"123\",\"result\":42}\x1e"},
        {"completion with error", WriteCompletion("123", std::nullopt, std::string("It didn't work!")),
         "{\"type\":3,\"invocationId\":\"123\",\"error\":\"It didn't work!\"}\x1e"},
        {"completion without result", WriteCompletion("123", std::nullopt, std::nullopt),
         "{\"type\":3,\"invocationId\":\"123\"}\x1e"},
        {"numbers JSON cannot hold go out as null",
         WriteInvocation("Score", json::array{std::numeric_limits<double>::infinity(), 1.5,
                                              json::object{{"ratio", std::nan("")}, {"low", -HUGE_VAL}}}),
         "{\"type\":1,\"target\":\"Score\",\"arguments\":[null,1.5E0,{\"ratio\":null,\"low\":null}]}\x1e"},
        {"completion with an infinite result",
         WriteCompletion("9", json::value(std::numeric_limits<double>::infinity()), std::nullopt),
         "{\"type\":3,\"invocationId\":\"9\",\"result\":null}\x1e"},
        {"text is escaped", WriteInvocation("Say", json::array{"quote \" rs \x1e end"}),
         "{\"type\":1,\"target\":\"Say\",\"arguments\":[\"quote \\\" rs \\u001e end\"]}\x1e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
    }
}

TEST(HubProtocol, RecordReaderSplitsAndJoinsFrames) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        std::vector<std::string> records;
        std::size_t pending;
    };
    const Case cases[] = {
        {"one record in one frame", {"{\"type\":6}\x1e"}, {"{\"type\":6}"}, 0},
        {"several records in one frame", {"{\"type\":6}\x1e{\"type\":1}\x1e{}\x1e"},
         {"{\"type\":6}", "{\"type\":1}", "{}"}, 0},
        {"one record over three frames", {"{\"ty", "pe\":", "6}\x1e"}, {"{\"type\":6}"}, 0},
        {"separator alone in the next frame", {"{\"type\":6}", "\x1e"}, {"{\"type\":6}"}, 0},
        {"record then the start of the next", {"{\"type\":6}\x1e{\"ty"}, {"{\"type\":6}"}, 4},
        {"end of one and all of another", {"{\"ty", "pe\":6}\x1e{}\x1e"}, {"{\"type\":6}", "{}"}, 0},
        {"empty frames change nothing", {"", "{}", "", "\x1e", ""}, {"{}"}, 0},
        {"two separators give an empty record", {"\x1e\x1e"}, {"", ""}, 0},
        {"multibyte text split inside a character", {"[\"\xd8", "\xb3\"]\x1e"}, {"[\"\xd8\xb3\"]"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordReader reader;
        std::vector<std::string> records;
        for (const auto& frame : c.frames) ASSERT_TRUE(reader.Feed(frame, records));
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(reader.pendingSize(), c.pending);
    }
}

TEST(HubProtocol, RecordReaderRefusesARecordPastItsLimit) {
    RecordReader reader(8);
    std::vector<std::string> records;
    EXPECT_TRUE(reader.Feed("12345678\x1e", records));  // exactly the limit
    EXPECT_TRUE(reader.Feed("12345", records));
    EXPECT_FALSE(reader.Feed("6789", records));  // unfinished and past the limit
    EXPECT_EQ(reader.pendingSize(), 0u);
    EXPECT_FALSE(reader.Feed("123456789\x1e", records));  // finished but too long
    EXPECT_TRUE(reader.Feed("ok\x1e", records));  // usable again after a refusal
    EXPECT_EQ(records, (std::vector<std::string>{"12345678", "ok"}));
}

TEST(HubProtocol, HandshakeResponses) {
    struct Case {
        const char* name;
        std::string record;
        std::optional<std::string> error;  // "*": some error of the reader's own
    };
    const Case cases[] = {
        {"accepted", "{}", std::nullopt},
        {"accepted with extra members", "{\"minorVersion\":1}", std::nullopt},
        {"accepted with a null error", "{\"error\":null}", std::nullopt},
        {"refused", R"({"error": "Requested protocol 'messagepack' is not available."})",
         "Requested protocol 'messagepack' is not available."},
        {"a close in place of the reply", R"({"type":7,"error":"nope"})", "nope"},
        {"a ping in place of the reply", R"({"type":6})", "*"},
        {"not JSON", "hello", "*"},
        {"an array", "[]", "*"},
        {"an error that is not text", R"({"error":5})", "*"},
        {"empty", "", "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = ParseHandshakeResponse(c.record);
        if (!c.error) {
            EXPECT_FALSE(reply.error) << *reply.error;
        } else if (*c.error == "*") {
            ASSERT_TRUE(reply.error);
            EXPECT_FALSE(reply.error->empty());
        } else {
            EXPECT_EQ(reply.error, c.error);
        }
    }
}

TEST(HubProtocol, HandshakeRequestsAsAServerReadsThem) {
    auto request = ParseHandshakeRequest(R"({"protocol":"json","version":1})");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->protocol, "json");
    EXPECT_EQ(request->version, 1);
    EXPECT_FALSE(ParseHandshakeRequest(R"({"protocol":"json"})"));
    EXPECT_FALSE(ParseHandshakeRequest(R"({"version":1})"));
    EXPECT_FALSE(ParseHandshakeRequest("{"));
}

// What a parsed message looks like, written back as compact JSON for comparison.
std::string Describe(const std::variant<HubMessage, ParseError>& parsed) {
    if (std::holds_alternative<ParseError>(parsed)) return "error";
    const auto& message = std::get<HubMessage>(parsed);
    if (auto* other = std::get_if<OtherMessage>(&message)) return "other " + std::to_string(other->type);
    auto text = WriteMessage(message);
    text.pop_back();
    return text;
}

TEST(HubProtocol, MessagesParse) {
    struct Case {
        const char* name;
        std::string record;
        std::string expected;  // the message written back, "error" or "other N"
    };
    const Case cases[] = {
        {"documented invocation",
         R"({ "type": 1, "invocationId": "123", "target": "Send", "arguments": [ 42, "Test Message" ] })",
         R"({"type":1,"invocationId":"123","target":"Send","arguments":[42,"Test Message"]})"},
        {"documented non-blocking invocation", R"({"type": 1, "target": "Send", "arguments": [42, "Test Message"]})",
         R"({"type":1,"target":"Send","arguments":[42,"Test Message"]})"},
        {"invocation with headers and stream ids",
         R"({"type":1,"headers":{"Foo":"Bar"},"target":"Send","arguments":[1],"streamIds":["1"]})",
         R"({"type":1,"target":"Send","arguments":[1]})"},
        {"invocation with a null id", R"({"type":1,"invocationId":null,"target":"A","arguments":[]})",
         R"({"type":1,"target":"A","arguments":[]})"},
        {"members in any order", R"({"arguments":[{"a":[1,2]}],"target":"T","type":1})",
         R"({"type":1,"target":"T","arguments":[{"a":[1,2]}]})"},
        {"invocation without a target", R"({"type":1,"arguments":[]})", "error"},
        {"invocation with a numeric target", R"({"type":1,"target":5,"arguments":[]})", "error"},
        {"invocation without arguments", R"({"type":1,"target":"A"})", "error"},
        {"invocation with an object for arguments", R"({"type":1,"target":"A","arguments":{}})", "error"},
        {"invocation with a numeric id", R"({"type":1,"invocationId":1,"target":"A","arguments":[]})", "error"},
        {"documented ping", R"({ "type": 6 })", R"({"type":6})"},
        {"documented close", R"({"type": 7})", R"({"type":7})"},
        {"documented close with error", R"({"type": 7, "error": "Connection closed because of an error!"})",
         R"({"type":7,"error":"Connection closed because of an error!"})"},
        {"documented close allowing reconnect",
         R"({"type":7,"error":"Connection closed because of an error!","allowReconnect":true})",
         R"({"type":7,"error":"Connection closed because of an error!","allowReconnect":true})"},
        {"close with a null error", R"({"type":7,"error":null})", R"({"type":7})"},
        {"close with a numeric error", R"({"type":7,"error":3})", "error"},
        {"documented completion with result", R"({"type":3,"invocationId":"123","result":42})",
         R"({"type":3,"invocationId":"123","result":42})"},
        {"documented completion with error", R"({"type":3,"invocationId":"123","error":"It didn't work!"})",
         R"({"type":3,"invocationId":"123","error":"It didn't work!"})"},
        {"completion with both result and error", R"({"type":3,"invocationId":"123","result":42,"error":"x"})",
         "error"},
        {"completion without id", R"({"type":3,"result":1})", "error"},
        {"stream item is known but unused", R"({"type":2,"invocationId":"123","item":42})", "other 2"},
        {"ack is known but unused", R"({"type":8,"sequenceId":1394})", "other 8"},
        {"a later message type", R"({"type":42})", "other 42"},
        {"type zero", R"({"type":0})", "error"},
        {"negative type", R"({"type":-1})", "error"},
        {"type as text", R"({"type":"1","target":"A","arguments":[]})", "error"},
        {"type with a fraction", R"({"type":1.5})", "error"},
        {"no type", R"({"target":"A","arguments":[]})", "error"},
        {"not an object", "[1,2]", "error"},
        {"truncated JSON", R"({"type":1,"target":"A","argum)", "error"},
        {"empty record", "", "error"},
        {"invalid UTF-8 in text", "{\"type\":1,\"target\":\"A\",\"arguments\":[\"\xff\"]}", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(ParseMessage(c.record)), c.expected);
    }
}

TEST(HubProtocol, WrittenMessagesParseBack) {
    const std::string written[] = {
        WriteInvocation("PrivateMessageWereSeen", json::array{std::int64_t{9007199254740993}}),
        WriteInvocation("Answer", json::array{1, 2, true}, std::string("7")),
        WritePing(),
        WriteClose(std::string("bye")),
    };
    for (const auto& text : written) {
        SCOPED_TRACE(text);
        RecordReader reader;
        std::vector<std::string> records;
        ASSERT_TRUE(reader.Feed(text, records));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(Rs(Describe(ParseMessage(records[0]))), text);
    }
}

TEST(HubProtocol, ANumberPastTheDoubleRangeIsWrittenBackAsValidJson) {
    // The reader takes 41e400 as infinity; writing that message again must still be JSON.
    auto parsed = ParseMessage(R"({"type":1,"target":"UserUpdated","arguments":[{"score":41e400},-1e400]})");
    ASSERT_TRUE(std::holds_alternative<HubMessage>(parsed));
    auto written = WriteMessage(std::get<HubMessage>(parsed));
    EXPECT_EQ(written, "{\"type\":1,\"target\":\"UserUpdated\",\"arguments\":[{\"score\":null},null]}\x1e");
    written.pop_back();
    EXPECT_TRUE(std::holds_alternative<HubMessage>(ParseMessage(written)));
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
