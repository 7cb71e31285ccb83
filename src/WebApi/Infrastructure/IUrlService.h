#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Palquin::WebApi::Infrastructure {

// Turns an operation's path into the full Web API URL.
class IUrlService {
public:
    virtual ~IUrlService() = default;
    // hostAddress + "/api/v" + (version or the configured one) + "/" + apiPath.
    virtual std::string CreateUrl(std::string_view apiPath,
                                  std::optional<std::string_view> version = std::nullopt) const = 0;
};

}  // namespace Palquin::WebApi::Infrastructure
