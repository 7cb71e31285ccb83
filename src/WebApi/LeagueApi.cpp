#include "WebApi/LeagueApi.h"

namespace Palquin::WebApi {

template <typename M>
Routine LeagueApi::Page(const char* path, PageIndex pageIndex, ApiCallback<M> callback) {
    return Get<M>(path, {"Page", pageIndex}, Replayed::No, std::move(callback));
}

Routine LeagueApi::RecordGamePage(const char* path, std::optional<std::int32_t> id, PageIndex pageIndex,
                                  ApiCallback<Users> callback) {
    return Get<Users>(path, {"Page", pageIndex, "CategoryId", QueryText(id)}, Replayed::No,
                      std::move(callback));
}

Routine LeagueApi::GetDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetDailyTopUsers", pageIndex, std::move(callback));
}

Routine LeagueApi::GetWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetWeeklyTopUsers", pageIndex, std::move(callback));
}

Routine LeagueApi::GetMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetMonthlyTopUsers", pageIndex, std::move(callback));
}

Routine LeagueApi::GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                              ApiCallback<Users> callback) {
    return RecordGamePage("Leagues/GetRecordGameDailyTopUsers", id, pageIndex, std::move(callback));
}

Routine LeagueApi::GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                               ApiCallback<Users> callback) {
    return RecordGamePage("Leagues/GetRecordGameWeeklyTopUsers", id, pageIndex, std::move(callback));
}

Routine LeagueApi::GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                ApiCallback<Users> callback) {
    return RecordGamePage("Leagues/GetRecordGameMonthlyTopUsers", id, pageIndex, std::move(callback));
}

Routine LeagueApi::GetSeasonalTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) {
    return Page("Leagues/GetSeasonalTopGroups", pageIndex, std::move(callback));
}

Routine LeagueApi::GetMonthlyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) {
    return Page("Leagues/GetMonthlyTopGroups", pageIndex, std::move(callback));
}

Routine LeagueApi::GetWeeklyTopGroups(PageIndex pageIndex, ApiCallback<Groups> callback) {
    return Page("Leagues/GetWeeklyTopGroups", pageIndex, std::move(callback));
}

Routine LeagueApi::GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetRealtimeMiniGameDailyTopUsers", pageIndex, std::move(callback));
}

Routine LeagueApi::GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetRealtimeMiniGameWeeklyTopUsers", pageIndex, std::move(callback));
}

Routine LeagueApi::GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetRealtimeMiniGameMonthlyTopUsers", pageIndex, std::move(callback));
}

Routine LeagueApi::GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, ApiCallback<Users> callback) {
    return Page("Leagues/GetRealtimeMiniGameSeasonalTopUsers", pageIndex, std::move(callback));
}

}  // namespace Palquin::WebApi
