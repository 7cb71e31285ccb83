#include "Platform/Http/QueryString.h"

#include <array>
#include <stdexcept>

namespace Palquin::Platform::Http {

namespace {

// RFC 3986 unreserved: ALPHA / DIGIT / "-" / "." / "_" / "~".
constexpr std::array<bool, 256> kUnreserved = [] {
    std::array<bool, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
    for (int c = '0'; c <= '9'; ++c) t[c] = true;
    t['-'] = t['.'] = t['_'] = t['~'] = true;
    return t;
}();

std::size_t EncodedSize(std::string_view text) {
    std::size_t n = text.size();
    for (unsigned char c : text) n += kUnreserved[c] ? 0 : 2;
    return n;
}

// Writes the encoded form at `out` (room for EncodedSize(text) characters); returns its end.
char* EncodeInto(char* out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (kUnreserved[c]) {
            *out++ = static_cast<char>(c);
        } else {
            out[0] = '%';
            out[1] = hex[c >> 4];
            out[2] = hex[c & 15];
            out += 3;
        }
    }
    return out;
}

// Writes "?k=v&k=v..." for the flat pairs at `out` (room for the encoded size); returns its end.
char* EncodePairs(char* out, std::span<const std::string> keyValues) {
    for (std::size_t i = 0; i < keyValues.size(); ++i) {
        *out++ = i == 0 ? '?' : i % 2 ? '=' : '&';
        out = EncodeInto(out, keyValues[i]);
    }
    return out;
}

}  // namespace

void AppendQueryComponent(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + EncodedSize(text));
    EncodeInto(out.data() + at, text);
}

std::string EncodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(EncodedSize(text));
    AppendQueryComponent(out, text);
    return out;
}

std::string AppendQuery(std::string url, std::span<const std::string> keyValues) {
    if (keyValues.empty()) return url;
    if (keyValues.size() % 2 != 0) throw std::invalid_argument("keyValues has to be even");
    // "?k=v&k=v": a separator per part, and each part at most three times its length.
    std::size_t longest = keyValues.size();
    for (const std::string& part : keyValues) longest += 3 * part.size();
    // A short query (the usual ids and indexes) is encoded on the stack in one pass and
    // appended at once; a longer one is measured first, so the URL grows exactly once.
    constexpr std::size_t kShortQuery = 192;
    if (longest <= kShortQuery) {
        char text[kShortQuery];
        url.append(text, static_cast<std::size_t>(EncodePairs(text, keyValues) - text));
        return url;
    }
    std::size_t size = url.size() + keyValues.size();
    for (const std::string& part : keyValues) size += EncodedSize(part);
    const std::size_t at = url.size();
    url.resize(size);
    EncodePairs(url.data() + at, keyValues);
    return url;
}

std::string AppendQuery(std::string url, const std::vector<std::string>& keyValues) {
    return AppendQuery(std::move(url), std::span<const std::string>(keyValues));
}

}  // namespace Palquin::Platform::Http
