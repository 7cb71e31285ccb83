// The streaming read's plain pass against the full parser, event by event: every text
// the plain pass takes must give the full parser's events (keys, elements, scalars
// with their exact kind and bits, in the same containers), and every text the full
// parser refuses must be refused by the plain pass too. The texts are a table of the
// shapes replies hold, numbers near every limit the pass draws, and random mutations.

#include "Core/Json/JsonStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Palquin::Core::Json::Detail;

// Writes every event it is given as a line; each container gets its own number, so
// where a member or element lands is part of the record.
class Recorder {
public:
    Slot Root() { return Slot{Make(), &ops}; }
    const std::string& Log() const { return log_; }

private:
    struct Node {
        Recorder* recorder;
        int id;
    };

    Node* Make() {
        nodes_.push_back(Node{this, static_cast<int>(nodes_.size())});
        return &nodes_.back();
    }

    static void Scalar(void* target, const Palquin::Core::Json::Detail::Scalar& s) {
        auto& node = *static_cast<Node*>(target);
        std::string& log = node.recorder->log_;
        log += "#" + std::to_string(node.id) + " ";
        switch (s.kind()) {
            case boost::json::kind::int64: log += "int64 " + std::to_string(s.get_int64()); break;
            case boost::json::kind::uint64: log += "uint64 " + std::to_string(s.get_uint64()); break;
            case boost::json::kind::double_: log += "double " + std::to_string(std::bit_cast<std::uint64_t>(s.get_double())); break;
            case boost::json::kind::bool_: log += s.get_bool() ? "true" : "false"; break;
            default: log += "string [" + std::string(s.get_string()) + "]"; break;
        }
        log += "\n";
    }
    static void Open(void* target, StreamFrame& frame, bool array) {
        auto& node = *static_cast<Node*>(target);
        Node* inner = node.recorder->Make();
        node.recorder->log_ += "#" + std::to_string(node.id) + (array ? " [ #" : " { #") + std::to_string(inner->id) + "\n";
        frame.target = inner;
        if (array) frame.element = &Element;
        else frame.key = &Key;
    }
    static void Key(StreamFrame& frame, std::string_view key) {
        auto& node = *static_cast<Node*>(frame.target);
        node.recorder->log_ += "#" + std::to_string(node.id) + " key [" + std::string(key) + "]\n";
        frame.next = Slot{&node, &ops};
    }
    static void Element(StreamFrame& frame) {
        auto& node = *static_cast<Node*>(frame.target);
        node.recorder->log_ += "#" + std::to_string(node.id) + " element\n";
        frame.next = Slot{&node, &ops};
    }
    static constexpr SlotOps ops{&Scalar, &Open};

    std::deque<Node> nodes_;
    std::string log_;
};

// Checks one text; true when the plain pass took it.
bool ExpectPlainAgrees(const std::string& text) {
    Recorder plain, full;
    const PlainOutcome outcome = StreamReadPlain(text, plain.Root());
    const bool fullRead = StreamReadFull(text, full.Root());
    if (outcome == PlainOutcome::Read) {
        EXPECT_TRUE(fullRead) << "the plain pass took a text the parser refuses: " << text;
        EXPECT_EQ(plain.Log(), full.Log()) << text;
    } else if (outcome == PlainOutcome::Tree) {
        EXPECT_FALSE(fullRead) << "the plain pass sent to the tree a text the parser reads: " << text;
    }
    return outcome == PlainOutcome::Read;
}

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(JsonPlainPass, TakesWhatRepliesHoldWithTheParsersEvents) {
    struct Case {
        const char* name;
        std::string text;
        bool plain;  // the plain pass takes it (else the full parser reads it, or refuses it)
    };
    const std::vector<Case> cases = {
        {"an envelope", R"({"code":0,"message":null,"model":{"id":7,"title":"پایتخت کدام کشور است؟","ok":true}})", true},
        {"every kind", R"({"a":[1,-2,0,-0,3.25,-0.5,0.001,true,false,null,"x",[],{}],"b":{"c":{"d":[[]]}}})", true},
        {"blank everywhere", " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : { } , \"c\" : [ ] }\n ", true},
        {"scalars alone", "5", true},
        {"18 digits ending the text", "-123456789012345678", true},
        {"a fraction ending the text", "0.12345678901234", true},
        {"19 digits ending the text", "1234567890123456789", false},
        {"blanks of every kind before every token", "\r{\r\"a\"\r:\r[\r1\r,\r{\r}\r]\r,\t\"b\"\n:\n\"c\"\r}\r", true},
        {"text alone", R"("x")", true},
        {"null alone", "null", true},
        {"escapes", R"({"k\"\\\/\b\f\n\r\t":"\u0041\u00e9\u06a9\u200c\ud83d\ude00\u0000"})", true},
        {"an escaped key then a plain one", R"({"ti\u0074le":"t","Id":4})", true},
        {"long texts with escapes between", "{\"t\":\"" + Repeat("abcdefghijklmnopqrstuvwxyz\\n", 200) + "\"}", true},
        {"broken UTF-8 kept", "{\"t\":\"a\xff\xfe" "b\",\"\xc3\":\"\xe2\x82\"}", true},
        {"nested 40 deep", Repeat("[", 40) + Repeat("]", 40), true},
        {"nested deeper than the streaming depth", Repeat("[", 60) + Repeat("]", 60), false},
        {"an exponent", R"({"a":1e5})", true},
        {"an upper-case exponent", R"({"a":-2.5E-3})", true},
        {"exponents at the ends of the exact range", R"([1.44E3,-0e0,5E+22,123456789012345e-22,0.5e-21])", true},
        {"an exponent past the exact range", R"([1e23])", false},
        {"a fraction and an exponent past the exact range", R"([1.5e-22])", false},
        {"an exponent of four digits", R"([1e0005])", false},
        {"an exponent on 16 digits", R"([1234567890123456e1])", false},
        {"19 digits", R"([1234567890123456789])", false},
        {"a long fraction", R"([1.234567890123456])", false},
        {"integer limits", R"([-9223372036854775808,9223372036854775807,18446744073709551615])", false},
        // What the parser refuses, the plain pass leaves to it.
        {"empty", "", false},
        {"blank", "  ", false},
        {"trailing comma", R"({"a":1,})", false},
        {"trailing comma in a list", "[1,]", false},
        {"missing colon", R"({"a" 1})", false},
        {"missing value", R"({"a":})", false},
        {"unquoted key", "{a:1}", false},
        {"single quotes", "{'a':1}", false},
        {"leading zero", "[01]", false},
        {"bare minus", "[-]", false},
        {"plus sign", "[+1]", false},
        {"dot without digits", "[1.]", false},
        {"dot first", "[.5]", false},
        {"cut literal", "[tru]", false},
        {"literal with more", "[nulls]", false},
        {"control character in a text", "[\"a\tb\"]", false},
        {"unknown escape", R"(["\x"])", false},
        {"short unicode escape", R"(["\u12"])", false},
        {"lone high surrogate", R"(["\ud83d"])", false},
        {"lone low surrogate", R"(["\ude00"])", false},
        {"high surrogate then a letter", R"(["\ud83dx"])", false},
        {"unterminated text", R"(["abc)", false},
        {"unterminated object", R"({"a":1)", false},
        {"unclosed list", "[1,2", false},
        {"wrong closer", "[1}", false},
        {"second document", "{}{}", false},
        {"trailing text", "{} x", false},
        {"comment", "{/*c*/}", false},
        {"closer alone", "]", false},
        {"a NUL after the value", std::string("{}\0", 3), false},
        {"a NUL where a value goes", std::string("[\0]", 3), false},
        {"a NUL where a key goes", std::string("{\0\"a\":1}", 8), false},
        {"a NUL after a key", std::string("{\"a\"\0:1}", 8), false},
        {"a NUL before a comma", std::string("[1\0,2]", 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpectPlainAgrees(c.text), c.plain);
    }
}

