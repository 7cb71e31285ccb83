// The streaming read against the tree read: for every text, the same model (compared
// through the writer, which writes every member) or the same error, and the streaming
// read taking the text itself where it should. The app's own reply models are checked
// so in tests/WebApi/Models/StreamedRepliesTest.cpp.

#include "Core/Json/JsonService.h"
#include "support/StreamedReadCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace StreamModels {

enum class Shade : std::int32_t { Light = 0, Dark = 2, Darker = 7 };
// With the names described, texts such as "darker" are accepted besides numbers, and in any letter
// case.
BOOST_DESCRIBE_ENUM(Shade, Light, Dark, Darker)

struct Player {
    std::int64_t id = 0;
    std::optional<std::string> name;
};
BOOST_DESCRIBE_STRUCT(Player, (), (id, name))

struct Base {
    std::optional<std::string> entityId;
};
BOOST_DESCRIBE_STRUCT(Base, (), (entityId))

struct Mixed : Base {
    // Several members start with values other than zero or empty, so a reader that resets them on
    // null or absence gives a different text from one that keeps them.
    std::int32_t Id = 3;
    std::int64_t big = 0;
    std::uint32_t count = 0;
    bool flag = false;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string title = "preset";
    std::optional<std::string> message;
    Shade shade = Shade::Dark;
    std::optional<Shade> nextShade;
    Palquin::DateTime when;
    std::optional<Palquin::DateTime> until;
    // Starts with one element, so the comparison notices when one reader replaces the list and the
    // other adds to it.
    std::vector<std::int32_t> scores{9};
    std::optional<std::vector<Player>> players;
    Player owner;
    std::optional<Player> opponent;
    std::vector<std::optional<std::int32_t>> gaps;
    std::map<std::string, std::int32_t> byName;
    std::map<std::string, std::vector<Player>> teams;
    std::vector<std::vector<std::int32_t>> grid;
    std::shared_ptr<Player> partner;
    // Scalars and text are streamed into this member, while an object or a list sends the whole
    // document to the tree reader.
    boost::json::value payload;
};
BOOST_DESCRIBE_STRUCT(Mixed, (Base),
                      (Id, big, count, flag, ratio, precise, title, message, shade, nextShade, when, until, scores,
                       players, owner, opponent, gaps, byName, teams, grid, partner, payload))

struct Tree {
    std::string label;
    std::vector<Tree> children;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (label, children))

// More members than one word of marks holds (a description takes at most 52, so
// the rest come from a base).
struct WideBase {
    // Forty members here and thirty in Wide make seventy. The rows further down use m03 for the
    // first word of marks and m65 for the one after it.
    std::int32_t m00 = 0; std::int32_t m01 = 0; std::int32_t m02 = 0; std::int32_t m03 = 0; std::int32_t m04 = 0; std::int32_t m05 = 0; std::int32_t m06 = 0; std::int32_t m07 = 0; std::int32_t m08 = 0; std::int32_t m09 = 0; std::int32_t m10 = 0; std::int32_t m11 = 0; std::int32_t m12 = 0; std::int32_t m13 = 0; std::int32_t m14 = 0; std::int32_t m15 = 0; std::int32_t m16 = 0; std::int32_t m17 = 0; std::int32_t m18 = 0; std::int32_t m19 = 0; std::int32_t m20 = 0; std::int32_t m21 = 0; std::int32_t m22 = 0; std::int32_t m23 = 0; std::int32_t m24 = 0; std::int32_t m25 = 0; std::int32_t m26 = 0; std::int32_t m27 = 0; std::int32_t m28 = 0; std::int32_t m29 = 0; std::int32_t m30 = 0; std::int32_t m31 = 0; std::int32_t m32 = 0; std::int32_t m33 = 0; std::int32_t m34 = 0; std::int32_t m35 = 0; std::int32_t m36 = 0; std::int32_t m37 = 0; std::int32_t m38 = 0; std::int32_t m39 = 0;
};
BOOST_DESCRIBE_STRUCT(WideBase, (), (m00, m01, m02, m03, m04, m05, m06, m07, m08, m09, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39))
struct Wide : WideBase {
    std::int32_t m40 = 0; std::int32_t m41 = 0; std::int32_t m42 = 0; std::int32_t m43 = 0; std::int32_t m44 = 0; std::int32_t m45 = 0; std::int32_t m46 = 0; std::int32_t m47 = 0; std::int32_t m48 = 0; std::int32_t m49 = 0; std::int32_t m50 = 0; std::int32_t m51 = 0; std::int32_t m52 = 0; std::int32_t m53 = 0; std::int32_t m54 = 0; std::int32_t m55 = 0; std::int32_t m56 = 0; std::int32_t m57 = 0; std::int32_t m58 = 0; std::int32_t m59 = 0; std::int32_t m60 = 0; std::int32_t m61 = 0; std::int32_t m62 = 0; std::int32_t m63 = 0; std::int32_t m64 = 0; std::int32_t m65 = 0; std::int32_t m66 = 0; std::int32_t m67 = 0; std::int32_t m68 = 0; std::int32_t m69 = 0;
};
BOOST_DESCRIBE_STRUCT(Wide, (WideBase), (m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62, m63, m64, m65, m66, m67, m68, m69))

