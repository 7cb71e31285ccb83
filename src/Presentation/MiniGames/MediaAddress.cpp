/*
 * Turns the address a question carries into a full https address, or into a refusal with its
 * reason. Resolve first asks SchemeOf whether the address is absolute: if so it is checked and
 * returned as it stands, and the media host plays no part. Otherwise the host is split into origin
 * and base path, the address into path and query, and the result is put together from cleaned
 * segments. Nothing is stored between calls.
 */
#include "Presentation/MiniGames/MediaAddress.h"

#include <cctype>
#include <vector>

namespace Palquin::Presentation::MiniGames::MediaAddress {

namespace {

constexpr std::string_view https = "https";

bool IEquals(std::string_view a, std::string_view b) {
    // Lengths are compared first, so the loop can index both texts. The casts matter because
    // tolower is undefined for negative char values.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The scheme of an absolute address ("https" of "https://x"); none for a path.
std::optional<std::string_view> SchemeOf(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    // A colon after a slash, question mark or hash belongs to the path: "q/12:30.png" has no
    // scheme. Without such a mark before it, the colon ends a scheme, so "img:1.png" counts as
    // scheme "img" and Resolve refuses it.
    const auto delimiter = address.find_first_of("/?#");
    if (delimiter != std::string_view::npos && delimiter < colon) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return address.substr(0, colon);
}

bool HasControlOrSpace(std::string_view text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Keeps what a path segment or query may hold as it is (an existing escape
// too) and escapes the rest.
std::string Encode(std::string_view text, bool query) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A percent sign stays only when two hex digits follow, so "%20" is not escaped twice
        // while "100%" becomes "100%25".
        const bool escape = c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 2]));
        const bool plain = std::isalnum(c) || std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                                                 std::string_view::npos;
        if (plain || escape || (query && (c == '/' || c == '?'))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing separator yields a last empty segment: "a/" gives
    // "a" and "". Callers skip empty segments. A backslash separates just like a slash.
    while (start <= path.size()) {
        auto end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

}  // namespace

Resolution Resolve(std::string_view address, std::string_view mediaHost) {
    if (address.empty()) return {std::nullopt, "no address"};
    if (const auto scheme = SchemeOf(address)) {
        if (!IEquals(*scheme, https)) return {std::nullopt, "only https addresses are fetched"};
        if (address.substr(scheme->size()).rfind("://", 0) != 0 || address.size() <= scheme->size() + 3 ||
            HasControlOrSpace(address)) {
            return {std::nullopt, "malformed address"};
        }
        return {std::string(address), {}};
    }

    // The media host: "https://" and an authority, then an optional base path.
    const auto hostScheme = SchemeOf(mediaHost);
    if (!hostScheme || !IEquals(*hostScheme, https) || mediaHost.substr(hostScheme->size()).rfind("://", 0) != 0 ||
        HasControlOrSpace(mediaHost)) {
        return {std::nullopt, "no https media host is configured"};
    }
    const std::size_t authorityStart = hostScheme->size() + 3;
    auto authorityEnd = mediaHost.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string_view::npos) authorityEnd = mediaHost.size();
    if (authorityEnd == authorityStart) return {std::nullopt, "no https media host is configured"};
    const std::string_view origin = mediaHost.substr(0, authorityEnd);
    std::string_view basePath = mediaHost.substr(authorityEnd);
    basePath = basePath.substr(0, basePath.find_first_of("?#"));

    // The fragment goes first, so a question mark inside it does not start a query: "a#b?c" is
    // just the path "a".
    std::string_view path = address.substr(0, address.find('#'));
    std::string_view query;
    if (const auto q = path.find('?'); q != std::string_view::npos) {
        query = path.substr(q + 1);
        path = path.substr(0, q);
    }

    std::vector<std::string> kept;
    for (auto segment : Segments(basePath)) {
        if (!segment.empty() && segment != "." && segment != "..") kept.push_back(std::string(segment));
    }
    // Segments up to here belong to the host, and ".." may not remove them. With base "/base", the
    // address "../q/12.png" gives "/base/q/12.png".
    const std::size_t floor = kept.size();
    for (auto segment : Segments(path)) {
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (kept.size() > floor) kept.pop_back();
            continue;
        }
        kept.push_back(Encode(segment, false));
    }
    // Reached for addresses such as "/" or "a/..", which leave nothing beyond the host's own path.
    if (kept.size() == floor) return {std::nullopt, "the address names no file"};

    std::string url(origin);
    for (const auto& segment : kept) url += "/" + segment;
    // An empty query loses its question mark too: "/a.png?" ends in "/a.png".
    if (!query.empty()) url += "?" + Encode(query, true);
    return {url, {}};
}

}  // namespace Palquin::Presentation::MiniGames::MediaAddress
