#pragma once

// An older wrapper around the platform's HTTP requests, kept for code that builds
// its own requests (the Web API client has its own builder). It makes requests,
// it does not send them.
//
//   WebRequestPtr r = legacy.Get("https://h/api/items", {"page", "2"});   // ...?page=2
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Http/WebRequest.h"

namespace Palquin::Core::Legacy {

class IHttpRequestLegacy {
public:
    virtual ~IHttpRequestLegacy() = default;
    // keyValues: key, value, key, value, ... appended percent-encoded after "?"
    // (nothing when empty); an odd count throws
    // std::invalid_argument("keyValues has to be even").
    virtual Platform::Http::WebRequestPtr Get(std::string url, const std::vector<std::string>& keyValues) = 0;
    // The body is the text's UTF-8 bytes, verbatim.
    virtual Platform::Http::WebRequestPtr Post(std::string url, std::string_view data) = 0;
};

}  // namespace Palquin::Core::Legacy
