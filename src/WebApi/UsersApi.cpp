#include "WebApi/UsersApi.h"

namespace Palquin::WebApi {

using namespace Models::Users;

namespace {

template <typename T>
void AddWhenSet(std::vector<std::string>& keyValues, const char* key, const std::optional<T>& value) {
    if (!value) return;
    keyValues.emplace_back(key);
    keyValues.push_back(QueryText(*value));
}

}  // namespace

Routine UsersApi::GetNearbyUsersByLevel(ApiCallback<ByLevel> callback) {
    return Get<ByLevel>("Leaderboards/GetNearbyUsersOrderedByLevel", {}, Replayed::No, std::move(callback));
}

Routine UsersApi::GetNearbyUsersByScore(ApiCallback<ByScore> callback) {
    return Get<ByScore>("Leaderboards/GetNearbyUsersOrderedByScore", {}, Replayed::No, std::move(callback));
}

Routine UsersApi::GetNearbyUsersByQuestion(ApiCallback<ByQuestion> callback) {
    return Get<ByQuestion>("Leaderboards/GetNearbyUsersOrderedByConfirmedQuestionCount", {}, Replayed::No,
                           std::move(callback));
}

Routine UsersApi::GetTopUsersByLevel(PageIndex pageIndex, ApiCallback<ByLevel> callback) {
    return Get<ByLevel>("Leaderboards/GetTopUsersOrderedByLevel", {"Page", pageIndex}, Replayed::No,
                        std::move(callback));
}

Routine UsersApi::GetTopUsersByScore(PageIndex pageIndex, ApiCallback<ByScore> callback) {
    return Get<ByScore>("Leaderboards/GetTopUsersOrderedByScore", {"Page", pageIndex}, Replayed::No,
                        std::move(callback));
}

Routine UsersApi::GetTopUsersByQuestion(PageIndex pageIndex, ApiCallback<ByQuestion> callback) {
    return Get<ByQuestion>("Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount", {"Page", pageIndex},
                           Replayed::No, std::move(callback));
}

Routine UsersApi::GetInvitedUsers(ApiCallback<std::vector<InvitedUserApiOutput>> callback) {
    return Get<std::vector<InvitedUserApiOutput>>("Users/GetInvitedUsers", {}, Replayed::No, std::move(callback));
}

Routine UsersApi::GetUserStats(std::int64_t userId, ApiCallback<UserStatsApiOutput> callback) {
    return Get<UserStatsApiOutput>("Users/GetStats", {"userId", userId}, Replayed::No,
                                   std::move(callback));
}

Routine UsersApi::Search(UsersSearchApiInput input, ApiCallback<std::vector<UsersSearchApiOutput>> callback) {
    // The server reads the pairs in this order, which is not the declaration order.
    std::vector<std::string> keyValues{"displayName", QueryText(input.displayName)};
    AddWhenSet(keyValues, "minLevel", input.minLevel);
    AddWhenSet(keyValues, "minScore", input.minScore);
    AddWhenSet(keyValues, "maxLevel", input.maxLevel);
    AddWhenSet(keyValues, "maxScore", input.maxScore);
    AddWhenSet(keyValues, "userId", input.userId);
    return Get<std::vector<UsersSearchApiOutput>>("Users/Search", std::move(keyValues), Replayed::No,
                                                  std::move(callback));
}

}  // namespace Palquin::WebApi
