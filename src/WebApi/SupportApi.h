#pragma once

// Support reports of each kind with the team's replies, and the game's rating.

#include "WebApi/ApiClient.h"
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

class SupportApi final : public ISupportApi, private ApiClient {
public:
    SupportApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
               const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
               Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine DeleteReport(std::int64_t reportId, ApiCallback<> callback) override;
    Routine GetReports(Domain::Enums::ReportType reportType,
                       ApiCallback<std::vector<Models::Support::ReportApiOutput>> callback) override;
    Routine Rate(Models::Support::RateApiInput input, ApiCallback<> callback) override;
    Routine SendReport(Models::Support::SendReportApiInput input, ApiCallback<> callback) override;
};

}  // namespace Palquin::WebApi
