#pragma once

// What the in-app web view may open, and how an address is made ready to load.
//
//   auto ready = WebAddress::Prepare(" https://korvalen.ir/news?id=4 ", pages, true, ticks);
//   // "https://korvalen.ir/news?id=4&ts=638..." ; javascript:, file:, intent: ... are refused
//
// Web addresses (the server's data) must name the scheme http or https exactly
// (letter case aside), followed by "//" and a host. Any other name is looked up
// in the allow-list of packaged local pages, and only such a page may load from
// the device. Blanks become "%20"; with the cache switch on, a time-stamp
// parameter joins the query ("?ts=" or, when there is a query already, "&ts="),
// before any "#fragment". Pure functions; any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Presentation::WebView {

struct WebAddress {
    // Packaged page name -> the address it loads from (a "file://" address in the app's data).
    using LocalPages = std::map<std::string, std::string, std::less<>>;

    struct Prepared {
        std::optional<std::string> address;  // none: refused
        std::string error;                   // why, when refused
    };

    // The lower-cased scheme ("https"), or none when the text does not start with one.
    static std::optional<std::string> Scheme(std::string_view address);
    // http or https with a host after "//".
    static bool IsWebAddress(std::string_view address);
    static Prepared Prepare(std::string_view url, const LocalPages& localPages, bool disableHtmlCaching,
                            std::int64_t ticks);
    // An allow pattern for the links a loaded page opens: web addresses only, and
    // among them those that `allowed` matches (searched anywhere, "^" anchoring at
    // the start). An empty `allowed` allows nothing.
    static std::string LinkAllowPattern(const std::string& allowed);
};

}  // namespace Palquin::Presentation::WebView