// An accessor property whose setter counts its calls.
class Volume {
public:
    int level() const { return level_; }
    void set_level(int value) {
        // Counts every call, even one that sets the same value, so a setter called once too often
        // is visible.
        ++sets;
        level_ = value;
    }
    int sets = 0;
    static constexpr auto JsonProperties() {
        return std::make_tuple(Palquin::Core::Json::Property("level", &Volume::level, &Volume::set_level));
    }

private:
    int level_ = 1;
};

// A model made only with a value: its members are reached through their accessors.
struct Fixed {
    // This constructor removes the default one, so code that has to create the model itself cannot
    // be used. The test makes the objects and has them filled in place.
    explicit Fixed(std::int32_t first) : first(first) {}
    std::int32_t first;
    std::optional<std::string> label;
    Player owner;
};
BOOST_DESCRIBE_STRUCT(Fixed, (), (first, label, owner))

}  // namespace StreamModels

namespace {

using namespace StreamModels;
namespace Json = Palquin::Core::Json;

using namespace Palquin::Testing::StreamedRead;

// Gives empty text when the count is zero or negative.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Each level opens an object and an array, so a depth of 20 means 40 nested containers. Depth 2
// gives {"label":"x","children":[{"label":"x","children":[]}]}.
std::string NestedTree(int depth) {
    return Repeat(R"({"label":"x","children":[)", depth) + Repeat("]}", depth);
}

// The last field of a row says which reader must end up handling the text, so a needless fall back
// to the tree fails the test even when the models agree.
constexpr auto S = Path::Stream;
constexpr auto T = Path::Tree;

TEST(JsonStream, ReadsMembersAsTheTreeDoes) {
    // Duplicates need the tree because order matters. In {"id":1,"Id":null,"ID":3,"id":4} the tree
    // holds id as 4 in first place, then the null, then 3, so the result is 3, while taking the
    // members as they come would give 4. The map keys FF and FE differ in the text but both become
    // U+FFFD once repaired. Errors also go to the tree, so that message and path are the same by
    // either route.
    ExpectSameAsTree<Mixed>({
        {"every kind",
         R"({"entityId":"e","Id":5,"big":-9007199254740993,"count":7,"flag":true,"ratio":1.5,"precise":-0.1,)"
         R"("title":"a\"b\u00e9\ud83d\ude00","message":"m","shade":"darker","nextShade":2,)"
         R"("when":"2024-03-01T12:30:00Z","until":"2024-03-02T00:00:00.1234567+03:30","scores":[1,2,3],)"
         R"("players":[{"id":1,"name":"x"},null,{"id":2}],"owner":{"id":9},"opponent":{"name":"o"},)"
         R"("gaps":[null,4],"byName":{"a":1,"b":null},"teams":{"t":[{"id":3}]},"grid":[[1],[],[2,3]],)"
         R"("partner":{"id":8},"payload":"raw"})",
         S},
        {"names in any letter case", R"({"ID":3,"TITLE":"t","Owner":{"ID":4},"EntityID":"b"})", S},
        {"nulls keep the defaults", R"({"Id":null,"title":null,"scores":null,"owner":null,"shade":null,"payload":null})", S},
        {"unknown members of any shape", R"({"zzz":{"a":[1,{"b":null}],"c":"d"},"Id":2,"w":[[[]]],"v":-1.5e3})", S},
        {"empty object", "{}", S},
        {"the literal null", "null", S},
        {"blank around", " \n\t{\"Id\":1}\r\n ", S},
        {"escaped key", R"({"ti\u0074le":"t","\u0049d":4})", S},
        {"numbers as text", R"({"Id":" +12 ","big":"-5","flag":"TRUE","ratio":"NaN","precise":"-Infinity","shade":"7"})", S},
        {"scalars as text", R"({"title":123,"message":1.5,"entityId":true})", S},
        {"floats holding integers", R"({"Id":5.0,"big":-2e3,"count":1e2})", S},
        {"integer limits", R"({"Id":-2147483648,"big":-9223372036854775808,"count":4294967295})", S},
        {"numbers as raw values", R"({"payload":18446744073709551615})", S},
        {"enumeration outside its names", R"({"shade":5,"nextShade":"Dark"})", S},
        {"broken UTF-8 repaired", "{\"title\":\"a\xff\xfe" "b\",\"message\":\"\xc3\",\"byName\":{\"k\xe2\x82\":1}}", S},
        {"an array element of each kind", R"({"gaps":[1,null,"2",3.0],"grid":[null,[4]]})", S},
        // Duplicates: the tree keeps an exact duplicate at its first place with its last value.
        {"exact duplicate", R"({"Id":1,"Id":2})", T},
        {"exact duplicate ending null", R"({"title":"a","title":null})", T},
        {"duplicate by case around another", R"({"id":1,"Id":null,"ID":3,"id":4})", T},
        {"duplicate in a nested model", R"({"owner":{"id":1,"ID":2}})", T},
        {"map keys equal after repair", "{\"byName\":{\"\xff\":1,\"x\":2,\"\xfe\":3}}", T},
        {"map exact duplicate", R"({"byName":{"a":1,"b":2,"a":null}})", T},
        // Errors: the tree reader's text and path.
        {"wrong kind at depth", R"({"players":[{"id":1},{"id":"x"}]})", T},
        {"list where a number goes", R"({"owner":{"id":[1]}})", T},
        {"object where a list goes", R"({"scores":{"a":1}})", T},
        {"number where a model goes", R"({"owner":5})", T},
        {"text where a map goes", R"({"byName":"a"})", T},
        {"fraction into an integer", R"({"Id":1.5})", T},
        {"int32 overflow", R"({"Id":2147483648})", T},
        {"int64 overflow", R"({"big":9223372036854775808})", T},
        {"negative into unsigned", R"({"count":-1})", T},
        {"bad bool text", R"({"flag":"yes"})", T},
        {"unknown enumeration name", R"({"shade":"Purple"})", T},
        {"bad date", R"({"when":"soon"})", T},
        {"date from a number", R"({"when":5})", T},
        {"top level of the wrong kind", "[1]", T},
        {"top level text", R"("x")", T},
        {"raw value holding an object", R"({"payload":{"a":[1,2]}})", T},
        {"raw value holding a list", R"({"payload":[1]})", T},
        {"trailing text", R"({"Id":1} x)", T},
        {"second document", R"({"Id":1}{"Id":2})", T},
        {"comment", R"({/*c*/"Id":1})", T},
        {"cut short", R"({"Id":1,"title":"a)", T},
        {"lone surrogate mended", R"({"title":"a\ud83d b"})", T},
    });
}