TEST(JsonPlainPass, LeavesDeepSkippedTextToTheParser) {
    // A skipped value keeps no frames; the pass itself stops at 64 open containers.
    EXPECT_EQ(StreamReadPlain(Repeat("[", 64) + Repeat("]", 64), Slot{}), PlainOutcome::Read);
    EXPECT_EQ(StreamReadPlain(Repeat("[", 65) + Repeat("]", 65), Slot{}), PlainOutcome::Full);
    EXPECT_TRUE(StreamRead(Repeat("[", 65) + Repeat("]", 65), Slot{}));
}

TEST(JsonPlainPass, ReadsNumbersToTheParsersBits) {
    std::mt19937_64 random(20240301);
    auto digits = [&](int count, bool leadingZeroAllowed) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            char d = static_cast<char>('0' + random() % 10);
            if (i == 0 && !leadingZeroAllowed && d == '0') d = '1';
            out += d;
        }
        return out;
    };
    int taken = 0;
    for (int round = 0; round < 4000; ++round) {
        const int integerDigits = 1 + static_cast<int>(random() % 20);
        std::string number = (random() % 2 ? "-" : "") + (integerDigits == 1 ? digits(1, true) : digits(integerDigits, false));
        if (random() % 2) number += "." + digits(1 + static_cast<int>(random() % 18), true);
        if (random() % 3 == 0) {
            static const char* const signs[] = {"e", "E", "e-", "E+", "e+", "E-"};
            number += signs[random() % 6] + digits(1 + static_cast<int>(random() % 3), true);
        }
        SCOPED_TRACE(number);
        if (ExpectPlainAgrees("[" + number + "]")) ++taken;
    }
    // Most of them lie in the range the plain pass reads itself.
    EXPECT_GT(taken, 1000);
    for (const char* number : {"0.1", "0.2", "0.3", "29.5", "-0.0", "123456789012.345", "9007199254740993",
                               "999999999999999999", "0.000000000000001", "1.000000000000000", "1.44E3", "7e-22",
                               "999999999999999e22", "1e-0", "3.0e+000"}) {
        SCOPED_TRACE(number);
        ExpectPlainAgrees(std::string("[") + number + "]");
    }
}

TEST(JsonPlainPass, NeverTakesWhatTheParserRefuses) {
    // Mutations of valid replies: single characters replaced, inserted or dropped.
    const std::vector<std::string> seeds = {
        R"({"code":0,"message":null,"model":{"id":7,"t":"a\"b\u00e9","list":[1,2.5,-3],"ok":true,"no":false}})",
        R"([{"a":[[],{}]},"\ud83d\ude00",-0.25,null])",
        " { \"k\" : [ 1 , { \"x\" : \"y\" } ] } ",
    };
    const std::string alphabet = "{}[]\":,\\/ \t\n0123456789-+.eEtrufalsn\x01\x80\xff" "abu";
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[round % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: text.erase(at, 1); break;
            }
        }
        ExpectPlainAgrees(text);
        if (::testing::Test::HasFailure()) return;  // one text is enough to show
    }
}

}  // namespace
