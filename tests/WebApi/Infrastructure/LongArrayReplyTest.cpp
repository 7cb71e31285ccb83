// A reply whose model holds a long array, read with the elements side by side: the
// answer is always the one the whole text read in one piece gives (flags, code,
// message, model), and the side-by-side reading is taken only where the structure
// allows it.

#include "WebApi/Infrastructure/LongArrayReply.h"

#include "Core/Json/JsonCodec.h"
#include "WebApi/Models/WireTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Item {
    std::int64_t id = 0;
    std::optional<std::string> text;
    std::optional<std::vector<std::int32_t>> parts;
};
BOOST_DESCRIBE_STRUCT(Item, (), (id, text, parts))

struct Data {
    std::optional<std::string> title;
    Palquin::WebApi::Models::List<Item> items;
    std::int32_t count = 0;
};
BOOST_DESCRIBE_STRUCT(Data, (), (title, items, count))

}  // namespace

namespace Palquin::WebApi::Infrastructure {
template <>
struct LongArrayOf<Data> {
    static constexpr auto member = &Data::items;
    static constexpr std::string_view name = "items";
};
}  // namespace Palquin::WebApi::Infrastructure

namespace {

using namespace Palquin::WebApi::Infrastructure;

// `n` elements, each with a nested array and a text that looks like structure.
std::string Items(int n, const std::string& text = "plain") {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        out += "{\"id\":" + std::to_string(i) + ",\"text\":\"" + text + std::to_string(i) + "\",\"parts\":[" +
               std::to_string(i) + "," + std::to_string(i + 1) + "]}";
    }
    return out;
}

std::string Envelope(const std::string& model, int code = 0) {
    return "{\"code\":" + std::to_string(code) + ",\"message\":\"\",\"model\":" + model + "}";
}

HttpResponse<Data> Whole(const std::string& body) {
    return ClassifyModel<Data>({TransportResult::Success, 200, "", std::string_view(body)});
}
HttpResponse<Data> Shared(const std::string& body, bool& inShares) {
    return ClassifyLongModel<Data>({TransportResult::Success, 200, "", std::string_view(body)}, &inShares);
}

// The text handed out `chunk` characters more at each call, as a body arrives.
MoreText Arriving(const std::string& body, std::size_t chunk) {
    return [&body, chunk](std::size_t had) {
        const std::size_t in = std::min(body.size(), had + chunk);
        return TextSoFar{std::string_view(body).substr(0, in), in == body.size()};
    };
}

// The scan of the text as it arrives, in pieces of every size, answers as the scan of
// the whole text does, for that very text.
void ExpectSameScanWhileArriving(const std::string& body) {
    const auto whole = FindLongArray(body, "items");
    for (std::size_t chunk : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{4096}}) {
        SCOPED_TRACE(chunk);
        const auto [scanned, arriving] = FindLongArray(Arriving(body, chunk), "items");
        EXPECT_EQ(scanned.data(), body.data());
        EXPECT_EQ(scanned.size(), body.size());
        ASSERT_EQ(arriving.has_value(), whole.has_value());
        if (!whole) continue;
        EXPECT_EQ(arriving->open, whole->open);
        EXPECT_EQ(arriving->close, whole->close);
        EXPECT_EQ(arriving->starts, whole->starts);
    }
}

void ExpectSameAnswer(const HttpResponse<Data>& whole, const HttpResponse<Data>& shared) {
    EXPECT_EQ(shared.isSucceeded, whole.isSucceeded);
    EXPECT_EQ(shared.isApiError, whole.isApiError);
    EXPECT_EQ(shared.isProtocolError, whole.isProtocolError);
    EXPECT_EQ(shared.resultCode, whole.resultCode);
    EXPECT_EQ(shared.errorMessage, whole.errorMessage);
    ASSERT_EQ(shared.payload.has_value(), whole.payload.has_value());
    if (whole.payload) {
        EXPECT_EQ(Palquin::Core::Json::Write(*shared.payload), Palquin::Core::Json::Write(*whole.payload));
    }
}

