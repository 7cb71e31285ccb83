#pragma once

// Appends GET query pairs to a URL. Keys and values are percent-encoded
// (RFC 3986: everything but unreserved characters), so a typed text holding
// "&", "=", "#" or "+" stays one value and cannot add or override parameters;
// the server decodes them back to the same text.
//
//   AppendQuery("https://h/api/v2/Users/Search", {"DisplayName", "a&b"})
//     == "https://h/api/v2/Users/Search?DisplayName=a%26b"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Platform::Http {

// keyValues is flat: key, value, key, value, ... An empty list leaves the URL
// unchanged (no "?"). An odd count throws std::invalid_argument("keyValues has to be even").
// The URL grows once, to its final size.
std::string AppendQuery(std::string url, std::span<const std::string> keyValues);
std::string AppendQuery(std::string url, const std::vector<std::string>& keyValues);

// The percent-encoded form of one key or value (upper-case hexadecimal digits).
std::string EncodeQueryComponent(std::string_view text);
// Appends the encoded form of `text` to `out`.
void AppendQueryComponent(std::string& out, std::string_view text);

}  // namespace Palquin::Platform::Http
