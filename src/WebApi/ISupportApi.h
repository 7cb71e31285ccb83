#pragma once

// Support reports of each kind with the team's replies, and the game's rating.
//
// Services hold this interface; SupportApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Support/SupportModels.h"

namespace Palquin::WebApi {

class ISupportApi {
public:
    virtual ~ISupportApi() = default;
    virtual Routine DeleteReport(std::int64_t reportId, ApiCallback<> callback) = 0;
    virtual Routine GetReports(Domain::Enums::ReportType reportType,
                               ApiCallback<std::vector<Models::Support::ReportApiOutput>> callback) = 0;
    virtual Routine Rate(Models::Support::RateApiInput input, ApiCallback<> callback) = 0;
    virtual Routine SendReport(Models::Support::SendReportApiInput input, ApiCallback<> callback) = 0;
};

}  // namespace Palquin::WebApi
