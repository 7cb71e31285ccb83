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

}  // namespace

void AppendQueryComponent(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (kUnreserved[c]) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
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
    std::size_t size = url.size() + keyValues.size();  // "?", "=" and "&" separators
    for (const std::string& part : keyValues) size += EncodedSize(part);
    url.reserve(size);
    for (std::size_t i = 0; i < keyValues.size(); i += 2) {
        url.push_back(i == 0 ? '?' : '&');
        AppendQueryComponent(url, keyValues[i]);
        url.push_back('=');
        AppendQueryComponent(url, keyValues[i + 1]);
    }
    return url;
}

std::string AppendQuery(std::string url, const std::vector<std::string>& keyValues) {
    return AppendQuery(std::move(url), std::span<const std::string>(keyValues));
}

}  // namespace Palquin::Platform::Http
