#pragma once

// The Web API client behind ISupportApi.

#include "WebApi/ApiClient.h"
#include "WebApi/ISupportApi.h"

namespace Palquin::WebApi {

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
