#pragma once

// One page of a league table: players (daily, weekly, monthly), the record game
// (optionally per category), groups (seasonal, monthly, weekly) and the
// real-time competitions (daily, weekly, monthly, seasonal).
//
// Services hold this interface; LeagueApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Leagues/LeagueModels.h"

namespace Palquin::WebApi {

class ILeagueApi {
public:
    using PageIndex = Domain::Enums::PageIndex;
    using Users = Models::Leagues::LeagueApiOutput;
    using Groups = Models::Leagues::GroupLeagueApiOutput;
    virtual ~ILeagueApi() = default;

    virtual Routine GetDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    // Without an id the "CategoryId" pair is still sent, with an empty value.
    virtual Routine GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                               ApiCallback<Users> callback) = 0;
    virtual Routine GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                ApiCallback<Users> callback) = 0;
    virtual Routine GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                 ApiCallback<Users> callback) = 0;
    virtual Routine GetSeasonalTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) = 0;
    virtual Routine GetMonthlyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) = 0;
    virtual Routine GetWeeklyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) = 0;
    virtual Routine GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
    virtual Routine GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) = 0;
};

}  // namespace Palquin::WebApi
