#include "Services/UsersService.h"

#include "Services/Infrastructure/RemoteCall.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Users;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Users;

namespace {

UsersByLevelServiceOutput ByLevel(const Api::UsersByLevelApiOutput& r) {
    return {r.avatar, r.displayName, r.level, r.score, r.rank, r.userId, r.donate};
}
UserByQuestionServiceOutput ByQuestion(const Api::UserByQuestionApiOutput& r) {
    return {{r.avatar, r.displayName, r.level, r.score, r.rank, r.userId, r.donate}, r.confirmedQuestionCount};
}
InvitedUserServiceOutput Invited(const Api::InvitedUserApiOutput& r) {
    return {r.avatar, r.claimed, r.coinsReward, r.displayName, r.level, r.registerDate, r.userId};
}
UsersSearchServiceOutput Hit(const Api::UsersSearchApiOutput& r) {
    return {r.avatar, r.displayName, r.id, r.level, r.score};
}

UserStatsServiceOutput Stats(const Api::UserStatsApiOutput& r) {
    UserStatsServiceOutput stats;
    stats.displayName = r.displayName;
    stats.draws = r.draws;
    stats.losses = r.losses;
    if (r.details) {
        for (const auto& d : *r.details) {
            StatsModel entry;
            if (d.category) entry.category = Models::GroupGames::CategoryModel{d.category->id, d.category->title,
                                                                               d.category->uniqueName};
            entry.correctAnswers = d.correctAnswers;
            entry.incorrectAnswers = d.incorrectAnswers;
            stats.details.push_back(std::move(entry));
        }
    }
    if (r.group) stats.group = GroupStatsModel{r.group->title, r.group->badge};
    stats.id = r.id;
    stats.wins = r.wins;
    stats.score = r.score;
    stats.level = r.level;
    stats.avatarPartIds = r.avatar;
    stats.donate = r.donate;
    stats.groupGameStarCount = r.groupGameStarCount;
    if (const auto& l = r.leagueRank) {
        stats.leagueRank = LeaderboardRank{l->dayFirstRank,    l->daySecondRank,  l->dayThirdRank,
                                           l->monthFirstRank,  l->monthSecondRank, l->monthThirdRank,
                                           l->weekFirstRank,   l->weekSecondRank, l->weekThirdRank};
    }
    return stats;
}

// One list query: `start(done)` runs the API operation, `row` maps one wire row.
template <typename Out, typename In, typename StartApi, typename MapRow>
Routine List(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler, StartApi start,
             MapRow row, IUsersService::Rows<Out> callback) {
    return RemoteCall<std::optional<std::vector<Out>>, std::vector<In>>(
        reachability, handler, std::move(start),
        [row](const std::vector<In>& rows) {
            std::vector<Out> out;
            out.reserve(rows.size());
            for (const auto& r : rows) out.push_back(row(r));
            return std::optional(std::move(out));
        },
        std::move(callback));
}

}  // namespace

Routine UsersService::GetInvitedUsers(Rows<InvitedUserServiceOutput> callback) {
    return List<InvitedUserServiceOutput, Api::InvitedUserApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](auto done) { return _usersApi.GetInvitedUsers(std::move(done)); }, Invited, std::move(callback));
}

Routine UsersService::GetNearbyUsersByLevel(Rows<UsersByLevelServiceOutput> callback) {
    return List<UsersByLevelServiceOutput, Api::UsersByLevelApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](auto done) { return _usersApi.GetNearbyUsersByLevel(std::move(done)); }, ByLevel, std::move(callback));
}

Routine UsersService::GetNearbyUsersByScore(Rows<UsersByScoreServiceOutput> callback) {
    return List<UsersByScoreServiceOutput, Api::UsersByScoreApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](auto done) { return _usersApi.GetNearbyUsersByScore(std::move(done)); }, ByLevel, std::move(callback));
}

Routine UsersService::GetNearbyUsersByQuestion(Rows<UserByQuestionServiceOutput> callback) {
    return List<UserByQuestionServiceOutput, Api::UserByQuestionApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](auto done) { return _usersApi.GetNearbyUsersByQuestion(std::move(done)); }, ByQuestion,
        std::move(callback));
}

Routine UsersService::GetTopUsersByLevel(PageIndex pageIndex, Rows<UsersByLevelServiceOutput> callback) {
    return List<UsersByLevelServiceOutput, Api::UsersByLevelApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, pageIndex](auto done) { return _usersApi.GetTopUsersByLevel(pageIndex, std::move(done)); }, ByLevel,
        std::move(callback));
}

Routine UsersService::GetTopUsersByScore(PageIndex pageIndex, Rows<UsersByScoreServiceOutput> callback) {
    return List<UsersByScoreServiceOutput, Api::UsersByScoreApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, pageIndex](auto done) { return _usersApi.GetTopUsersByScore(pageIndex, std::move(done)); }, ByLevel,
        std::move(callback));
}

Routine UsersService::GetTopUsersByQuestion(PageIndex pageIndex, Rows<UserByQuestionServiceOutput> callback) {
    return List<UserByQuestionServiceOutput, Api::UserByQuestionApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, pageIndex](auto done) { return _usersApi.GetTopUsersByQuestion(pageIndex, std::move(done)); },
        ByQuestion, std::move(callback));
}

Routine UsersService::GetUserStats(std::int64_t userId, ServiceCallback<std::optional<UserStatsServiceOutput>> callback) {
    return RemoteCall<std::optional<UserStatsServiceOutput>, Api::UserStatsApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, userId](ApiCallback<Api::UserStatsApiOutput> done) {
            return _usersApi.GetUserStats(userId, std::move(done));
        },
        [](const Api::UserStatsApiOutput& reply) { return std::optional(Stats(reply)); }, std::move(callback));
}

Routine UsersService::Search(UsersSearchServiceInput input, Rows<UsersSearchServiceOutput> callback) {
    Api::UsersSearchApiInput filter;
    filter.displayName = input.displayName;
    filter.minLevel = input.minLevel;
    filter.minScore = input.minScore;
    filter.maxLevel = input.maxLevel;
    filter.maxScore = input.maxScore;
    filter.userId = input.userId;
    return List<UsersSearchServiceOutput, Api::UsersSearchApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, filter](auto done) { return _usersApi.Search(filter, std::move(done)); }, Hit, std::move(callback));
}

Routine UsersService::Search(std::int64_t userId, Rows<UsersSearchServiceOutput> callback) {
    if (_internetReachabilityChecker.IsNotReachable()) {
        ServiceResponse<std::optional<std::vector<UsersSearchServiceOutput>>> unreachable;
        unreachable.MarkAsUnreachableInternet();
        if (callback) callback(unreachable);
        co_return;
    }
    UsersSearchServiceInput input;
    input.userId = userId;
    co_await Search(std::move(input), std::move(callback));
}

}  // namespace Palquin::Services
