#pragma once

// The league queries over the league API. No state: calls may run side by
// side. One shared instance; the references are owned by the composition root.

#include "Services/ILeagueService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/ILeagueApi.h"

namespace Palquin::Services {

class LeagueService final : public ILeagueService {
public:
    LeagueService(WebApi::ILeagueApi& leagueApi, Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                  const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : _leagueApi(leagueApi),
          _serviceResponseHandler(serviceResponseHandler),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    Routine GetDailyTopUsers(PageIndex pageIndex, Users callback) override;
    Routine GetWeeklyTopUsers(PageIndex pageIndex, Users callback) override;
    Routine GetMonthlyTopUsers(PageIndex pageIndex, Users callback) override;
    Routine GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) override;
    Routine GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) override;
    Routine GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) override;
    Routine GetSeasonalTopGroups(PageIndex pageIndex, Groups callback) override;
    Routine GetMonthlyTopGroups(PageIndex pageIndex, Groups callback) override;
    Routine GetWeeklyTopGroups(PageIndex pageIndex, Groups callback) override;
    Routine GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, Users callback) override;
    Routine GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, Users callback) override;
    Routine GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, Users callback) override;
    Routine GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, Users callback) override;

private:
    // `start(done)` starts the API operation of the query.
    template <typename StartApi>
    Routine UserPage(StartApi start, Users callback);
    template <typename StartApi>
    Routine GroupPage(StartApi start, Groups callback);

    WebApi::ILeagueApi& _leagueApi;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
};

}  // namespace Palquin::Services
