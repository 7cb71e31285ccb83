#pragma once

#include "WebApi/Infrastructure/Request.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::WebApi::Infrastructure {

// Builds the requests of the Web API client; every request it returns has been
// through the request hook and is not yet sent.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    // keyValues: key, value, key, value, ... appended percent-encoded after "?"
    // (nothing is appended when empty); an odd count throws
    // std::invalid_argument("keyValues has to be even").
    virtual RequestPtr Get(std::string url, const std::vector<std::string>& keyValues) = 0;
    virtual RequestPtr Post(std::string url, std::span<const std::byte> data) = 0;
    // The body is the text's UTF-8 bytes, verbatim.
    virtual RequestPtr Post(std::string url, std::string_view data) = 0;
};

}  // namespace Palquin::WebApi::Infrastructure
