#include "Services/LeagueService.h"

#include "Services/Infrastructure/RemoteCall.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Leagues;
using WebApi::ApiCallback;
using UsersReply = WebApi::Models::Leagues::LeagueApiOutput;
using GroupsReply = WebApi::Models::Leagues::GroupLeagueApiOutput;

namespace {

LeagueServiceOutput::UserServiceOutput UserRowOf(const UsersReply::UserApiOutput& row) {
    return {row.avatar, row.displayName, row.level, row.leagueScore, row.score, row.rank, row.userId};
}

// The wire row's win count is not carried.
GroupLeagueServiceOutput::GroupModel GroupRowOf(const GroupsReply::GroupModel& row) {
    return {row.badge, row.id, row.title, row.score, row.rank};
}

std::optional<LeagueServiceOutput> UsersOf(const UsersReply& reply) {
    LeagueServiceOutput page;
    page.endDate = reply.endDate;
    if (reply.user) page.user = UserRowOf(*reply.user);
    if (reply.topUsers) {
        page.topUsers.reserve(reply.topUsers->size());
        for (const auto& row : *reply.topUsers) page.topUsers.push_back(UserRowOf(row));
    }
    return page;
}

std::optional<GroupLeagueServiceOutput> GroupsOf(const GroupsReply& reply) {
    GroupLeagueServiceOutput page;
    if (reply.group) page.group = GroupRowOf(*reply.group);
    if (reply.topGroups) {
        page.topGroups.reserve(reply.topGroups->size());
        for (const auto& row : *reply.topGroups) page.topGroups.push_back(GroupRowOf(row));
    }
    return page;
}

}  // namespace

template <typename StartApi>
Routine LeagueService::UserPage(StartApi start, Users callback) {
    return RemoteCall<std::optional<LeagueServiceOutput>, UsersReply>(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(start), UsersOf, std::move(callback));
}

template <typename StartApi>
Routine LeagueService::GroupPage(StartApi start, Groups callback) {
    return RemoteCall<std::optional<GroupLeagueServiceOutput>, GroupsReply>(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(start), GroupsOf, std::move(callback));
}

namespace {

using Api = WebApi::ILeagueApi;
using PageIndex = Api::PageIndex;
template <typename M>
using PageQuery = Routine (Api::*)(PageIndex, ApiCallback<M>);
using RecordGameQuery = Routine (Api::*)(std::optional<std::int32_t>, PageIndex, ApiCallback<UsersReply>);

template <typename M>
auto Start(Api& api, PageQuery<M> query, PageIndex pageIndex) {
    return [&api, query, pageIndex](ApiCallback<M> done) { return (api.*query)(pageIndex, std::move(done)); };
}

auto Start(Api& api, RecordGameQuery query, std::optional<std::int32_t> id, PageIndex pageIndex) {
    return [&api, query, id, pageIndex](ApiCallback<UsersReply> done) {
        return (api.*query)(id, pageIndex, std::move(done));
    };
}

}  // namespace

Routine LeagueService::GetDailyTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetDailyTopUsers, pageIndex), std::move(callback));
}
Routine LeagueService::GetWeeklyTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetWeeklyTopUsers, pageIndex), std::move(callback));
}
Routine LeagueService::GetMonthlyTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetMonthlyTopUsers, pageIndex), std::move(callback));
}
Routine LeagueService::GetRecordGameDailyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) {
    return UserPage(Start(_leagueApi, &Api::GetRecordGameDailyTopUsers, id, pageIndex), std::move(callback));
}
Routine LeagueService::GetRecordGameWeeklyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex, Users callback) {
    return UserPage(Start(_leagueApi, &Api::GetRecordGameWeeklyTopUsers, id, pageIndex), std::move(callback));
}
Routine LeagueService::GetRecordGameMonthlyTopUsers(std::optional<std::int32_t> id, PageIndex pageIndex,
                                                   Users callback) {
    return UserPage(Start(_leagueApi, &Api::GetRecordGameMonthlyTopUsers, id, pageIndex), std::move(callback));
}
Routine LeagueService::GetSeasonalTopGroups(PageIndex pageIndex, Groups callback) {
    return GroupPage(Start<GroupsReply>(_leagueApi, &Api::GetSeasonalTopGroups, pageIndex), std::move(callback));
}
Routine LeagueService::GetMonthlyTopGroups(PageIndex pageIndex, Groups callback) {
    return GroupPage(Start<GroupsReply>(_leagueApi, &Api::GetMonthlyTopGroups, pageIndex), std::move(callback));
}
Routine LeagueService::GetWeeklyTopGroups(PageIndex pageIndex, Groups callback) {
    return GroupPage(Start<GroupsReply>(_leagueApi, &Api::GetWeeklyTopGroups, pageIndex), std::move(callback));
}
Routine LeagueService::GetRealtimeMiniGameDailyTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetRealtimeMiniGameDailyTopUsers, pageIndex),
                    std::move(callback));
}
Routine LeagueService::GetRealtimeMiniGameWeeklyTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetRealtimeMiniGameWeeklyTopUsers, pageIndex),
                    std::move(callback));
}
Routine LeagueService::GetRealtimeMiniGameMonthlyTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetRealtimeMiniGameMonthlyTopUsers, pageIndex),
                    std::move(callback));
}
Routine LeagueService::GetRealtimeMiniGameSeasonalTopUsers(PageIndex pageIndex, Users callback) {
    return UserPage(Start<UsersReply>(_leagueApi, &Api::GetRealtimeMiniGameSeasonalTopUsers, pageIndex),
                    std::move(callback));
}

}  // namespace Palquin::Services
