#include "WebApi/Infrastructure/LongArrayReply.h"

#include "Platform/Text/Ascii.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Palquin::WebApi::Infrastructure {

namespace {

// Deeper text is left to the whole reading, whose parser sets the limit.
constexpr std::size_t kMaxDepth = 128;

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The position after the closing quote of the string whose text starts at `p`, or
// null when it does not end; `escaped` tells whether it holds a backslash.
const char* PastString(const char* p, const char* end, bool& escaped) {
    escaped = false;
    for (;;) {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const int mask =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
            if (mask != 0) {
                p += __builtin_ctz(static_cast<unsigned>(mask));
                break;
            }
            p += 16;
        }
#endif
        while (p != end && *p != '"' && *p != '\\') ++p;
        if (p == end) return nullptr;
        if (*p == '"') return p + 1;
        escaped = true;
        if (end - p < 2) return nullptr;
        p += 2;  // the escaped character is never the string's end
    }
}

}  // namespace

// One pass over the text: strings are skipped whole, brackets counted. Only the root
// object's members and the model's are looked at by name; the array's elements are
// found by the commas at its own level.
std::optional<LongArraySpan> FindLongArray(std::string_view body, std::string_view name) {
    const char* const begin = body.data();
    const char* const end = begin + body.size();
    const char* p = begin;
    while (p != end && IsBlank(*p)) ++p;
    if (p == end || *p != '{') return std::nullopt;

    LongArraySpan span;
    std::size_t depth = 0;
    std::size_t modelDepth = 0;  // the model object's depth while it is open, else 0
    bool modelMet = false, arrayMet = false, inArray = false;
    // The member whose value comes next: 1 the model, 2 the array.
    int pending = 0;
    while (p != end) {
        const char c = *p;
        switch (c) {
            case '"': {
                bool escaped = false;
                const char* const text = p + 1;
                const char* const after = PastString(text, end, escaped);
                if (!after) return std::nullopt;
                // A key of the root object or of the model: the next character is a colon.
                if (depth == 1 || (modelDepth != 0 && depth == modelDepth)) {
                    const char* q = after;
                    while (q != end && IsBlank(*q)) ++q;
                    if (q != end && *q == ':') {
                        const std::string_view key(text, static_cast<std::size_t>(after - 1 - text));
                        if (escaped) return std::nullopt;  // matched by the reader after unescaping
                        if (depth == 1 && Platform::Text::EqualsIgnoreCase(key, "model")) {
                            if (modelMet) return std::nullopt;
                            modelMet = true;
                            pending = 1;
                        } else if (depth == modelDepth && Platform::Text::EqualsIgnoreCase(key, name)) {
                            if (arrayMet) return std::nullopt;
                            arrayMet = true;
                            pending = 2;
                        }
                        p = q + 1;
                        // The value: the model must be an object and the array an array.
                        while (p != end && IsBlank(*p)) ++p;
                        if (pending == 1 && (p == end || *p != '{')) return std::nullopt;
                        if (pending == 2 && (p == end || *p != '[')) return std::nullopt;
                        continue;
                    }
                }
                p = after;
                continue;
            }
            case '{':
            case '[':
                if (++depth > kMaxDepth) return std::nullopt;
                if (pending == 1) {
                    modelDepth = depth;
                } else if (pending == 2) {
                    inArray = true;
                    span.open = static_cast<std::size_t>(p - begin);
                    const char* q = p + 1;
                    while (q != end && IsBlank(*q)) ++q;
                    if (q == end || *q == ']') return std::nullopt;  // empty: nothing to share
                    span.starts.push_back(static_cast<std::size_t>(p + 1 - begin));
                }
                pending = 0;
                break;
            case '}':
            case ']':
                if (depth == 0) return std::nullopt;
                if (inArray && depth == modelDepth + 1) {
                    if (c != ']') return std::nullopt;
                    inArray = false;
                    span.close = static_cast<std::size_t>(p - begin);
                }
                if (depth == modelDepth) modelDepth = 0;
                if (--depth == 0) {
                    ++p;
                    while (p != end && IsBlank(*p)) ++p;
                    if (p != end || !arrayMet || inArray) return std::nullopt;
                    return span;
                }
                break;
            case ',':
                if (inArray && depth == modelDepth + 1) span.starts.push_back(static_cast<std::size_t>(p + 1 - begin));
                break;
            default:
                break;
        }
        ++p;
    }
    return std::nullopt;
}

}  // namespace Palquin::WebApi::Infrastructure
