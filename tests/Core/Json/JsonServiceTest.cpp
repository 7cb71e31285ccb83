/*
 * Writes small models to JSON and reads them back, comparing the result with exact text or with
 * member values. The service finds a model's members through BOOST_DESCRIBE_STRUCT or a
 * JsonProperties tuple, and the expected texts follow the order given there. Many tests are tables
 * whose rows run in one loop, with SCOPED_TRACE naming the row that failed. The fixture supplies
 * the service and fixes the local zone, which decides how local dates are written and how dates
 * with an offset are read. The UTF-8 repair test stands apart from the fixture and compares the
 * repair with a separate reference walk.
 */
#include "Core/Json/JsonService.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

namespace TestModels {

using Palquin::DateTime;
using Palquin::DateTimeKind;

// Blue is 4 rather than 2, so a row expecting 4 tells the underlying value from the position in
// the list. Without a BOOST_DESCRIBE_ENUM the names cannot be looked up, and the failure table
// expects the text "purple" to be refused.
enum class Color : std::int32_t { Red = 0, Green = 1, Blue = 4 };

struct Player {
    std::int64_t id = 0;
    std::optional<std::string> name;
    // Everything's own defaulted comparison needs this one for owner, opponent and players.
    bool operator==(const Player&) const = default;
};
// The order here is the order in the text, so a player is written as id and then name.
BOOST_DESCRIBE_STRUCT(Player, (), (id, name))

struct Base {
    // Inherited members come before the derived ones, so a set entityId opens the text:
    // {"entityId":"a-b","Id":3.
    std::optional<std::string> entityId;
    bool operator==(const Base&) const = default;
};
BOOST_DESCRIBE_STRUCT(Base, (), (entityId))

struct Everything : Base {
    // The capital letter is part of the written name, while reading accepts "id" as well.
    std::int32_t Id = 0;
    std::int64_t big = 0;
    bool flag = false;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string title;
    std::optional<std::string> message;
    Color color = Color::Red;
    std::optional<Color> nextColor;
    // A default DateTime is the first moment of the calendar and is still written, as
    // 0001-01-01T00:00:00, because the member is not optional.
    DateTime when;
    std::optional<DateTime> until;
    std::optional<std::int32_t> rank;
    std::vector<std::int32_t> scores;
    std::optional<std::vector<Player>> players;
    Player owner;
    std::optional<Player> opponent;
    // An empty element is written as null instead of being dropped, since dropping it would move
    // the later elements: {1, empty} gives [1,null].
    std::vector<std::optional<std::int32_t>> gaps;
    // The defaulted comparison includes the Base part, so the round-trip test also covers
    // entityId.
    bool operator==(const Everything&) const = default;
    // A computed value: never written.
    int Doubled() const { return Id * 2; }
};
// Naming Base in the second argument makes entityId reachable through the description. A new
// member has to be added to this list as well, or it is neither written nor read.
BOOST_DESCRIBE_STRUCT(Everything, (Base), (Id, big, flag, ratio, precise, title, message, color, nextColor, when, until, rank, scores, players, owner, opponent, gaps))

struct WithDefaults {
    // The initial values differ from zero and from empty text, so a reader that reset a missing or
    // null member would be noticed.
    std::int32_t count = 7;
    std::string label = "preset";
    // Two states must stay apart: no list at all is left out of the text, while a present list
    // without elements is written as [].
    std::optional<std::vector<std::int32_t>> items;
};
BOOST_DESCRIBE_STRUCT(WithDefaults, (), (count, label, items))

struct CanContinueModel {
    bool CanContinue = false;
};
BOOST_DESCRIBE_STRUCT(CanContinueModel, (), (CanContinue))

struct Floats {
    // With a single member the whole text is {"value": followed by the number and a closing brace,
    // so the number's exact spelling can be compared.
    float value = 0.0f;
};
BOOST_DESCRIBE_STRUCT(Floats, (), (value))

struct Doubles {
    double value = 0.0;
    // Gives the same number a second place to appear, as an array element besides a plain member.
    std::vector<double> list;
};
BOOST_DESCRIBE_STRUCT(Doubles, (), (value, list))

struct Raw {
    std::int32_t kind = 0;
    // A default value holds JSON null, which the writer leaves out just like an empty optional.
    boost::json::value payload;
};
BOOST_DESCRIBE_STRUCT(Raw, (), (kind, payload))

struct Tree {
    std::string label;
    // A vector of the type still being defined is allowed since C++17, as long as the type is
    // complete before the vector's members are used.
    std::vector<Tree> children;
    // A null pointer is left out when written, which is also what ends the chain.
    std::shared_ptr<Tree> next;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (label, children, next))

// Accessor properties whose setter has a side effect.
class Volume {
public:
    int level() const { return level_; }
    void set_level(int value) {
        // The comparison must come before the assignment, otherwise the values would be equal at
        // every call. Going from 1 to 0 counts one change, and setting 0 again counts none.
        if (value != level_) ++changes;
        level_ = value;
    }
    // Missing from JsonProperties, so it never shows up in the text although it is public.
    int changes = 0;
    // Takes the place of a Boost description for a class whose data is private: the tuple ties the
    // JSON name to a getter for writing and a setter for reading.
    static constexpr auto JsonProperties() {
        return std::make_tuple(Palquin::Core::Json::Property("level", &Volume::level, &Volume::set_level));
    }

private:
    // Starts at 1 so that reading 0 is a real change, and so that a text without "level" can be
    // seen to leave the value alone.
    int level_ = 1;
};

}  // namespace TestModels

