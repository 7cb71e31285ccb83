#pragma once

#include "WebApi/Infrastructure/IUrlService.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::WebApi::Infrastructure {

// Reads the shared settings at every call; holds a reference to them (the
// composition root owns the record and outlives this service).
class UrlService final : public IUrlService {
public:
    explicit UrlService(const ServerSettings& serverSettings) : _serverSettings(serverSettings) {}

    std::string CreateUrl(std::string_view apiPath,
                          std::optional<std::string_view> version = std::nullopt) const override;

private:
    const ServerSettings& _serverSettings;
};

}  // namespace Palquin::WebApi::Infrastructure
