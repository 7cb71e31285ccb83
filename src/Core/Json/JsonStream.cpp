#include "Core/Json/JsonStream.h"

#include "Core/Json/JsonCodec.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>

#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Palquin::Core::Json::Detail {

// A number read again from its text, correctly rounded (JsonCodec.cpp).
double ExactNumber(std::string_view text, double parsed);

namespace {

// Objects and arrays open at once; deeper text (which no model reaches) is left
// to the tree reader and its own limit.
constexpr std::size_t kMaxFrames = 48;

class Handler {
public:
    // The tree parser's limits, so the same texts are refused.
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    explicit Handler(Slot root) : root_(root) {}

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }

    bool on_object_begin(boost::system::error_code& ec) { return Open(false, ec); }
    bool on_object_end(std::size_t, boost::system::error_code&) { return Close(); }
    bool on_array_begin(boost::system::error_code& ec) { return Open(true, ec); }
    bool on_array_end(std::size_t, boost::system::error_code&) { return Close(); }

    bool on_key_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        if (skip_ == 0) AppendPart(s);
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::system::error_code& ec) {
        return skip_ > 0 || on_whole_key(Whole(s), ec);
    }
    // A whole key; the plain pass gives its keys so, never in parts.
    [[gnu::always_inline]] bool on_whole_key(std::string_view key, boost::system::error_code& ec) {
        if (skip_ > 0) return true;
        StreamFrame& frame = Frame(depth_ - 1);
        try {
            frame.key(frame, key);
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool on_string_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        if (skip_ == 0) AppendPart(s);
        return true;
    }
    bool on_string(boost::json::string_view s, std::size_t, boost::system::error_code& ec) {
        return skip_ > 0 || on_whole_string(Whole(s), ec);
    }
    // A whole string; the plain pass gives its strings so, never in parts.
    bool on_whole_string(std::string_view s, boost::system::error_code& ec) {
        return skip_ > 0 || Put(Scalar::String(s), ec);
    }

    bool on_number_part(boost::json::string_view s, boost::system::error_code&) {
        if (skip_ == 0) number_.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::system::error_code& ec) {
        number_.clear();
        return skip_ > 0 || Put(Scalar::Int64(i), ec);
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::system::error_code& ec) {
        number_.clear();
        return skip_ > 0 || Put(Scalar::Uint64(u), ec);
    }
    // The full parser gives the number's text: read again, correctly rounded. The plain
    // pass gives none; its own division is exact already.
    bool on_double(double d, boost::json::string_view s, boost::system::error_code& ec) {
        if (skip_ > 0) return true;
        if (!number_.empty()) {
            number_.append(s.data(), s.size());
            d = ExactNumber(number_, d);
            number_.clear();
        } else if (!s.empty()) {
            d = ExactNumber(std::string_view(s.data(), s.size()), d);
        }
        return Put(Scalar::Double(d), ec);
    }
    bool on_bool(bool b, boost::system::error_code& ec) { return skip_ > 0 || Put(Scalar::Bool(b), ec); }
    bool on_null(boost::system::error_code& ec) {
        if (skip_ > 0) return true;
        try {
            (void)Take();  // an array's element is still made; the value stays as it is
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

private:
    // Where the value now starting goes.
    Slot Take() {
        if (depth_ == 0) {
            Slot root = root_;
            root_ = {};
            return root;
        }
        StreamFrame& frame = Frame(depth_ - 1);
        if (frame.element) frame.element(frame);
        Slot next = frame.next;
        frame.next = {};
        return next;
    }

    [[gnu::always_inline]] bool Put(const Scalar& value, boost::system::error_code& ec) {
        try {
            const Slot slot = Take();
            if (slot.ops) slot.ops->scalar(slot.target, value);
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool Open(bool array, boost::system::error_code& ec) {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        try {
            const Slot slot = Take();
            if (!slot.ops) {
                skip_ = 1;
                return true;
            }
            if (depth_ == kMaxFrames) return Fail(ec);
            // Frames are made as they open: a short reply touches only the few it uses.
            StreamFrame& frame = *new (&frames_[depth_]) StreamFrame{};
            frame.more = &more_;
            frame.moreBase = more_.size();
            slot.ops->open(slot.target, frame, array);
            ++depth_;
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool Close() {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        --depth_;
        more_.resize(Frame(depth_).moreBase);
        return true;
    }

    void AppendPart(boost::json::string_view s) { part_.append(s.data(), s.size()); }

    // The whole key or string: the last part joined to the earlier ones, if any.
    std::string_view Whole(boost::json::string_view last) {
        if (part_.empty()) return {last.data(), last.size()};
        part_.append(last.data(), last.size());
        whole_.swap(part_);
        part_.clear();
        return whole_;
    }

    StreamFrame& Frame(std::size_t index) { return *std::launder(reinterpret_cast<StreamFrame*>(&frames_[index])); }

    static bool Fail(boost::system::error_code& ec) {
        ec = boost::json::error::exception;
        return false;
    }

    Slot root_;
    std::size_t depth_ = 0;
    std::size_t skip_ = 0;  // levels of a skipped container still open
    static_assert(std::is_trivially_destructible_v<StreamFrame>);
    struct FrameStorage {
        alignas(StreamFrame) unsigned char bytes[sizeof(StreamFrame)];
    };
    FrameStorage frames_[kMaxFrames];
    std::vector<std::uint64_t> more_;
    std::string part_;
    std::string whole_;
    std::string number_;  // the parts of a number split across writes
};

// The plain pass: one small loop over the text that drives the same Handler, for the
// JSON the server writes. It reads strict JSON by the parser's rules (broken UTF-8
// kept, escapes decoded, the same numbers), so a text it takes gives the parser's
// events. Whatever it does not reproduce exactly (a far exponent, a long number, deep
// nesting) or cannot take (errors included) it leaves to the full parser, which reads
// the text again from the start. Only a Handler failure goes straight to the tree.
class PlainPass {
public:
    using Outcome = PlainOutcome;

    PlainPass(std::string_view text, Handler& handler)
        : p_(text.data()), end_(text.data() + text.size()), h_(handler) {}

    Outcome Run() {
        // One bit per open container: set for an object.
        std::uint64_t objects = 0;
        std::size_t depth = 0;
        const char* p = p_;
        std::string_view text;
    value:
        switch (Look(p)) {
            case '{':
                if (depth == kMaxDepth) return Outcome::Full;
                if (!h_.on_object_begin(ec_)) return Outcome::Tree;
                objects |= std::uint64_t{1} << depth;
                ++depth;
                ++p;
                if (Look(p) == '}') {
                    ++p;
                    goto close;
                }
                goto key;
            case '[':
                if (depth == kMaxDepth) return Outcome::Full;
                if (!h_.on_array_begin(ec_)) return Outcome::Tree;
                objects &= ~(std::uint64_t{1} << depth);
                ++depth;
                ++p;
                if (Look(p) == ']') {
                    ++p;
                    goto close;
                }
                goto value;
            case '"':
                p = String(p + 1, text);
                if (p == nullptr) return Outcome::Full;
                if (!h_.on_whole_string(text, ec_)) return Outcome::Tree;
                goto next;
            case 't':
                if (!Literal(p, "true")) return Outcome::Full;
                p += 4;
                if (!h_.on_bool(true, ec_)) return Outcome::Tree;
                goto next;
            case 'f':
                if (!Literal(p, "false")) return Outcome::Full;
                p += 5;
                if (!h_.on_bool(false, ec_)) return Outcome::Tree;
                goto next;
            case 'n':
                if (!Literal(p, "null")) return Outcome::Full;
                p += 4;
                if (!h_.on_null(ec_)) return Outcome::Tree;
                goto next;
            case '\0':
                return Outcome::Full;  // the end, or a NUL: no value
            default: {
                Outcome outcome = Outcome::Read;
                p = Number(p, outcome);
                if (outcome != Outcome::Read) return outcome;
                goto next;
            }
        }
    key:
        if (Look(p) != '"') return Outcome::Full;
        p = String(p + 1, text);
        if (p == nullptr) return Outcome::Full;
        if (!h_.on_whole_key(text, ec_)) return Outcome::Tree;
        if (Look(p) != ':') return Outcome::Full;
        ++p;
        goto value;
    close:
        // The container at `depth - 1` ends (its closing character is behind `p`).
        --depth;
        if ((objects >> depth) & 1) {
            if (!h_.on_object_end(0, ec_)) return Outcome::Tree;
        } else if (!h_.on_array_end(0, ec_)) {
            return Outcome::Tree;
        }
    next: {
        const char c = Look(p);
        if (depth == 0) return p == end_ ? Outcome::Read : Outcome::Full;
        if ((objects >> (depth - 1)) & 1) {
            if (c == ',') {
                ++p;
                goto key;
            }
            if (c == '}') {
                ++p;
                goto close;
            }
        } else {
            if (c == ',') {
                ++p;
                goto value;
            }
            if (c == ']') {
                ++p;
                goto close;
            }
        }
        return Outcome::Full;
    }
    }

private:
    // Deeper text is left to the full parser and its own limit.
    static constexpr std::size_t kMaxDepth = 64;

    // The character at `p` once blanks are passed (`p` moved past them), or NUL at
    // the end. Replies are written without blanks: one test for the usual case, with
    // the character at hand for the caller's own test.
    [[gnu::always_inline]] char Look(const char*& p) const {
        if (p != end_ && static_cast<unsigned char>(*p) > ' ') [[likely]] return *p;
        const Blanks past = PastBlanks(p);
        p = past.p;
        return past.c;
    }
    struct Blanks {
        const char* p;
        char c;
    };
    [[gnu::noinline]] Blanks PastBlanks(const char* p) const {
        while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        return {p, p == end_ ? '\0' : *p};
    }

    bool Literal(const char* p, std::string_view word) const {
        return static_cast<std::size_t>(end_ - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
    }

    // The first quote, backslash or control character from `p` on, or the end.
    const char* ScanPlain(const char* p) const {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        while (end_ - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                              _mm_cmpeq_epi8(_mm_min_epu8(bytes, control), bytes));
            const int mask = _mm_movemask_epi8(hits);
            if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
            p += 16;
        }
#endif
        while (p != end_) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++p;
        }
        return p;
    }

    // The string whose text starts at `p` (after its opening quote): the text itself
    // when it holds no escape, else decoded into `decoded_`. The position after the
    // closing quote, or null for anything the full parser is to judge.
    const char* String(const char* p, std::string_view& out) {
        const char* start = p;
        p = ScanPlain(p);
        if (p != end_ && *p == '"') [[likely]] {
            out = std::string_view(start, static_cast<std::size_t>(p - start));
            return p + 1;
        }
        return Escaped(start, p, out);
    }

    // The rest of a string from its first escape (or its end, or a control character) on.
    [[gnu::noinline]] const char* Escaped(const char* start, const char* p, std::string_view& out) {
        if (p == end_) return nullptr;
        decoded_.assign(start, p);
        for (;;) {
            if (*p != '\\' || !Unescape(p)) return nullptr;
            const char* run = p;
            p = ScanPlain(p);
            decoded_.append(run, p);
            if (p == end_) return nullptr;
            if (*p == '"') {
                out = decoded_;
                return p + 1;
            }
        }
    }

    // Decodes the escape at `p` into `decoded_` and moves past it.
    bool Unescape(const char*& p) {
        if (end_ - p < 2) return false;
        const char c = p[1];
        p += 2;
        switch (c) {
            case '"': decoded_ += '"'; return true;
            case '\\': decoded_ += '\\'; return true;
            case '/': decoded_ += '/'; return true;
            case 'b': decoded_ += '\b'; return true;
            case 'f': decoded_ += '\f'; return true;
            case 'n': decoded_ += '\n'; return true;
            case 'r': decoded_ += '\r'; return true;
            case 't': decoded_ += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t unit = 0;
        if (!Hex4(p, unit)) return false;
        p += 4;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a lone low surrogate
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - p < 6 || p[0] != '\\' || p[1] != 'u' || !Hex4(p + 2, low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            p += 6;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(unit);
        return true;
    }

    bool Hex4(const char* p, std::uint32_t& out) const {
        if (end_ - p < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = p[i];
            std::uint32_t digit;
            if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else return false;
            out = out * 16 + digit;
        }
        return true;
    }

    void AppendUtf8(std::uint32_t cp) {
        if (cp < 0x80) {
            decoded_ += static_cast<char>(cp);
        } else if (cp < 0x800) {
            decoded_ += static_cast<char>(0xC0 | (cp >> 6));
            decoded_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            decoded_ += static_cast<char>(0xE0 | (cp >> 12));
            decoded_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            decoded_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            decoded_ += static_cast<char>(0xF0 | (cp >> 18));
            decoded_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            decoded_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            decoded_ += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    static bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    // A number: an integer of up to 18 digits, or one with a fraction or an exponent
    // and up to 15 digits in all whose scale (the exponent less the fraction's digits)
    // lies within 22 of zero. In that range the digits are one exact double and the
    // power of ten another, so one multiplication or division gives the correctly
    // rounded value the parser reads; anything longer or further is the full parser's.
    // The character after the number is judged by the caller.
    const char* Number(const char* p, Outcome& outcome) {
        static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* digits = p;
        std::uint64_t mantissa = 0;
        if (p != end_ && *p == '0') {
            ++p;  // a leading zero stands alone; a digit after it is the caller's error
        } else {
            const char* limit = end_ - p > 19 ? p + 19 : end_;
            while (p != limit && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        }
        const auto integerDigits = static_cast<std::size_t>(p - digits);
        if (integerDigits == 0 || integerDigits > 18) {
            outcome = Outcome::Full;
            return p;
        }
        if (p == end_ || (*p != '.' && *p != 'e' && *p != 'E')) {
            const auto value = static_cast<std::int64_t>(mantissa);
            if (!h_.on_int64(negative ? -value : value, {}, ec_)) outcome = Outcome::Tree;
            return p;
        }
        std::size_t fractionDigits = 0;
        if (*p == '.') {
            const char* fraction = ++p;
            const char* limit = end_ - p > 16 ? p + 16 : end_;
            while (p != limit && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
            fractionDigits = static_cast<std::size_t>(p - fraction);
            if (fractionDigits == 0) {
                outcome = Outcome::Full;
                return p;
            }
        }
        if (integerDigits + fractionDigits > 15) {
            outcome = Outcome::Full;
            return p;
        }
        int scale = -static_cast<int>(fractionDigits);
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            const bool down = p != end_ && *p == '-';
            if (p != end_ && (*p == '-' || *p == '+')) ++p;
            const char* exponentDigits = p;
            int exponent = 0;
            while (p != end_ && IsDigit(*p) && p - exponentDigits < 3) exponent = exponent * 10 + (*p++ - '0');
            if (p == exponentDigits || (p != end_ && IsDigit(*p))) {
                outcome = Outcome::Full;  // no digits, or too many for this range
                return p;
            }
            scale += down ? -exponent : exponent;
        }
        if (scale < -22 || scale > 22) {
            outcome = Outcome::Full;
            return p;
        }
        double value = static_cast<double>(mantissa);
        if (negative) value = -value;
        value = scale < 0 ? value / kPow10[-scale] : value * kPow10[scale];
        if (!h_.on_double(value, {}, ec_)) outcome = Outcome::Tree;
        return p;
    }

    const char* p_;
    const char* end_;
    Handler& h_;
    std::string decoded_;
    boost::system::error_code ec_;
};

}  // namespace

PlainOutcome StreamReadPlain(std::string_view text, Slot root) {
    Handler handler(root);
    switch (PlainPass(text, handler).Run()) {
        case PlainPass::Outcome::Read: return PlainOutcome::Read;
        case PlainPass::Outcome::Tree: return PlainOutcome::Tree;
        case PlainPass::Outcome::Full: break;
    }
    return PlainOutcome::Full;
}

bool StreamReadFull(std::string_view text, Slot root) {
    boost::json::basic_parser<Handler> parser(ParseOptions(), root);
    boost::system::error_code ec;
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    return !ec && used == text.size() && parser.done();
}

bool StreamRead(std::string_view text, Slot root, void (*restart)(void* target)) {
    switch (StreamReadPlain(text, root)) {
        case PlainOutcome::Read: return true;
        case PlainOutcome::Tree: return false;
        case PlainOutcome::Full: break;
    }
    if (restart != nullptr) restart(root.target);
    return StreamReadFull(text, root);
}

}  // namespace Palquin::Core::Json::Detail
