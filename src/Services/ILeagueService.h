#pragma once

// The league tables: for one league, one period and one page (page 1 the
// running period, pages 2 to 4 the periods before it), the ranked rows and the
// player's own row. Keeps nothing; rows stay in the server's order.
//
//   runner.Start(leagues.GetWeeklyTopUsers(PageIndex::Page1, [&](const ServiceResponse<...>& r) {
//       if (IsEmptyResult(r)) return ShowRows({});   // 404: nothing to show, no prompt
//   }));
//
// Main thread only.

#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Leagues/LeagueServiceModels.h"

#include <cstdint>
#include <optional>

namespace Palquin::Services {

// A league or user list the server answered with HTTP 404: a failure that the
// league, ranking and designer pages show as an empty list without a prompt.
inline bool IsEmptyResult(const Infrastructure::ServiceResponse<>& response) {
    return !response.isSucceeded && response.httpStatusCode == 404;
}

class ILeagueService {
public:
    using PageIndex = Domain::Enums::PageIndex;
    using Routine = Platform::Engine::Routine;
    using Users = Infrastructure::ServiceCallback<std::optional<Models::Leagues::LeagueServiceOutput>>;
    using Groups = Infrastructure::ServiceCallback<std::optional<Models::Leagues::GroupLeagueServiceOutput>>;
    virtual ~ILeagueService() = default;

    virtual Routine GetDailyTopUsers(PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetWeeklyTopUsers(PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetMonthlyTopUsers(PageIndex pageIndex, Users callback) = 0;
    // `id`: the record-game category; none still sends "CategoryId", empty.
    virtual Routine GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                 Users callback) = 0;
    virtual Routine GetSeasonalTopGroups(PageIndex pageIndex, Groups callback) = 0;
    virtual Routine GetMonthlyTopGroups(PageIndex pageIndex, Groups callback) = 0;
    virtual Routine GetWeeklyTopGroups(PageIndex pageIndex, Groups callback) = 0;
    virtual Routine GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, Users callback) = 0;
    virtual Routine GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, Users callback) = 0;
};

}  // namespace Palquin::Services