TEST(JsonStream, ReadsLongAndSplitTextsAsTheTreeDoes) {
    // Escapes make the parser hand long strings and keys over in parts.
    const std::string longText = Repeat(R"(a\n\u0628\")", 3000);
    // The raw literal holds a backslash and a t, so 3000 repeats make 9000 characters of text and
    // 6000 after decoding.
    const std::string longKey = Repeat(R"(k\t)", 3000);
    // The members after the long unknown key show that the collected key is cleared before the
    // next one starts.
    ExpectSameAsTree<Mixed>({
        {"long escaped string", R"({"title":")" + longText + R"(","Id":2})", S},
        {"long escaped unknown key, then members", R"({")" + longKey + R"(":1,"title":"t","Id":2})", S},
        {"long escaped map key", R"({"byName":{")" + longKey + R"(":5}})", S},
        {"long escaped raw text", R"({"payload":")" + longText + R"("})", S},
    });
    // The limit counts models being filled, not skipped content: 200 nested arrays under an
    // unknown name are still streamed.
    ExpectSameAsTree<Tree>({
        {"nested within the streaming depth", NestedTree(20), S},
        {"nested deeper than the streaming depth", NestedTree(100), T},
        {"nested deeper than the parser allows", NestedTree(300), T},
        {"deep unknown members are skipped", R"({"x":)" + Repeat("[", 200) + Repeat("]", 200) + R"(,"label":"l"})", S},
    });
    // The object is left open so that each row can close it directly or add one more member first.
    std::string wide = "{";
    // Single digits are padded to match names such as m07. Each value equals its member's number,
    // so a value stored in the wrong place shows in the output.
    for (int i = 0; i < 70; ++i) wide += (i ? "," : "") + std::string("\"m") + (i < 10 ? "0" : "") + std::to_string(i) + "\":" + std::to_string(i);
    // M65 and m65 are different keys in the text but the same member, so the repeat is found only
    // by marking members already read, in either word of marks.
    ExpectSameAsTree<Wide>({
        {"every member of a wide model", wide + "}", S},
        {"a member past the first word twice", wide + R"(,"M65":1})", T},
        {"a member of the first word twice", wide + R"(,"M03":1})", T},
    });
    // The marks must start empty for each element. If they were kept, the second model would look
    // like a repeat of the first and the plain list would not be streamed.
    ExpectSameAsTree<std::vector<Wide>>({
        {"a list of wide models", "[" + wide + "}," + wide + "}]", S},
        {"a list of wide models, the second with a duplicate", "[" + wide + "}," + wide + R"(,"m69":1}])", T},
    });
}