TEST(LongArrayReply, GivesTheAnswerOfTheWholeText) {
    struct Case {
        const char* what;
        std::string body;
        bool found;      // the scan finds the array
        bool inShares;   // its elements are read side by side (else the whole text is read)
        bool succeeded;  // what the whole text gives
    };
    const std::string many = Items(300);
    const Case cases[] = {
        {"a long array", Envelope("{\"title\":\"t\",\"items\":[" + many + "],\"count\":3}"), true, true, true},
        {"the array first, the model in another letter case, blanks between",
         "{ \"Model\" : { \"ITEMS\" : [ " + many + " ] , \"count\" : 3 } , \"code\" : 0 }", true, true, true},
        {"texts that look like structure", Envelope("{\"items\":[" + Items(300, "},{\\\"id\\\":9}],[\\\\") + "]}"),
         true, true, true},
        {"long texts of brackets and commas across the scan's blocks",
         Envelope("{\"items\":[" + Items(300, std::string(150, '{') + "],:\\\"" + std::string(70, ']') + ",") + "]}"),
         true, true, true},
        {"an error code beside the array", Envelope("{\"items\":[" + many + "]}", 5), true, true, false},
        {"a null element", Envelope("{\"items\":[" + many + ",null]}"), true, false, true},
        {"an element of the wrong shape", Envelope("{\"items\":[" + many + ",\"x\"]}"), true, false, false},
        {"a broken element", Envelope("{\"items\":[" + many + ",{\"id\":1,}]}"), true, false, false},
        {"an empty place between elements", Envelope("{\"items\":[" + Items(100) + ",," + Items(100) + "]}"), true,
         false, false},
        {"the model twice", "{\"code\":0,\"model\":{\"items\":[" + many + "]},\"model\":{\"count\":1}}", false,
         false, true},
        {"the array twice", Envelope("{\"items\":[" + many + "],\"Items\":[" + Items(2) + "]}"), false, false, true},
        {"a name with an escape", Envelope("{\"it\\u0065ms\":[" + many + "]}"), false, false, true},
        {"a short array", Envelope("{\"items\":[" + Items(10) + "]}"), false, false, true},
        {"the array null", Envelope("{\"items\":null}"), false, false, true},
        {"the array inside another member", Envelope("{\"inner\":{\"items\":[" + many + "]}}"), false, false, true},
        {"text after the envelope", Envelope("{\"items\":[" + many + "]}") + "x", false, false, false},
        {"a text cut short", Envelope("{\"items\":[" + many + "]}").substr(0, 5000), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto span = FindLongArray(c.body, "items");
        EXPECT_EQ(span.has_value() && span->starts.size() >= kLongArrayElements, c.found);
        const auto whole = Whole(c.body);
        EXPECT_EQ(whole.isSucceeded, c.succeeded);
        bool inShares = false;
        ExpectSameAnswer(whole, Shared(c.body, inShares));
        EXPECT_EQ(inShares, c.inShares);
        ExpectSameScanWhileArriving(c.body);
    }
}

// Elements of every length, with texts of structure, quotes and backslashes cut at every
// place, are found exactly where a character-by-character reading finds them.
TEST(LongArrayReply, FindsTheElementsWhereverTheScansBlocksFall) {
    for (int shift = 0; shift < 70; ++shift) {
        SCOPED_TRACE(shift);
        std::string items;
        std::vector<std::string> elements;
        for (int i = 0; i < 80; ++i) {
            std::string text(static_cast<std::size_t>((i * 7 + shift) % 90), 'x');
            for (std::size_t k = 0; k < text.size(); k += 1 + (i + k) % 11) text[k] = "{}[],:\\"[(i + k) % 7];
            // A backslash escapes the character after it: keep each escape whole.
            std::string escaped;
            for (char c : text) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
            elements.push_back("{\"id\":" + std::to_string(i) + ",\"deep\":{\"a\":[[" + std::to_string(i) + "]]},\"text\":\"" +
                               escaped + "\\\"\"}");
            if (i) items += ',';
            items += elements.back();
        }
        const std::string body = Envelope("{\"pad\":\"" + std::string(static_cast<std::size_t>(shift), 'p') +
                                          "\",\"items\":[" + items + "]}");
        const auto span = FindLongArray(body, "items");
        ASSERT_TRUE(span);
        ASSERT_EQ(span->starts.size(), elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) EXPECT_EQ(span->Element(body, i), elements[i]) << i;
        bool inShares = false;
        ExpectSameAnswer(Whole(body), Shared(body, inShares));
        EXPECT_TRUE(inShares);
        ExpectSameScanWhileArriving(body);
    }
}

// A scan made while the text arrived is taken for that very text only: one of another
// text (or one without an answer) is scanned again. A scan whose text stops coming
// before its end answers nothing.
TEST(LongArrayReply, AScanMadeAheadIsTakenForItsOwnTextOnly) {
    const std::string body = Envelope("{\"items\":[" + Items(100) + "]}");
    const std::string other = Envelope("{\"items\":[" + Items(120) + "]}");
    const TransferOutcome outcome{TransportResult::Success, 200, "", std::string_view(body)};
    const ScannedLongArray ahead = FindLongArray(Arriving(body, 1000), "items");
    ASSERT_TRUE(ahead.span);
    const ScannedLongArray cases[] = {ahead, FindLongArray(Arriving(other, 1000), "items"), {}};
    for (const auto& made : cases) {
        bool inShares = false;
        ExpectSameAnswer(Whole(body), ClassifyLongModel<Data>(outcome, &inShares, &made));
        EXPECT_TRUE(inShares);
    }

    const MoreText stalled = [&body](std::size_t had) {
        const std::size_t in = std::min<std::size_t>(body.size() / 2, had + 100);
        return TextSoFar{std::string_view(body).substr(0, in), false};
    };
    const ScannedLongArray none = FindLongArray(stalled, "items");
    EXPECT_FALSE(none.span);
    EXPECT_EQ(none.text.data(), nullptr);
}

TEST(LongArrayReply, FindsEachElementsText) {
    const std::string body = Envelope("{\"items\":[ " + Items(3, "a,b") + " ],\"count\":1}");
    const auto span = FindLongArray(body, "items");
    ASSERT_TRUE(span);
    ASSERT_EQ(span->starts.size(), 3u);
    EXPECT_EQ(body[span->open], '[');
    EXPECT_EQ(body[span->close], ']');
    EXPECT_EQ(span->Element(body, 1), "{\"id\":1,\"text\":\"a,b1\",\"parts\":[1,2]}");
    EXPECT_EQ(span->Element(body, 2), "{\"id\":2,\"text\":\"a,b2\",\"parts\":[2,3]} ");
}

}  // namespace
