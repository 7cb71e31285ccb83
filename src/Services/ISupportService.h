#pragma once

// Support reports (send, list per category with the operator's replies, delete),
// the app rating, and a device-side record of the level at which the player
// rated the app or said no.
//
//   runner.Start(support.SendReport(text, ReportType::Bug, [](const ServiceResponse<>& r) { ... }));
//   runner.Start(support.Rate(text, 5, [&](const ServiceResponse<>& r) { if (r.isSucceeded)
//   market.ShowReviewDialogBox(); }));
//
// `Rate` is sent even when the device reports no network (it then fails as a
// request). A reply without a list answers an empty one. Main thread only.

#include "Domain/Enums/AccountEnums.h"
#include "Domain/Reviews/ReviewStatus.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Support/ReportServiceOutput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Palquin::Services {

class ISupportService {
public:
    virtual ~ISupportService() = default;

    virtual const Domain::Reviews::ReviewStatus& reviewStatus() const = 0;
    // Records the player's level as the one at which rating was declined.
    virtual void CancelReview() = 0;
    // Forgets the rating state (the stored row too).
    virtual void ClearCache() = 0;
    virtual Platform::Engine::Routine DeleteReport(std::int64_t reportId,
                                                   Infrastructure::ServiceCallback<> callback) = 0;
    virtual Platform::Engine::Routine GetReports(
        Domain::Enums::ReportType reportType,
        Infrastructure::ServiceCallback<std::vector<Models::Support::ReportServiceOutput>> callback) = 0;
    // A successful rating marks the app reviewed.
    virtual Platform::Engine::Routine Rate(std::string description, std::int32_t stars,
                                           Infrastructure::ServiceCallback<> callback) = 0;
    virtual Platform::Engine::Routine SendReport(std::string description, Domain::Enums::ReportType reportType,
                                                 Infrastructure::ServiceCallback<> callback) = 0;
};

}  // namespace Palquin::Services