TEST(JsonStream, ReadsIntoAModelMadeOnlyWithAValueAsTheTreeDoes) {
    for (const char* text : {R"({"first":4,"label":"l","owner":{"id":2,"name":"n"}})", R"({"LABEL":"x","zzz":[1]})", "{}"}) {
        SCOPED_TRACE(text);
        // Both objects start from the same value, so "{}" must leave them equal.
        Fixed streamed(1), tree(1);
        // True means the streaming pass took the text itself, so the comparison below is not
        // between two tree reads.
        ASSERT_TRUE(Json::Detail::StreamRead(text, Json::Detail::StreamOps<Fixed>::Of(streamed)));
        Json::ReadInto(Json::Detail::Parse(text), tree);
        EXPECT_EQ(Json::Write(streamed), Json::Write(tree));
    }
}

TEST(JsonStream, PropertiesAreSetAsTheTreeSetsThem) {
    for (const char* text : {R"({"level":3})", R"({"LEVEL":"4","x":[1]})", R"({"level":null})", "{}"}) {
        SCOPED_TRACE(text);
        std::optional<Volume> streamed;
        ASSERT_TRUE(Json::Detail::ReadStreamed(text, streamed));
        auto tree = Json::Detail::ReadThroughTree<Volume>(text);
        ASSERT_TRUE(streamed && tree);
        EXPECT_EQ(streamed->level(), tree->level());
        // Equal levels are not enough, since an extra call with the same value would show only in
        // this count.
        EXPECT_EQ(streamed->sets, tree->sets);
    }
    // A property met twice is left to the tree, which sets it once per member.
    auto twice = Json::Read<Volume>(R"({"level":3,"Level":5})");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->level(), 5);
    // The tree holds "level" and "Level" as two members and sets both in order, ending at 5. A
    // higher count would mean that calls from the abandoned streaming attempt had reached the
    // returned object.
    EXPECT_EQ(twice->sets, 2);
}

}  // namespace
