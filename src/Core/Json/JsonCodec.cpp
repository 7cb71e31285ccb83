#include "Core/Json/JsonCodec.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_stack.hpp>

#include <bit>
#include <charconv>
#include <cstring>

namespace Palquin::Core::Json::Detail {

namespace {

const char* KindName(boost::json::kind kind) {
    switch (kind) {
        case boost::json::kind::null: return "null";
        case boost::json::kind::bool_: return "a boolean";
        case boost::json::kind::int64:
        case boost::json::kind::uint64: return "an integer";
        case boost::json::kind::double_: return "a number";
        case boost::json::kind::string: return "a string";
        case boost::json::kind::array: return "an array";
        case boost::json::kind::object: return "an object";
    }
    return "a value";
}

void AppendReplacement(std::string& out) { out.append("\xEF\xBF\xBD"); }

// Length of the valid UTF-8 sequence at p, or 0.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    std::size_t n;
    std::uint32_t min;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) { n = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; min = 0x10000; }
    else return 0;
    if (static_cast<std::size_t>(end - p) < n) return 0;
    std::uint32_t cp = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// How far the eight bytes (loaded in memory order) can be stepped over as valid
// text made of ASCII and two-byte sequences (Persian letters, spaces, digits): 8,
// or 7 when the last byte is a lead whose continuation is the next word's first; 0
// for anything else (a longer sequence, a broken one), which the caller walks.
std::size_t PairsStep(std::uint64_t word) {
    if constexpr (std::endian::native != std::endian::little) {
        return 0;  // the byte-by-byte walk serves
    } else {
        constexpr std::uint64_t kTop = 0x8080808080808080ULL;
        // Byte 0 is the lowest. Per byte, in its top bit: bit 7, bit 6 and bit 5.
        const std::uint64_t high = word & kTop;
        const std::uint64_t bit6 = (word << 1) & kTop;
        const std::uint64_t bit5 = (word << 2) & kTop;
        if (high & bit6 & bit5) return 0;  // the lead of a longer sequence, or 0xF8 and up
        const std::uint64_t leads = high & bit6;       // 110xxxxx
        const std::uint64_t continuations = high & ~bit6;  // 10xxxxxx
        // Each lead followed by a continuation, and each continuation after a lead.
        if (continuations != (leads << 8)) return 0;
        // 0xC0 and 0xC1 start overlong forms: each lead's bits 1-4 must not all be
        // clear (tested in every byte at once; no byte carries over).
        const std::uint64_t nonzero = ((word & 0x1E1E1E1E1E1E1E1EULL) + 0x7F7F7F7F7F7F7F7FULL) & kTop;
        if (leads & ~nonzero) return 0;
        return (leads >> 63) ? 7 : 8;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape starting at text[i], or -1.
int EscapedUnit(std::string_view text, std::size_t i) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        int h = HexValue(text[k]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// The text with every escape of a lone surrogate replaced by "\uFFFD" (the same
// length), or nullopt when there is none.
std::optional<std::string> MendLoneSurrogates(std::string_view text) {
    std::optional<std::string> mended;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
        } else if (c == '\\') {
            const int unit = EscapedUnit(text, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = EscapedUnit(text, i + 6);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 11;  // a whole pair
                    continue;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (!mended) mended.emplace(text);
                mended->replace(i, 6, "\\uFFFD");
                i += 5;
            } else {
                ++i;  // the escaped character
            }
        }
    }
    return mended;
}

// A streamed number or boolean as a value, for the texts of errors.
boost::json::value AsValue(const Scalar& s) {
    switch (s.kind()) {
        case boost::json::kind::bool_: return s.get_bool();
        case boost::json::kind::int64: return s.get_int64();
        case boost::json::kind::uint64: return s.get_uint64();
        case boost::json::kind::double_: return s.get_double();
        default: return boost::json::value(s.get_string());
    }
}
const boost::json::value& AsValue(const boost::json::value& v) { return v; }

bool ParseIntegerText(std::string_view text, std::int64_t& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Copy the run that needs nothing in one go.
        const auto* run = p;
        while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end) break;
        unsigned char c = *p;
        if (c >= 0x80) {
            std::size_t n = Utf8SequenceLength(p, end);
            if (n == 0) {
                // Broken UTF-8 from outside must not make the whole document unreadable.
                AppendReplacement(out);
                ++p;
            } else if (n == 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) {
                out.append(p[2] == 0xA8 ? "\\u2028" : "\\u2029");
                p += 3;
            } else {
                out.append(reinterpret_cast<const char*>(p), n);
                p += n;
            }
            continue;
        }
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default: {
                char buf[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(buf, 6);
            }
        }
        ++p;
    }
    out += '"';
}

