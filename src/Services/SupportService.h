#pragma once

// Support reports and the rating state (see ISupportService.h). One shared
// instance; it reads the stored rating state when made (none stored: a new one,
// not stored until it changes). The references are owned by the composition
// root. Main thread only.

#include "DataAccess/IRepository.h"
#include "Services/IAccountService.h"
#include "Services/ISupportService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/ISupportApi.h"

namespace Palquin::Services {

class SupportService final : public ISupportService {
public:
    SupportService(WebApi::ISupportApi& supportApi, IAccountService& accountService,
                   Infrastructure::IServiceResponseHandler& serviceResponseHandler, DataAccess::IRepository& repository,
                   const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker);

    const Domain::Reviews::ReviewStatus& reviewStatus() const override { return reviewStatus_; }
    void CancelReview() override;
    void ClearCache() override;
    Platform::Engine::Routine DeleteReport(std::int64_t reportId, Infrastructure::ServiceCallback<> callback) override;
    Platform::Engine::Routine GetReports(
        Domain::Enums::ReportType reportType,
        Infrastructure::ServiceCallback<std::vector<Models::Support::ReportServiceOutput>> callback) override;
    Platform::Engine::Routine Rate(std::string description, std::int32_t stars,
                                   Infrastructure::ServiceCallback<> callback) override;
    Platform::Engine::Routine SendReport(std::string description, Domain::Enums::ReportType reportType,
                                         Infrastructure::ServiceCallback<> callback) override;

private:
    void Save();

    WebApi::ISupportApi& supportApi_;
    IAccountService& _accountService;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    DataAccess::IRepository& _repository;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Domain::Reviews::ReviewStatus reviewStatus_;
};

}  // namespace Palquin::Services
