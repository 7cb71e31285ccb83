#pragma once

// The start-up data and the server time as the start-up service answers them.

#include "Core/Json/JsonModel.h"

#include <optional>
#include <string>

namespace Palquin::Services::Models::Startup {

using Core::Json::DateTime;

struct StartupDataServiceOutput {
    std::optional<std::string> minVersion;     // below it the update is forced
    DateTime serverTime{};
    std::optional<std::string> targetVersion;  // below it the update is offered
    std::optional<std::string> updateLink;
    std::optional<std::string> updateMessage;
    bool operator==(const StartupDataServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(StartupDataServiceOutput, (), (minVersion, serverTime, targetVersion, updateLink, updateMessage))

struct ServerTimeServiceOutput {
    DateTime time{};
    bool operator==(const ServerTimeServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(ServerTimeServiceOutput, (), (time))

}  // namespace Palquin::Services::Models::Startup