void AppendFloat(std::string& out, double value, bool single) {
    if (std::isnan(value)) {
        out.append("\"NaN\"");
        return;
    }
    if (std::isinf(value)) {
        out.append(value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
        return;
    }
    char buf[40];
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                    : std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    auto exponent = text.find('e');
    auto mantissa = text.substr(0, exponent);
    out.append(mantissa);
    if (mantissa.find('.') == std::string_view::npos) out.append(".0");
    if (exponent != std::string_view::npos) out.append(text.substr(exponent));
}

// Written by the same rules as model values: numbers in their shortest form, NaN and
// the infinities as strings, broken UTF-8 replaced, so the output is always JSON.
void AppendRawValue(std::string& out, const boost::json::value& value) {
    switch (value.kind()) {
        case boost::json::kind::null: out.append("null"); return;
        case boost::json::kind::bool_: out.append(value.get_bool() ? "true" : "false"); return;
        case boost::json::kind::int64: WriteValue(out, value.get_int64()); return;
        case boost::json::kind::uint64: WriteValue(out, value.get_uint64()); return;
        case boost::json::kind::double_: AppendFloat(out, value.get_double(), false); return;
        case boost::json::kind::string: AppendEscaped(out, value.get_string()); return;
        case boost::json::kind::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value.get_array()) {
                if (!first) out += ',';
                first = false;
                AppendRawValue(out, item);
            }
            out += ']';
            return;
        }
        case boost::json::kind::object: {
            out += '{';
            bool first = true;
            for (const auto& member : value.get_object()) {
                if (!first) out += ',';
                first = false;
                AppendEscaped(out, member.key());
                out += ':';
                AppendRawValue(out, member.value());
            }
            out += '}';
            return;
        }
    }
}

void AppendDateTime(std::string& out, const DateTime& value) {
    char text[DateTime::IsoTextCapacity + 2];
    text[0] = '"';
    const std::size_t size = value.WriteIsoText(text + 1);
    text[size + 1] = '"';
    out.append(text, size + 2);
}

void ThrowWrongKind(const char* expected, boost::json::kind got) {
    throw JsonError(std::string("Cannot read ") + expected + " from " + KindName(got));
}

template <class V>
std::int64_t ReadInt64(const V& v, std::int64_t min, std::int64_t max, const char* expected) {
    std::int64_t result = 0;
    bool ok = false;
    switch (v.kind()) {
        case boost::json::kind::int64:
            result = v.get_int64();
            ok = true;
            break;
        case boost::json::kind::uint64:
            if (v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                result = static_cast<std::int64_t>(v.get_uint64());
                ok = true;
            }
            break;
        case boost::json::kind::double_: {
            double d = v.get_double();
            // 5.0 is an integer; 5.5 is not.
            if (std::isfinite(d) && d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) {
                result = static_cast<std::int64_t>(d);
                ok = true;
            }
            break;
        }
        case boost::json::kind::string:
            ok = ParseIntegerText(v.get_string(), result);
            break;
        default:
            ThrowWrongKind(expected, v.kind());
    }
    if (!ok || result < min || result > max) {
        std::string shown = v.is_string() ? std::string(v.get_string()) : boost::json::serialize(AsValue(v));
        throw JsonError(std::string("Value ") + shown + " is not a valid " + expected);
    }
    return result;
}

template <class V>
double ReadDouble(const V& v, const char* expected) {
    switch (v.kind()) {
        case boost::json::kind::int64: return static_cast<double>(v.get_int64());
        case boost::json::kind::uint64: return static_cast<double>(v.get_uint64());
        case boost::json::kind::double_: return v.get_double();
        case boost::json::kind::string: {
            std::string_view text = v.get_string();
            if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (text == "Infinity") return std::numeric_limits<double>::infinity();
            if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
            double d = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), d);
            if (!text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size()) return d;
            throw JsonError(std::string("Value ") + std::string(text) + " is not a valid " + expected);
        }
        default:
            ThrowWrongKind(expected, v.kind());
    }
}

