#pragma once

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Support {

// One of the player's support reports with the operator's answer.
struct ReportServiceOutput {
    Core::Utils::DateTime createdDate{};
    std::optional<std::string> description;  // the player's text
    std::int64_t id = 0;
    std::optional<std::string> reply;  // absent until answered
    bool operator==(const ReportServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(ReportServiceOutput, (), (createdDate, description, id, reply))

}  // namespace Palquin::Services::Models::Support
