#include "Presentation/WebView/WebAddress.h"

#include <cctype>

namespace Palquin::Presentation::WebView {

namespace {
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::optional<std::string> WebAddress::Scheme(std::string_view address) {
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return std::nullopt;
    std::string scheme;
    for (char c : address) {
        if (c == ':') return scheme;
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return std::nullopt;
        scheme += static_cast<char>(std::tolower(u));
    }
    return std::nullopt;
}

bool WebAddress::IsWebAddress(std::string_view address) {
    const auto scheme = Scheme(address);
    if (!scheme || (*scheme != "http" && *scheme != "https")) return false;
    std::string_view rest = address.substr(scheme->size() + 1);
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.find_first_of(" \t\r\n\\") == std::string_view::npos;
}

WebAddress::Prepared WebAddress::Prepare(std::string_view url, const LocalPages& localPages, bool disableHtmlCaching,
                                         std::int64_t ticks) {
    const std::string_view given = Trim(url);
    std::string address;
    if (IsWebAddress(given)) {
        address = given;
    } else if (auto page = localPages.find(given); page != localPages.end() && !Scheme(given)) {
        address = page->second;
    } else {
        return {std::nullopt, "The address is neither a web address nor a packaged page: " + std::string(given)};
    }

    std::string loaded;
    loaded.reserve(address.size() + 24);
    for (char c : address) {
        if (c == ' ')
            loaded += "%20";
        else
            loaded += c;
    }
    if (disableHtmlCaching) {
        const auto fragment = loaded.find('#');
        const std::string_view beforeFragment = std::string_view(loaded).substr(0, fragment);
        const char joiner = beforeFragment.find('?') == std::string_view::npos ? '?' : '&';
        std::string stamp = std::string(1, joiner) + "ts=" + std::to_string(ticks);
        loaded.insert(fragment == std::string::npos ? loaded.size() : fragment, stamp);
    }
    return {std::move(loaded), {}};
}

std::string WebAddress::LinkAllowPattern(const std::string& allowed) {
    if (allowed.empty()) return {};
    return "^(?=[hH][tT][tT][pP][sS]?://[^/?#\\s])[\\s\\S]*?(?:" + allowed + ")";
}

}  // namespace Palquin::Presentation::WebView