template <class V>
bool ReadBool(const V& v) {
    switch (v.kind()) {
        case boost::json::kind::bool_: return v.get_bool();
        case boost::json::kind::int64: return v.get_int64() != 0;
        case boost::json::kind::uint64: return v.get_uint64() != 0;
        case boost::json::kind::string: {
            std::string_view text = v.get_string();
            if (EqualsIgnoreCase(text, "true")) return true;
            if (EqualsIgnoreCase(text, "false")) return false;
            throw JsonError("Value " + std::string(text) + " is not a valid bool");
        }
        default:
            ThrowWrongKind("bool", v.kind());
    }
}

template <class V>
void ReadString(const V& v, std::string& out) {
    switch (v.kind()) {
        case boost::json::kind::string: AssignValidUtf8(out, v.get_string()); return;
        case boost::json::kind::bool_:
        case boost::json::kind::int64:
        case boost::json::kind::uint64: out = boost::json::serialize(AsValue(v)); return;
        case boost::json::kind::double_: {
            // The shortest text that reads back the same (what the server writes: "1.5",
            // "100.0"), not the serializer's "1.5E0".
            const double d = v.get_double();
            out.clear();
            if (std::isfinite(d)) AppendFloat(out, d, false);
            else out = std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity";
            return;
        }
        default: ThrowWrongKind("text", v.kind());
    }
}

void AssignValidUtf8(std::string& out, std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // Walk the valid prefix first (most texts are wholly valid) and copy it at once.
    // Plain ASCII goes eight bytes a step, and so does ASCII mixed with two-byte
    // sequences (Persian words and the spaces between them); other two-byte sequences
    // and most three-byte ones are checked in place; only the rest take the general
    // check.
    const auto* valid = p;
    while (valid < end) {
        if (end - valid >= 8) {
            std::uint64_t word;
            std::memcpy(&word, valid, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                valid += 8;
                continue;
            }
            if (const std::size_t step = PairsStep(word)) {
                valid += step;
                continue;
            }
        }
        const unsigned char c = *valid;
        if (c < 0x80) {
            ++valid;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF && end - valid >= 2 && (valid[1] & 0xC0) == 0x80) {
            valid += 2;
            continue;
        }
        // Three bytes whose lead alone bounds the code point (not E0 or ED): the
        // joiners and marks written between Persian letters.
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && end - valid >= 3 && (valid[1] & 0xC0) == 0x80 &&
            (valid[2] & 0xC0) == 0x80) {
            valid += 3;
            continue;
        }
        std::size_t n = Utf8SequenceLength(valid, end);
        if (n == 0) break;
        valid += n;
    }
    out.assign(text.data(), static_cast<std::size_t>(valid - p));
    p = valid;
    while (p < end) {
        std::size_t n = Utf8SequenceLength(p, end);
        if (n == 0) {
            AppendReplacement(out);
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
}

template <class V>
DateTime ReadDateTime(const V& v) {
    if (!v.is_string()) ThrowWrongKind("date-time", v.kind());
    auto parsed = DateTime::ParseIso(v.get_string());
    if (!parsed) throw JsonError("Value " + std::string(v.get_string()) + " is not a valid date-time");
    return *parsed;
}

#define PALQUIN_JSON_SCALAR_READERS(V)                                                     \
    template std::int64_t ReadInt64(const V&, std::int64_t, std::int64_t, const char*); \
    template double ReadDouble(const V&, const char*);                                  \
    template bool ReadBool(const V&);                                                   \
    template void ReadString(const V&, std::string&);                                   \
    template DateTime ReadDateTime(const V&);
PALQUIN_JSON_SCALAR_READERS(boost::json::value)
PALQUIN_JSON_SCALAR_READERS(Scalar)
#undef PALQUIN_JSON_SCALAR_READERS

boost::json::parse_options ParseOptions() {
    boost::json::parse_options options;
    options.max_depth = 256;  // deeper than any reply; still bounded against hostile input
    // Broken UTF-8 inside strings is kept here and becomes U+FFFD where a string is
    // read or written: one cut character must not make the whole reply unreadable.
    options.allow_invalid_utf8 = true;
    return options;
}

// The number `text` (JSON's grammar) read correctly rounded, or `parsed` when it does
// not fit a double. Both parses (the tree's below, the streamed one) read their
// fractions and exponents through it.
double ExactNumber(std::string_view text, double parsed) {
    double exact = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exact);
    // Out of range (1e400) or not a plain number: the parser's own value stands.
    return error == std::errc() && end == text.data() + text.size() ? exact : parsed;
}

