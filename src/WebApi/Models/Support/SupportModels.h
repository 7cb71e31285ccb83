#pragma once

// Support reports and the game's rating.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Support {

using Domain::Enums::ReportType;

struct SendReportApiInput {
    Text description;
    ReportType reportType{};
};
BOOST_DESCRIBE_STRUCT(SendReportApiInput, (), (description, reportType))

struct RateApiInput {
    Text description;
    std::int32_t stars = 0;
};
BOOST_DESCRIBE_STRUCT(RateApiInput, (), (description, stars))

struct DeleteReportApiInput {
    std::int64_t reportId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteReportApiInput, (), (reportId))

struct ReportApiOutput {
    Core::Json::DateTime createdDate{};
    Text description;
    std::int64_t id = 0;
    Text reply;  // absent while unanswered
};
BOOST_DESCRIBE_STRUCT(ReportApiOutput, (), (createdDate, description, id, reply))

// Declared for the server's contract; no operation sends it.
struct ReportApiInput {
    ReportType reportType{};
};
BOOST_DESCRIBE_STRUCT(ReportApiInput, (), (reportType))

}  // namespace Palquin::WebApi::Models::Support
