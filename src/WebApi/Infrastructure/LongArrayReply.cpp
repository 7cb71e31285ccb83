#include "WebApi/Infrastructure/LongArrayReply.h"

#include "Platform/Text/Ascii.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Palquin::WebApi::Infrastructure {

namespace {

// Deeper text is left to the whole reading, whose parser sets the limit.
constexpr std::size_t kMaxDepth = 128;

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The position after the closing quote of the string whose text starts at `p`, or
// null when it does not end.
const char* PastString(const char* p, const char* end) {
    for (;;) {
        while (p != end && *p != '"' && *p != '\\') ++p;
        if (p == end) return nullptr;
        if (*p == '"') return p + 1;
        if (end - p < 2) return nullptr;
        p += 2;  // the escaped character is never the string's end
    }
}

// The text a scan reads: all of it from the start, or a text still arriving, which
// grows (never moves) as more of it comes in.
class Text {
public:
    explicit Text(std::string_view all) : begin_(all.data()), end_(all.data() + all.size()), ended_(true) {}
    explicit Text(const MoreText& more) : more_(&more) {
        while (!ended_ && !broken_ && end_ == begin_) Grow();
    }
    const char* begin() const { return begin_; }
    const char* end() const { return end_; }
    bool ended() const { return ended_; }
    bool broken() const { return broken_; }
    // Waits for more of the text; false when it has all come (or it can come no more).
    bool Grow() {
        if (ended_ || broken_) return false;
        const std::size_t had = static_cast<std::size_t>(end_ - begin_);
        const TextSoFar next = (*more_)(had);
        // What was read must still be where it was; an answer without more that has
        // not ended is the reader stopping.
        if ((had > 0 && next.bytes.data() != begin_) || next.bytes.size() < had ||
            (!next.ended && next.bytes.size() == had)) {
            broken_ = true;
            return false;
        }
        begin_ = next.bytes.data();
        end_ = begin_ + next.bytes.size();
        ended_ = next.ended;
        return true;
    }
    // Waits until `n` characters from `p` are in, or the text has ended.
    void Reach(const char* p, std::size_t n) {
        while (static_cast<std::size_t>(end_ - p) < n && Grow()) {
        }
    }

private:
    const MoreText* more_ = nullptr;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    bool ended_ = false;
    bool broken_ = false;
};

// The position after the closing quote of the string whose text starts at `p`,
// waiting for more of the text while it arrives; null when it does not end.
const char* PastString(const char* p, Text& text) {
    for (;;) {
        if (const char* past = PastString(p, text.end())) return past;
        if (!text.Grow()) return nullptr;
    }
}

// The scan's state and its one step per structural character outside strings: a
// bracket, a comma or a colon. Only the root object's members and the model's are
// looked at by name (at their colon); the array's elements are found by the commas
// at its own level.
class Scan {
public:
    Scan(Text& text, std::string_view name) : text_(text), begin_(text.begin()), name_(name) {}

    enum class Step { Go, Fail, Done };

    Step At(const char* p) {
        switch (*p) {
            case '{':
            case '[':
                if (++depth_ > kMaxDepth) return Step::Fail;
                if (pending_ == 1) {
                    if (*p != '{') return Step::Fail;
                    modelDepth_ = depth_;
                } else if (pending_ == 2) {
                    if (*p != '[') return Step::Fail;
                    inArray_ = true;
                    span_.open = static_cast<std::size_t>(p - begin_);
                    const char* q = SkipBlanks(p + 1);
                    if (q == text_.end() || *q == ']') return Step::Fail;  // empty: nothing to share
                    span_.starts.push_back(static_cast<std::size_t>(p + 1 - begin_));
                }
                pending_ = 0;
                return Step::Go;
            case '}':
            case ']':
                if (pending_ != 0 || depth_ == 0) return Step::Fail;
                if (inArray_ && depth_ == modelDepth_ + 1) {
                    if (*p != ']') return Step::Fail;
                    inArray_ = false;
                    span_.close = static_cast<std::size_t>(p - begin_);
                }
                if (depth_ == modelDepth_) modelDepth_ = 0;
                if (--depth_ == 0) {
                    const char* q = SkipBlanks(p + 1);
                    return q == text_.end() && arrayMet_ && !inArray_ ? Step::Done : Step::Fail;
                }
                return Step::Go;
            case ',':
                if (pending_ != 0) return Step::Fail;
                if (inArray_ && depth_ == modelDepth_ + 1) span_.starts.push_back(static_cast<std::size_t>(p + 1 - begin_));
                return Step::Go;
            case ':':
                if (pending_ != 0) return Step::Fail;
                if (depth_ == 1 || (modelDepth_ != 0 && depth_ == modelDepth_)) return Key(p);
                return Step::Go;
            default:
                return Step::Go;
        }
    }

    // A block whose brackets can never bring the text back to the array's own level (or
    // the model's, or the root's) needs no step per character: only its depth changes.
    bool Deep(int opens, int closes) {
        const std::size_t floor = inArray_ ? modelDepth_ + 1 : 0;
        if (floor == 0 || pending_ != 0 || depth_ < floor + 1 + static_cast<std::size_t>(closes)) return false;
        depth_ = depth_ + static_cast<std::size_t>(opens) - static_cast<std::size_t>(closes);
        return depth_ <= kMaxDepth;
    }
    LongArraySpan& span() { return span_; }

private:
    // Past the blanks from `q`, waiting for more of an arriving text: the text's end
    // only when it has all come.
    const char* SkipBlanks(const char* q) {
        for (;;) {
            while (q != text_.end() && IsBlank(*q)) ++q;
            if (q != text_.end() || !text_.Grow()) return q;
        }
    }