namespace {

// Builds the tree as Boost.JSON's own parser does, except that a number with a fraction
// or an exponent is read again from its text, correctly rounded: Boost.JSON 1.81's
// value can be one unit in the last place off.
class ExactTreeHandler {
public:
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    ExactTreeHandler(boost::json::storage_ptr storage, unsigned char* scratch, std::size_t size)
        : stack(std::move(storage), scratch, size) {}

    boost::json::value_stack stack;

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }
    bool on_object_begin(boost::system::error_code&) { return true; }
    bool on_object_end(std::size_t n, boost::system::error_code&) {
        stack.push_object(n);
        return true;
    }
    bool on_array_begin(boost::system::error_code&) { return true; }
    bool on_array_end(std::size_t n, boost::system::error_code&) {
        stack.push_array(n);
        return true;
    }
    bool on_key_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        stack.push_chars(s);
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        stack.push_key(s);
        return true;
    }
    bool on_string_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        stack.push_chars(s);
        return true;
    }
    bool on_string(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        stack.push_string(s);
        return true;
    }
    bool on_number_part(boost::json::string_view s, boost::system::error_code&) {
        number_.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::system::error_code&) {
        number_.clear();
        stack.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::system::error_code&) {
        number_.clear();
        stack.push_uint64(u);
        return true;
    }
    bool on_double(double d, boost::json::string_view s, boost::system::error_code&) {
        if (number_.empty()) {
            d = ExactNumber(std::string_view(s.data(), s.size()), d);
        } else {
            number_.append(s.data(), s.size());
            d = ExactNumber(number_, d);
            number_.clear();
        }
        stack.push_double(d);
        return true;
    }
    bool on_bool(bool b, boost::system::error_code&) {
        stack.push_bool(b);
        return true;
    }
    bool on_null(boost::system::error_code&) {
        stack.push_null();
        return true;
    }
    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

private:
    std::string number_;  // the parts of a number split across writes (none for a whole text)
};

}  // namespace

boost::json::value Parse(std::string_view text, boost::json::storage_ptr storage) {
    const boost::json::parse_options options = ParseOptions();
    // The parser's own scratch space lives on the stack; the tree goes to `storage`
    // (an arena when the caller maps it and drops it at once).
    unsigned char scratch[BOOST_JSON_STACK_BUFFER_SIZE];
    const auto attempt = [&](std::string_view input, boost::system::error_code& ec) -> std::optional<boost::json::value> {
        // The stack's own scratch is the default heap past `scratch`; the tree goes to `storage`.
        boost::json::basic_parser<ExactTreeHandler> parser(options, boost::json::storage_ptr{}, scratch, sizeof scratch);
        parser.handler().stack.reset(storage);
        const std::size_t used = parser.write_some(false, input.data(), input.size(), ec);
        if (!ec && used < input.size()) ec = boost::json::error::extra_data;
        if (!ec && !parser.done()) ec = boost::json::error::incomplete;
        if (ec) return std::nullopt;
        return parser.handler().stack.release();
    };
    boost::system::error_code ec;
    if (auto tree = attempt(text, ec)) return std::move(*tree);
    // A lone surrogate escape (half of a cut emoji) fails the parser; mend and try once more.
    if (auto mended = MendLoneSurrogates(text)) {
        boost::system::error_code again;
        if (auto tree = attempt(*mended, again)) return std::move(*tree);
    }
    throw JsonError("Invalid JSON: " + ec.message());
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

}  // namespace Palquin::Core::Json::Detail
