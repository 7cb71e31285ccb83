#include "WebApi/SupportApi.h"

namespace Palquin::WebApi {

using namespace Models::Support;

Routine SupportApi::DeleteReport(std::int64_t reportId, ApiCallback<> callback) {
    DeleteReportApiInput input;
    input.reportId = reportId;
    return Post("Supports/DeleteReport", input, Replayed::Yes, std::move(callback));
}

Routine SupportApi::GetReports(Domain::Enums::ReportType reportType,
                               ApiCallback<std::vector<ReportApiOutput>> callback) {
    return Get<std::vector<ReportApiOutput>>("Supports/GetReports", {"ReportType", reportType},
                                             Replayed::No, std::move(callback));
}

Routine SupportApi::Rate(RateApiInput input, ApiCallback<> callback) {
    return Post("Supports/Rate", std::move(input), Replayed::Yes, std::move(callback));
}

Routine SupportApi::SendReport(SendReportApiInput input, ApiCallback<> callback) {
    return Post("Supports/SendReport", std::move(input), Replayed::Yes, std::move(callback));
}

}  // namespace Palquin::WebApi