namespace {

using namespace TestModels;
using Palquin::Core::Json::JsonError;
using Palquin::Core::Json::JsonService;
using Palquin::Core::Json::JsonType;
using Palquin::Core::Utils::LocalTimeZone::ScopedFixedOffset;

// GoogleTest builds a new fixture object for each test, so neither the service nor the zone
// carries over from one test to the next.
class JsonServiceTest : public ::testing::Test {
protected:
    JsonService json;
    // 210 minutes is +03:30. The expected local dates below are worked out for this offset, so
    // changing it means recalculating them.
    ScopedFixedOffset tehran{std::chrono::minutes(210)};
};

// Every value falls on 1 March 2024, so rows differ only in time and kind. The fraction counts
// units of 100 nanoseconds: 5000000 is half a second and 10 is one microsecond.
DateTime At(int h, int m, int s, std::int64_t fraction = 0, DateTimeKind kind = DateTimeKind::Unspecified) {
    return DateTime::FromParts(2024, 3, 1, h, m, s, fraction, kind);
}

// Expected texts are compared character by character, so member order, the absence of blanks and
// the spelling of numbers are all fixed by these rows.
TEST_F(JsonServiceTest, WritesByTheRules) {
    struct Case {
        const char* name;
        std::function<std::string(const JsonService&)> write;
        std::string expected;
    };
    const Case cases[] = {
        {"null text left out, zero int written",
         [](auto& j) { return j.Serialize(Player{}); }, R"({"id":0})"},
        {"declared case kept",
         [](auto& j) { CanContinueModel m; m.CanContinue = true; return j.Serialize(m); }, R"({"CanContinue":true})"},
        {"defaults written, optionals and nulls left out, base members included",
         [](auto& j) { return j.Serialize(Everything{}); },
         R"({"Id":0,"big":0,"flag":false,"ratio":0.0,"precise":0.0,"title":"","color":0,"when":"0001-01-01T00:00:00",)"
         R"("scores":[],"owner":{"id":0},"gaps":[]})"},
        {"base member written when set",
         [](auto& j) { Everything e; e.entityId = "a-b"; e.Id = 3; std::string s = j.Serialize(e); return s.substr(0, 24); },
         R"({"entityId":"a-b","Id":3)"},
        {"enumeration as number, unknown number kept",
         [](auto& j) { Everything e; e.color = Color::Blue; e.nextColor = static_cast<Color>(99);
             // Parsing the output again picks out two members without repeating the rest. Indexing
             // a missing key inserts null, so a member that was not written shows as "null" in the
             // comparison.
             auto v = boost::json::parse(j.Serialize(e)).as_object(); return boost::json::serialize(v["color"]) + "," + boost::json::serialize(v["nextColor"]); },
         "4,99"},
        {"nested and listed models, empty optional list left out",
         [](auto& j) { Everything e; e.players = std::vector<Player>{{1, "a"}, {2, std::nullopt}}; e.opponent = Player{5, "x"};
             // The list holds one present and one empty element. The second player's empty name is
             // left out in the same row, which sets the rule for members beside the rule for
             // elements.
             e.gaps = {1, std::nullopt}; auto v = boost::json::parse(j.Serialize(e)).as_object();
             // The three pieces are joined without a separator, so the expected string is an
             // array, an object and an array in a row.
             return boost::json::serialize(v["players"]) + boost::json::serialize(v["opponent"]) + boost::json::serialize(v["gaps"]); },
         R"([{"id":1,"name":"a"},{"id":2}]{"id":5,"name":"x"}[1,null])"},
        {"empty list written as []",
         [](auto& j) { WithDefaults w; w.items = std::vector<std::int32_t>{}; return j.Serialize(w); },
         R"({"count":7,"label":"preset","items":[]})"},
        {"null optional model is the literal null",
         [](auto& j) { return j.Serialize(std::optional<Player>{}); }, "null"},
        {"null shared pointer is null",
         [](auto& j) { return j.Serialize(std::shared_ptr<Player>{}); }, "null"},
        {"a list of texts",
         [](auto& j) { return j.Serialize(std::vector<std::string>{"a", "b-c"}); }, R"(["a","b-c"])"},
        {"text escaped where JSON requires, Persian as is",
         [](auto& j) { Player p; p.name = "q\"b\\s\n\t\x01 سلام"; return j.Serialize(p); },
         "{\"id\":0,\"name\":\"q\\\"b\\\\s\\n\\t\\u0001 سلام\"}"},
        {"line separators escaped, broken UTF-8 replaced",
         [](auto& j) { Player p; p.name = "a\xE2\x80\xA8" "b\xC3"; return j.Serialize(p); },
         "{\"id\":0,\"name\":\"a\\u2028b\xEF\xBF\xBD\"}"},
        {"raw value kept, null raw value left out",
         [](auto& j) { Raw r; r.payload = boost::json::parse(R"({"x":[1,"y"]})"); return j.Serialize(r) + j.Serialize(Raw{}); },
         R"({"kind":0,"payload":{"x":[1,"y"]}}{"kind":0})"},
        {"accessor property written, computed value never",
         [](auto& j) { Volume v; v.set_level(0); return j.Serialize(v); }, R"({"level":0})"},
        {"recursive model",
         [](auto& j) { Tree t; t.label = "a"; t.children.push_back(Tree{"b", {}, nullptr}); t.next = std::make_shared<Tree>(); return j.Serialize(t); },
         R"({"label":"a","children":[{"label":"b","children":[]}],"next":{"label":"","children":[]}})"},
        {"large int64 exact",
         [](auto& j) { Player p; p.id = 9007199254740993; return j.Serialize(p); }, R"({"id":9007199254740993})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(json), c.expected);
    }
}

// The kind decides the ending: nothing for unspecified, Z for UTC, and the zone's offset for
// local.
TEST_F(JsonServiceTest, WritesDateTimesWithTheirKind) {
    struct Case {
        DateTime value;
        std::string expected;
    };
    // Trailing zeros of the fraction are cut and a zero fraction loses its point too: 5000000
    // gives .5, while 10 needs six places and gives .000001. The last two rows are the two ends of
    // the range.
    const Case cases[] = {
        {At(12, 30, 5), "2024-03-01T12:30:05"},
        {At(12, 30, 5, 1234567), "2024-03-01T12:30:05.1234567"},
        {At(12, 30, 5, 5000000), "2024-03-01T12:30:05.5"},
        {At(12, 30, 5, 10), "2024-03-01T12:30:05.000001"},
        {At(0, 0, 0, 0, DateTimeKind::Utc), "2024-03-01T00:00:00Z"},
        {At(23, 59, 59, 9999999, DateTimeKind::Utc), "2024-03-01T23:59:59.9999999Z"},
        {At(8, 15, 0, 0, DateTimeKind::Local), "2024-03-01T08:15:00+03:30"},
        {DateTime(), "0001-01-01T00:00:00"},
        {DateTime(DateTime::MaxTicks), "9999-12-31T23:59:59.9999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json.Serialize(c.value), "\"" + c.expected + "\"");
    }
    // Takes over from the fixture's zone for the rest of the test. The same local clock time now
    // ends in -05:00, so the offset comes from the zone in force.
    ScopedFixedOffset newYork(std::chrono::minutes(-300));
    EXPECT_EQ(json.Serialize(At(8, 15, 0, 0, DateTimeKind::Local)), "\"2024-03-01T08:15:00-05:00\"");
}

// The writer uses the fewest digits that still identify the float. Widened to a double, 0.1f is
// about 0.10000000149, yet "0.1" is enough to get the same float back.
TEST_F(JsonServiceTest, WritesFloat32ShortestWithADecimalPoint) {
    struct Case {
        float value;
        const char* expected;
    };
    // Whole numbers get ".0", and so does a one-digit mantissa before an exponent, as in 1.0e-07.
    // Negative zero keeps its sign. 16777216 is 2^24, and the values near 3.4e38 and 1.18e-38 are
    // the largest float and the smallest normal one.
    const Case cases[] = {
        {1.0f, "1.0"},         {0.1f, "0.1"},          {1e-7f, "1.0e-07"},   {-2.5f, "-2.5"},
        {100.0f, "100.0"},     {0.0f, "0.0"},          {-0.0f, "-0.0"},      {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216.0"}, {0.3f, "0.3"},    {1.17549435e-38f, "1.1754944e-38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Floats f;
        f.value = c.value;
        EXPECT_EQ(json.Serialize(f), std::string(R"({"value":)") + c.expected + "}");
    }
}

// Random bit patterns reach every size of exponent, both signs and the subnormal values, which
// numbers drawn evenly from a range would hardly touch.
TEST_F(JsonServiceTest, Float32TextReadsBackToTheSameValue) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = random();
        float value;
        // Copying the bytes turns the 32 random bits into a float without breaking the aliasing
        // rules, as a pointer cast would.
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs have no JSON number form. They take up one exponent pattern in 256,
        // so about 78 of the 20000 rounds are skipped.
        if (!std::isfinite(value)) continue;
        Floats f;
        f.value = value;
        auto text = json.Serialize(f);
        auto back = json.Deserialize<Floats>(text);
        ASSERT_TRUE(back.has_value());
        // Bytes are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        ASSERT_EQ(std::memcmp(&back->value, &value, sizeof value), 0) << text;
    }
}

// Every way of reading gives a number's double correctly rounded (as strtod does):
// Boost.JSON 1.81's own reading is one unit in the last place off for these.
TEST_F(JsonServiceTest, DoublesAreReadCorrectlyRoundedByEveryReader) {
    // Besides the hard-to-round values there is a capital exponent, a number with more digits than
    // a double holds, and 1e400, which overflows. For that one strtod returns infinity, and every
    // reader must do the same instead of failing.
    const char* const texts[] = {
        "13.387664401253275",      "-13.387664401253275",     "4.5121490384453815e-15", "3.5089811378291954e-12",
        "7896519.6950648362",      "8.8842031245570925e-10",  "9.1126256307071976e-08", "1137584.7732978761",
        "0.1",                     "2.5E3",                   "1e400",                  "123456789012345678901234.5",
    };
    const auto type = Palquin::Core::Json::JsonType::Of<Doubles>();
    for (const char* number : texts) {
        SCOPED_TRACE(number);
        // strtod takes its decimal point from the C locale, which stays "C" unless the program
        // calls setlocale.
        const double expected = std::strtod(number, nullptr);
        // Alone, and in a list long enough to leave the plain pass.
        const std::string text = std::string(R"({"value":)") + number + R"(,"list":[)" + number + "," + number + "]}";
        std::optional<Doubles> streamed;
        // False means the streaming pass did not take the text. The table below turns that into an
        // empty optional, so the row fails clearly instead of comparing a partly filled model.
        const bool readStreamed = Palquin::Core::Json::Detail::ReadStreamed(text, streamed);
        const auto throughTree = Palquin::Core::Json::Detail::ReadThroughTree<Doubles>(text);
        // The cast throws unless the result holds exactly a Doubles, so an empty result cannot
        // pass unnoticed.
        const auto chosen = std::any_cast<Doubles>(json.Deserialize(text, type));
        const std::pair<const char*, std::optional<Doubles>> reads[] = {
            {"streamed", readStreamed ? streamed : std::nullopt},
            {"through the tree", throughTree},
            {"by a type chosen at run time", chosen},
            {"the service's own", json.Deserialize<Doubles>(text)},
        };
        for (const auto& [how, read] : reads) {
            SCOPED_TRACE(how);
            ASSERT_TRUE(read.has_value());
            // Compared without tolerance, because an error of one unit in the last place is
            // exactly what must be caught.
            EXPECT_EQ(read->value, expected);
            // Has to stop the test on failure, since the next line indexes the list.
            ASSERT_EQ(read->list.size(), 2u);
            EXPECT_EQ(read->list[1], expected);
        }
    }
}

// Each row reads into a fresh Everything, so whatever the text does not mention still has its
// default when the row's check runs.
TEST_F(JsonServiceTest, ReadsByTheRules) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(const Everything&)> check;
    };
    const Case cases[] = {
        {"names matched without regard to case", R"({"id":5,"BIG":6,"Flag":true,"TITLE":"t"})",
         [](auto& e) { EXPECT_EQ(e.Id, 5); EXPECT_EQ(e.big, 6); EXPECT_TRUE(e.flag); EXPECT_EQ(e.title, "t"); }},
        {"unknown members skipped whatever their shape",
         R"({"x":{"y":[1,{"z":null}]},"arr":[[]],"n":1.5,"s":"q","Id":2,"b":false,"nil":null})",
         [](auto& e) { EXPECT_EQ(e.Id, 2); }},
        {"null keeps the value", R"({"title":null,"scores":null,"owner":null,"when":null,"Id":null})",
         [](auto& e) { EXPECT_EQ(e.Id, 0); EXPECT_EQ(e.title, ""); EXPECT_TRUE(e.scores.empty()); }},
        {"unknown enumeration number kept", R"({"color":99,"nextColor":4})",
         [](auto& e) { EXPECT_EQ(static_cast<int>(e.color), 99); EXPECT_EQ(e.nextColor, Color::Blue); }},
        {"optional receives a value", R"({"rank":0,"message":"","until":"2024-03-01T12:00:00"})",
         [](auto& e) { EXPECT_EQ(e.rank, 0); EXPECT_EQ(e.message, ""); EXPECT_EQ(e.until, At(12, 0, 0)); }},
        {"optionals stay empty", R"({})",
         [](auto& e) { EXPECT_FALSE(e.rank); EXPECT_FALSE(e.message); EXPECT_FALSE(e.players); EXPECT_FALSE(e.opponent); }},
        {"lists and nested models", R"({"scores":[3,1],"players":[{"id":1,"NAME":"a"},{"id":2}],"owner":{"Id":9},"gaps":[null,4]})",
         [](auto& e) {
             EXPECT_EQ(e.scores, (std::vector<std::int32_t>{3, 1}));
             // Guards the dereference below. Inside a lambda it leaves only the lambda, so the
             // remaining rows still run.
             ASSERT_TRUE(e.players);
             EXPECT_EQ(*e.players, (std::vector<Player>{{1, "a"}, {2, std::nullopt}}));
             EXPECT_EQ(e.owner.id, 9);
             // The null keeps its place as an empty element, which leaves 4 at index 1.
             EXPECT_EQ(e.gaps, (std::vector<std::optional<std::int32_t>>{std::nullopt, 4}));
         }},
        {"integral numbers in other forms", R"({"Id":5.0,"big":"42","ratio":2,"precise":"0.25","flag":1})",
         [](auto& e) { EXPECT_EQ(e.Id, 5); EXPECT_EQ(e.big, 42); EXPECT_EQ(e.ratio, 2.0f); EXPECT_EQ(e.precise, 0.25); EXPECT_TRUE(e.flag); }},
        {"numbers read as text", R"({"title":12})", [](auto& e) { EXPECT_EQ(e.title, "12"); }},
        {"int64 limits", R"({"big":-9223372036854775808})",
         [](auto& e) { EXPECT_EQ(e.big, std::numeric_limits<std::int64_t>::min()); }},
        {"escapes and Persian", R"({"title":"\u0633\u0644\u0627\u0645 \"x\" \ud83d\ude00 جهان"})",
         [](auto& e) { EXPECT_EQ(e.title, "سلام \"x\" \xF0\x9F\x98\x80 جهان"); }},
        {"base member read", R"({"ENTITYID":"abc"})", [](auto& e) { EXPECT_EQ(e.entityId, "abc"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = json.Deserialize<Everything>(c.text);
        // Ends the whole test on failure, because the check dereferences the optional.
        ASSERT_TRUE(e.has_value());
        c.check(*e);
    }
}

TEST_F(JsonServiceTest, ReadKeepsConstructorValuesAndMatchesAnyCase) {
    // One member is null and the others are absent. Both cases must leave the initial values in
    // place.
    auto w = json.Deserialize<WithDefaults>(R"({"label":null})");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->count, 7);
    EXPECT_EQ(w->label, "preset");
    EXPECT_FALSE(w->items);
    for (const char* text : {R"({"canContinue":true})", R"({"CanContinue":true})", R"({"CANCONTINUE":true})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(json.Deserialize<CanContinueModel>(text)->CanContinue);
    }
    // Accessor properties go through their setter.
    auto v = json.Deserialize<Volume>(R"({"level":0})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->level(), 0);
    // The count of 1 proves the value went through set_level, because writing level_ directly
    // would leave the counter at 0.
    EXPECT_EQ(v->changes, 1);
    // A text holding only unknown members still gives an object, with the level at its starting
    // value.
    EXPECT_EQ(json.Deserialize<Volume>(R"({"other":3})")->level(), 1);
}

TEST_F(JsonServiceTest, ReadsDateTimesWithTheirKind) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // More than seven decimals are rounded: .123456789 is 1234567.89 units and becomes 1234568. An
    // offset is first taken back to UTC and then moved to the zone, so 12:00-05:00 is 17:00 UTC
    // and 20:30 at +03:30. Z and +00:00 name the same moment but differ here: Z keeps the clock
    // time and marks it UTC, while +00:00 is converted and marked local.
    const Case cases[] = {
        {"2024-03-01T12:30:05", At(12, 30, 5), DateTimeKind::Unspecified},
        {"2024-03-01T12:30:05.1234567", At(12, 30, 5, 1234567), DateTimeKind::Unspecified},
        {"2024-03-01T12:30:05.5", At(12, 30, 5, 5000000), DateTimeKind::Unspecified},
        {"2024-03-01T12:30:05.123456789", At(12, 30, 5, 1234568), DateTimeKind::Unspecified},
        {"2024-03-01T12:30:05Z", At(12, 30, 5), DateTimeKind::Utc},
        {"2024-03-01T12:30:05.25Z", At(12, 30, 5, 2500000), DateTimeKind::Utc},
        // An offset is converted to the device's zone (+03:30 here) and marked local.
        {"2024-03-01T12:00:00+00:00", At(15, 30, 0), DateTimeKind::Local},
        {"2024-03-01T12:00:00+03:30", At(12, 0, 0), DateTimeKind::Local},
        {"2024-03-01T12:00:00-05:00", At(20, 30, 0), DateTimeKind::Local},
        {"2024-03-01T12:00:00+0100", At(14, 30, 0), DateTimeKind::Local},
        {"2024-03-01", At(0, 0, 0), DateTimeKind::Unspecified},
        {"2024-03-01T12:30", At(12, 30, 0), DateTimeKind::Unspecified},
        {"2024-03-01 12:30:05", At(12, 30, 5), DateTimeKind::Unspecified},
        {"0001-01-01T00:00:00", DateTime(), DateTimeKind::Unspecified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Everything e;
        auto read = json.Deserialize<Everything>(std::string(R"({"when":")") + c.text + "\"}");
        ASSERT_TRUE(read);
        // The expected values are built without a kind, so ticks and kind are compared separately.
        EXPECT_EQ(read->when.ticks(), c.expected.ticks());
        EXPECT_EQ(read->when.kind(), c.kind);
    }
}

TEST_F(JsonServiceTest, DateTimeRoundTripKeepsTicksAndKind) {
    for (auto kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        // No fraction, the smallest step, a full seven digits, and the last step before the next
        // second.
        for (std::int64_t fraction : {0LL, 1LL, 1234567LL, 9999999LL}) {
            Everything e;
            e.when = At(1, 2, 3, fraction, kind);
            // A local value is written with the zone's offset and converted back by the same
            // offset, so its ticks return unchanged only while the zone stays the same between the
            // two calls.
            auto back = json.Deserialize<Everything>(json.Serialize(e));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->when.ticks(), e.when.ticks());
            EXPECT_EQ(back->when.kind(), kind);
        }
    }
}

// Each row names a part of the message that lets a user find the problem: the path of the member,
// the expected type, or a syntax error.
TEST_F(JsonServiceTest, FailsOnInvalidTextOrWrongShapes) {
    struct Case {
        const char* text;
        const char* messagePart;
    };
    // Paths go through lists and models, as in players[1].id. 3000000000 is above the int32
    // maximum of 2147483647, and 18446744073709551615 is 2^64 - 1, above what int64 holds. 30
    // February has the right form but is no real day. Trailing commas, single quotes and comments
    // are refused as syntax.
    const Case cases[] = {
        {"{", "Invalid JSON"},
        {"{} x", "Invalid JSON"},
        {"{\"Id\":1,}", "Invalid JSON"},
        {"{'Id':1}", "Invalid JSON"},
        {"{\"Id\":1} // c", "Invalid JSON"},
        {"[1,2]", "object"},
        {"\"x\"", "object"},
        {R"({"Id":"seven"})", "Id"},
        {R"({"Id":1.5})", "int32"},
        {R"({"Id":3000000000})", "int32"},
        {R"({"big":18446744073709551615})", "int64"},
        {R"({"title":{}})", "title"},
        {R"({"scores":{}})", "array"},
        {R"({"scores":[1,"x"]})", "scores[1]"},
        {R"({"players":[{"id":1},{"id":[]}]})", "players[1].id"},
        {R"({"owner":[]})", "owner"},
        {R"({"when":"yesterday"})", "date-time"},
        {R"({"when":"2024-02-30T00:00:00"})", "date-time"},
        {R"({"when":5})", "date-time"},
        {R"({"flag":"maybe"})", "bool"},
        {R"({"color":"purple"})", "enumeration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A plain try block is used because the message has to be examined, not just the
        // exception's type.
        try {
            json.Deserialize<Everything>(c.text);
            // Reached only when the read returned normally.
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            // Looking for a part leaves the rest of the wording free to change.
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST_F(JsonServiceTest, EmptyTextAndNullGiveNoObject) {
    // Blank text and the literal null count as "no object", not as errors.
    for (const char* text : {"", "   \n", "null", " null "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json.Deserialize<Player>(text).has_value());
        // The run-time overload reports the same through an empty std::any.
        EXPECT_FALSE(json.Deserialize(text, JsonType::Of<Player>()).has_value());
    }
    // An unfinished document must still throw, so it is not mistaken for an empty one.
    EXPECT_THROW(json.Deserialize<Player>("{"), JsonError);
}

// The members are set to values that are easily lost on the way, and the whole model is then
// compared at once.
TEST_F(JsonServiceTest, RoundTripKeepsEveryValue) {
    Everything e;
    e.entityId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    e.Id = -17;
    e.big = 1234567890123456789;
    e.flag = true;
    e.ratio = 0.1f;
    // One third has no exact decimal form, so the writer must give enough digits to get the same
    // double back.
    e.precise = 1.0 / 3.0;
    e.title = "عنوان \"quoted\"\n";
    // An empty text that is present must not come back as a missing one, and rank set to 0 below
    // tests the same for a number.
    e.message = "";
    e.color = Color::Green;
    // No enumerator has this value, so the number itself must survive, sign included.
    e.nextColor = static_cast<Color>(-3);
    e.when = At(12, 30, 5, 1234567, DateTimeKind::Utc);
    e.until = At(1, 0, 0, 0, DateTimeKind::Local);
    e.rank = 0;
    e.scores = {0, -1, 2147483647};
    e.players = std::vector<Player>{{1, "a"}, {2, std::nullopt}};
    e.owner = {3, "o"};
    e.opponent = Player{4, ""};
    e.gaps = {std::nullopt, 5};
    auto back = json.Deserialize<Everything>(json.Serialize(e));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, e);
    // The kinds are checked on their own, so the test does not depend on whether comparing two
    // dates looks at them.
    EXPECT_EQ(back->until->kind(), DateTimeKind::Local);
    EXPECT_EQ(back->when.kind(), DateTimeKind::Utc);
}

TEST_F(JsonServiceTest, ReadsFromParsedValuesAndRunTimeTypes) {
    auto value = boost::json::parse(R"({"ID":8,"name":"n","extra":[1]})");
    // Starts from a parsed value instead of text, yet follows the same rules: "ID" matches id and
    // "extra" is skipped.
    auto p = Palquin::Core::Json::FromValue<Player>(value);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (Player{8, "n"}));
    EXPECT_EQ(Palquin::Core::Json::FromValue<std::int32_t>(boost::json::value(5)), 5);
    // A default boost::json::value is null, which gives no object here too.
    EXPECT_FALSE(Palquin::Core::Json::FromValue<Player>(boost::json::value()));

    auto any = json.Deserialize(R"({"id":3})", JsonType::Of<Player>());
    ASSERT_TRUE(any.has_value());
    // Succeeds only if the std::any holds a Player itself, not an optional or a pointer to one.
    EXPECT_EQ(std::any_cast<Player>(any).id, 3);

    auto tree = json.Deserialize<Tree>(R"({"label":"a","children":[{"label":"b"}],"next":{"label":"c"}})");
    // The left side is tested first, so an empty result is not dereferenced.
    ASSERT_TRUE(tree && tree->next);
    EXPECT_EQ(tree->children.at(0).label, "b");
    EXPECT_EQ(tree->next->label, "c");

    auto raw = json.Deserialize<Raw>(R"({"kind":2,"payload":{"a":[true]}})");
    ASSERT_TRUE(raw);
    // The raw member must keep the nested structure untouched, which its compact text shows.
    EXPECT_EQ(boost::json::serialize(raw->payload), R"({"a":[true]})");
    EXPECT_EQ(boost::json::serialize(Palquin::Core::Json::ToValue(Player{1, "x"})), R"({"id":1,"name":"x"})");
}

// Edge cases of replies from outside: each reads (or writes) as shown instead of
// refusing the whole document or writing something that is not JSON.
TEST_F(JsonServiceTest, OutsideEdgeCases) {
    struct Case {
        const char* name;
        std::function<std::string(JsonService&)> run;
        std::string expected;
    };
    auto title = [](const char* text) {
        // Captures the pointer by value. The rows pass string literals, which live for the whole
        // program, so the pointer is still valid when the row runs.
        return [text](JsonService& j) { return j.Deserialize<Everything>(text)->title; };
    };
    auto payload = [](boost::json::value v) {
        // The closure owns a copy of the value, because the argument is gone by the time the row
        // runs.
        return [v](JsonService& j) { Raw r; r.payload = v; return j.Serialize(r); };
    };
    // The date read, as written back, or "refused".
    auto when = [](const char* text) {
        return [text](JsonService& j) {
            try {
                return j.Deserialize<Everything>(std::string(R"({"when":")") + text + "\"}")->when.ToIsoString();
            } catch (const JsonError&) {
                // Both returns of a lambda with a deduced type must agree, so the literal is
                // wrapped to match the other one.
                return std::string("refused");
            }
        };
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Broken UTF-8 gives one U+FFFD per bad byte: the cut sequence E2 80 gives two. For dates,
    // 20:00 UTC on the last day becomes 23:30 at +03:30 and stays, while 23:00 would land in year
    // 10000. 00:30+01:00 on the first day is 23:30 UTC the day before, and it is refused even
    // though the fixture's zone would bring it back into year 1.
    const Case cases[] = {
        // A number read into a text member: the number as the server writes it.
        {"fraction as text", title(R"({"title":1.5})"), "1.5"},
        {"integral double as text", title(R"({"title":100.0})"), "100.0"},
        {"tenth as text", title(R"({"title":0.1})"), "0.1"},
        {"negative fraction as text", title(R"({"title":-2.25})"), "-2.25"},
        {"integer as text", title(R"({"title":100})"), "100"},
        {"large integer as text", title(R"({"title":18446744073709551615})"), "18446744073709551615"},
        // Generic values: infinities become strings like model values do; numbers in the same short form.
        {"generic infinity", payload(boost::json::value(inf)), R"({"kind":0,"payload":"Infinity"})"},
        {"generic infinities nested", payload(boost::json::parse(R"({"a":[1,1.5]})")),
         R"({"kind":0,"payload":{"a":[1,1.5]}})"},
        {"generic minus infinity in an array",
         payload(boost::json::value(boost::json::array{boost::json::value(-inf), boost::json::value(0.1)})),
         R"({"kind":0,"payload":["-Infinity",0.1]})"},
        {"generic NaN", payload(boost::json::value(std::numeric_limits<double>::quiet_NaN())),
         R"({"kind":0,"payload":"NaN"})"},
        // Lone surrogate escapes and broken UTF-8: U+FFFD in their place, the rest kept.
        {"lone high surrogate", title(R"({"title":"ab\ud83d","Id":3})"), "ab\xEF\xBF\xBD"},
        {"lone high surrogate before another escape", title(R"({"title":"\ud83d\u0041"})"), "\xEF\xBF\xBD" "A"},
        {"lone low surrogate", title(R"({"title":"\ude00x"})"), "\xEF\xBF\xBDx"},
        {"reversed pair", title(R"({"title":"\ude00\ud83d"})"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"whole pair kept beside a lone half", title(R"({"title":"\ud83d\ude00\ud83d"})"),
         "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {"escaped backslash before u is no escape", title(R"({"title":"\\ud83d"})"), "\\ud83d"},
        {"cut UTF-8 sequence", title("{\"title\":\"\xD8\xB3\xD9\"}"), "\xD8\xB3\xEF\xBF\xBD"},
        {"stray continuation byte", title("{\"title\":\"a\x80" "b\"}"), "a\xEF\xBF\xBD" "b"},
        {"overlong encoding", title("{\"title\":\"\xC0\xAF\"}"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"stray byte after a long ASCII run", title("{\"title\":\"abcdefghijk\x80l\"}"), "abcdefghijk\xEF\xBF\xBDl"},
        {"cut sequence after eight ASCII bytes", title("{\"title\":\"abcdefgh\xD8\"}"), "abcdefgh\xEF\xBF\xBD"},
        {"overlong two-byte lead C1", title("{\"title\":\"\xD8\xB3\xC1\xBF\"}"), "\xD8\xB3\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two-byte lead before ASCII", title("{\"title\":\"\xD8" "a\xD9\x85\"}"), "\xEF\xBF\xBD" "a\xD9\x85"},
        {"long Persian text with a cut end", title("{\"title\":\"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\xE2\x80\"}"),
         "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"four-byte sequence between ASCII runs", title("{\"title\":\"abcdefgh\xF0\x9F\x98\x80ijklmnop\"}"), "abcdefgh\xF0\x9F\x98\x80ijklmnop"},
        {"broken UTF-8 kept raw is mended when written",
         [](JsonService& j) { return j.Serialize(*j.Deserialize<Raw>("{\"payload\":[\"x\xFF\"]}")); },
         "{\"kind\":0,\"payload\":[\"x\xEF\xBF\xBD\"]}"},
        {"the rest of a mended reply reads", [](JsonService& j) {
             // Two lone halves stand on either side of a number and inside a nested model, so the
             // repair must leave everything around them readable.
             auto e = j.Deserialize<Everything>(R"({"title":"\ud83d","Id":3,"players":[{"id":1,"name":"\udc00"}]})");
             return std::to_string(e->Id) + "/" + e->players->at(0).name.value_or("");
         }, "3/\xEF\xBF\xBD"},
        // Dates: an offset that moves the time past either end of the calendar is refused.
        {"date pushed past year 9999 by the device zone", when("9999-12-31T23:00:00+00:00"), "refused"},
        {"date pushed past year 9999 by its offset", when("9999-12-31T23:30:00-01:00"), "refused"},
        {"date pushed before year 1 by its offset", when("0001-01-01T00:30:00+01:00"), "refused"},
        {"date near the end that stays inside", when("9999-12-31T20:00:00+00:00"), "9999-12-31T23:30:00+03:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An exception fails only its own row, and the rows after it still run.
        try {
            EXPECT_EQ(c.run(json), c.expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Before year 1 through the device's zone, with a zone west of Greenwich.
    ScopedFixedOffset west{std::chrono::minutes(-300)};
    // 03:00 UTC less five hours is 22:00 on the day before the calendar starts, while 06:00 in the
    // next check becomes 01:00 and fits.
    EXPECT_THROW(json.Deserialize<Everything>(R"({"when":"0001-01-01T03:00:00+00:00"})"), JsonError);
    EXPECT_NO_THROW(json.Deserialize<Everything>(R"({"when":"0001-01-01T06:00:00+00:00"})"));
    // Still invalid: a surrogate escape that is not hex, and a broken document.
    EXPECT_THROW(json.Deserialize<Everything>(R"({"title":"\ud83d)"), JsonError);
    // Replacement is only for well-formed escapes that name half a pair. An escape without hex
    // digits is a syntax error.
    EXPECT_THROW(json.Deserialize<Everything>(R"({"title":"\uZZZZ"})"), JsonError);
}

// The length of the well-formed UTF-8 sequence at `p` by the table of well-formed
// byte sequences, or 0.
std::size_t WellFormedLength(const unsigned char* p, std::size_t left) {
    // The index is tested before the byte is read, so a sequence cut off by the end of the text
    // gives false without reading past it.
    auto in = [&](std::size_t i, unsigned lo, unsigned hi) { return i < left && p[i] >= lo && p[i] <= hi; };
    // Reads the first byte unconditionally, so the caller must pass at least one remaining byte.
    const unsigned c = p[0];
    if (c <= 0x7F) return 1;
    // C0 and C1 are left out because they could only encode ASCII in two bytes, which is overlong.
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    // A second byte below A0 would encode a value under U+0800, which fits in two bytes.
    if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    // Second bytes from A0 upwards would encode the surrogates U+D800 to U+DFFF, which UTF-8 does
    // not allow.
    if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    // A second byte below 90 would be an overlong form of a value under U+10000.
    if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    // Second bytes above 8F would pass U+10FFFF, the last code point.
    if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    // What remains are continuation bytes without a lead, C0, C1, and F5 to FF.
    return 0;
}

TEST(Utf8Repair, EveryBrokenByteBecomesOneReplacementAndTheRestIsKept) {
    // Random texts of the bytes that matter (leads of every length, the overlong
    // leads 0xC0/0xC1, surrogate and out-of-range starts, continuations, ASCII), with
    // runs of Persian pairs, against a plain walk by the table above.
    const unsigned char alphabet[] = {'a', ' ', 0xC0, 0xC1, 0xC2, 0xD8, 0xDB, 0xDF, 0xE0, 0xE2, 0xED,
                                      0xEF, 0xF0, 0xF4, 0xF5, 0x80, 0x8F, 0x9F, 0xA0, 0xB3, 0xBF, 0xFF};
    std::mt19937 random(16);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Zero to 39 pieces, so the empty text occurs as well.
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // About a third of the pieces are valid pairs, so well-formed runs and broken bytes
            // meet at many different positions.
            if (random() % 3 == 0) text += "\xD8\xB3";  // a whole Persian letter
            else text += static_cast<char>(alphabet[random() % sizeof alphabet]);
        }
        std::string expected;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = WellFormedLength(p + i, text.size() - i);
            if (n == 0) {
                expected += "\xEF\xBF\xBD";
                // Moves on by one byte only, so the bytes after a broken lead are judged again by
                // themselves and may start a valid sequence.
                ++i;
            } else {
                expected.append(text, i, n);
                i += n;
            }
        }
        // The old content must disappear, which shows that the function replaces its target
        // instead of appending to it, even for an empty text.
        std::string repaired = "stale";
        Palquin::Core::Json::Detail::AssignValidUtf8(repaired, text);
        // Stops at the first mismatch. With the fixed seed the round number is enough to reach the
        // same text again.
        ASSERT_EQ(repaired, expected) << "round " << round;
    }
}

TEST_F(JsonServiceTest, DeepNestingFailsCleanly) {
    // Reading this with one call per bracket could exhaust the stack and end the process. The
    // brackets are also never closed, so JsonError is the right result however far the reader
    // gets.
    std::string deep(100000, '[');
    EXPECT_THROW(json.Deserialize<std::vector<int>>(deep), JsonError);
}

}  // namespace
