#include "Services/SupportService.h"

#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/StoredRow.h"

namespace Palquin::Services {

using namespace Infrastructure;
using Domain::Reviews::ReviewStatus;
using Models::Support::ReportServiceOutput;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Support;

SupportService::SupportService(WebApi::ISupportApi& supportApi, IAccountService& accountService,
                               IServiceResponseHandler& serviceResponseHandler, DataAccess::IRepository& repository,
                               const InternetReachabilityChecker& internetReachabilityChecker)
    : supportApi_(supportApi),
      _accountService(accountService),
      _serviceResponseHandler(serviceResponseHandler),
      _repository(repository),
      _internetReachabilityChecker(internetReachabilityChecker) {
    if (auto stored = StoredRow::First<ReviewStatus>(_repository)) reviewStatus_ = std::move(*stored);
}

void SupportService::Save() { (void)StoredRow::Save(_repository, reviewStatus_); }

void SupportService::CancelReview() {
    const auto* account = _accountService.data();
    reviewStatus_.reviewCanceledAtLevel = account ? account->level() : 0;
    reviewStatus_.reviewed = false;
    Save();
}

void SupportService::ClearCache() {
    (void)_repository.DeleteAll<ReviewStatus>();
    reviewStatus_ = ReviewStatus{};
}

Routine SupportService::DeleteReport(std::int64_t reportId, ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, reportId](ApiCallback<> done) { return supportApi_.DeleteReport(reportId, std::move(done)); },
        std::move(callback));
}

Routine SupportService::GetReports(Domain::Enums::ReportType reportType,
                                   ServiceCallback<std::vector<ReportServiceOutput>> callback) {
    using Reports = std::vector<Api::ReportApiOutput>;
    return RemoteCall<std::vector<ReportServiceOutput>, Reports>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, reportType](ApiCallback<Reports> done) { return supportApi_.GetReports(reportType, std::move(done)); },
        [](const Reports& reply) {
            std::vector<ReportServiceOutput> out;
            out.reserve(reply.size());
            for (const auto& r : reply) out.push_back({r.createdDate, r.description, r.id, r.reply});
            return out;
        },
        std::move(callback));
}

Routine SupportService::SendReport(std::string description, Domain::Enums::ReportType reportType,
                                   ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, description, reportType](ApiCallback<> done) {
            return supportApi_.SendReport(Api::SendReportApiInput{description, reportType}, std::move(done));
        },
        std::move(callback));
}

Routine SupportService::Rate(std::string description, std::int32_t stars, ServiceCallback<> callback) {
    // Sent without asking the reachability check: without a network it fails as a request.
    std::optional<HttpResponse<>> reply;
    Api::RateApiInput input;
    input.description = std::move(description);
    input.stars = stars;
    co_await supportApi_.Rate(std::move(input), ApiCallback<>([&reply](HttpResponse<> r) { reply = std::move(r); }));
    if (!reply) co_return;
    if (reply->isSucceeded) {
        reviewStatus_.reviewed = true;
        Save();
    }
    ServiceResponse<> response = _serviceResponseHandler.Handle(*reply);
    if (callback) callback(response);
}

}  // namespace Palquin::Services