    // The member name before the colon at `colon`, looked at only in the root object and
    // the model. A name with an escape, or anything but a plain name there, gives up.
    Step Key(const char* colon) {
        const char* q = colon;
        while (q != begin_ && IsBlank(q[-1])) --q;
        if (q == begin_ || q[-1] != '"') return Step::Fail;
        const char* const close = q - 1;
        const char* open = close;
        while (open != begin_ && open[-1] != '"') {
            if (open[-1] == '\\') return Step::Fail;  // matched by the reader after unescaping
            --open;
        }
        if (open == begin_) return Step::Fail;
        --open;  // the opening quote
        const char* before = open;
        while (before != begin_ && IsBlank(before[-1])) --before;
        if (before == begin_ || (before[-1] != '{' && before[-1] != ',')) return Step::Fail;
        const std::string_view key(open + 1, static_cast<std::size_t>(close - open - 1));
        if (depth_ == 1 && Platform::Text::EqualsIgnoreCase(key, "model")) {
            if (modelMet_) return Step::Fail;
            modelMet_ = true;
            pending_ = 1;
        } else if (depth_ == modelDepth_ && Platform::Text::EqualsIgnoreCase(key, name_)) {
            if (arrayMet_) return Step::Fail;
            arrayMet_ = true;
            pending_ = 2;
        }
        return Step::Go;
    }

    Text& text_;
    const char* const begin_;
    std::string_view name_;
    LongArraySpan span_;
    std::size_t depth_ = 0;
    std::size_t modelDepth_ = 0;  // the model object's depth while it is open, else 0
    bool modelMet_ = false, arrayMet_ = false, inArray_ = false;
    int pending_ = 0;  // the value that comes next: 1 the model (an object), 2 the array
};

#if defined(__SSE2__)
// The bits of the 64 characters at `p` that equal `c`.
std::uint64_t Mask(const __m128i (&block)[4], char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i)
        mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block[i], wanted))))
                << (16 * i);
    return mask;
}
// Bit i: the parity of the set bits 0..i.
std::uint64_t PrefixXor(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}
#endif

}  // namespace

namespace {

// One pass over the text. Blocks of 64 characters without a backslash are taken whole:
// which characters lie inside strings follows from the parity of the quotes before
// them, and only the structural characters outside are stepped through. Any other
// text goes character by character, strings skipped whole.
std::optional<LongArraySpan> Find(Text& text, std::string_view name) {
    const char* p = text.begin();
    for (;;) {
        while (p != text.end() && IsBlank(*p)) ++p;
        if (p != text.end() || !text.Grow()) break;
    }
    if (p == text.end() || *p != '{') return std::nullopt;

    Scan scan(text, name);
    bool inString = false;  // at `p`, inside a string begun in an earlier block
    for (;;) {
        text.Reach(p, 64);
        if (p == text.end()) break;
#if defined(__SSE2__)
        if (text.end() - p >= 64) {
            __m128i block[4];
            for (int i = 0; i < 4; ++i) block[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            if (Mask(block, '\\') == 0) {
                const std::uint64_t strings = PrefixXor(Mask(block, '"')) ^ (inString ? ~std::uint64_t{0} : 0);
                const std::uint64_t opens = (Mask(block, '{') | Mask(block, '[')) & ~strings;
                const std::uint64_t closes = (Mask(block, '}') | Mask(block, ']')) & ~strings;
                inString = (strings >> 63) != 0;
                if (scan.Deep(__builtin_popcountll(opens), __builtin_popcountll(closes))) {
                    p += 64;
                    continue;
                }
                std::uint64_t structural = opens | closes | ((Mask(block, ',') | Mask(block, ':')) & ~strings);
                while (structural != 0) {
                    const Scan::Step step = scan.At(p + __builtin_ctzll(structural));
                    if (step == Scan::Step::Fail) return std::nullopt;
                    if (step == Scan::Step::Done) return std::move(scan.span());
                    structural &= structural - 1;
                }
                p += 64;
                continue;
            }
        }
#endif
        if (inString) {
            p = PastString(p, text);
            if (!p) return std::nullopt;
            inString = false;
            continue;
        }
        if (*p == '"') {
            p = PastString(p + 1, text);
            if (!p) return std::nullopt;
            continue;
        }
        const Scan::Step step = scan.At(p);
        if (step == Scan::Step::Fail) return std::nullopt;
        if (step == Scan::Step::Done) return std::move(scan.span());
        ++p;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LongArraySpan> FindLongArray(std::string_view body, std::string_view name) {
    Text text(body);
    return Find(text, name);
}

ScannedLongArray FindLongArray(const MoreText& more, std::string_view name) {
    Text text(more);
    std::optional<LongArraySpan> span = Find(text, name);
    // A scan that ended early (it failed, or was done: the root object closed) still
    // answers for the whole text, which it waits for.
    while (text.Grow()) {
    }
    if (text.broken() || !text.ended()) return {};
    return {std::string_view(text.begin(), static_cast<std::size_t>(text.end() - text.begin())), std::move(span)};
}

}  // namespace Palquin::WebApi::Infrastructure
