#pragma once

// Timed events: the active banner, enrolment, the player's progress through
// mission categories, missions and tasks, and the leaderboards.

#include "WebApi/Models/Shared/SharedShapes.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::GameEvents {

using Core::Json::DateTime;

// Request bodies, each filled by the caller and written unchanged.

struct MarkIntroVideoWatchedApiInput {
    std::int64_t eventId = 0;
    std::int64_t introVideoId = 0;
};
BOOST_DESCRIBE_STRUCT(MarkIntroVideoWatchedApiInput, (), (eventId, introVideoId))

struct CompleteEventPrerequisitesApiInput {
    std::int64_t eventId = 0;
};
BOOST_DESCRIBE_STRUCT(CompleteEventPrerequisitesApiInput, (), (eventId))

struct CompleteInstructionsTaskApiInput {
    std::int64_t missionTaskId = 0;
};
BOOST_DESCRIBE_STRUCT(CompleteInstructionsTaskApiInput, (), (missionTaskId))

struct GetPlayerStateApiInput {
    std::int64_t eventId = 0;
};
BOOST_DESCRIBE_STRUCT(GetPlayerStateApiInput, (), (eventId))

struct GetLeaderboardApiInput {
    std::int64_t eventId = 0;
    std::int32_t take = 0;
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardApiInput, (), (eventId, take))

struct GetMissionCategoryLeaderboardApiInput {
    std::int64_t missionCategoryId = 0;
    std::int32_t take = 0;
};
BOOST_DESCRIBE_STRUCT(GetMissionCategoryLeaderboardApiInput, (), (missionCategoryId, take))

struct GetMissionLeaderboardApiInput {
    std::int64_t missionId = 0;
    std::int32_t take = 0;
};
BOOST_DESCRIBE_STRUCT(GetMissionLeaderboardApiInput, (), (missionId, take))

// Replies.

struct EventIntroVideoApiModel {
    std::int64_t id = 0;
    Text videoUrl;
    Text title;
    std::optional<std::int32_t> order;
    bool isWatched = false;
};
BOOST_DESCRIBE_STRUCT(EventIntroVideoApiModel, (), (id, videoUrl, title, order, isWatched))

struct ActiveEventBannerApiModel {
    std::int64_t eventId = 0;
    Text title;
    Text description;
    Text coverImageUrl;
    List<EventIntroVideoApiModel> introVideos;
    DateTime startDateUtc{};
    DateTime endDateUtc{};
    bool userEnrolled = false;
    bool prerequisiteCompleted = false;
    bool requiresProfileCompletion = false;
    bool profileCompleted = false;
    bool allIntroVideosWatched = false;
    bool canCompletePrerequisites = false;
};
BOOST_DESCRIBE_STRUCT(ActiveEventBannerApiModel, (),
                      (eventId, title, description, coverImageUrl, introVideos, startDateUtc, endDateUtc,
                       userEnrolled, prerequisiteCompleted, requiresProfileCompletion, profileCompleted,
                       allIntroVideosWatched, canCompletePrerequisites))

struct GetActiveBannerApiOutput {
    bool hasActiveEvent = false;
    Text message;
    Nested<ActiveEventBannerApiModel> event;
};
BOOST_DESCRIBE_STRUCT(GetActiveBannerApiOutput, (), (hasActiveEvent, message, event))

struct MarkIntroVideoWatchedResultApiModel {
    std::int32_t watchedCount = 0;
    std::int32_t totalIntroVideos = 0;
    bool allIntroVideosWatched = false;
};
BOOST_DESCRIBE_STRUCT(MarkIntroVideoWatchedResultApiModel, (),
                      (watchedCount, totalIntroVideos, allIntroVideosWatched))

// The counts may come at the top level, nested in `result`, or both.
struct MarkIntroVideoWatchedApiOutput {
    bool success = false;
    Text message;
    Nested<MarkIntroVideoWatchedResultApiModel> result;
    std::int32_t watchedCount = 0;
    std::int32_t totalIntroVideos = 0;
    bool allIntroVideosWatched = false;
};
BOOST_DESCRIBE_STRUCT(MarkIntroVideoWatchedApiOutput, (),
                      (success, message, result, watchedCount, totalIntroVideos, allIntroVideosWatched))

using CompleteEventPrerequisitesApiOutput = Shared::SuccessMessage;
using CompleteInstructionsTaskApiOutput = Shared::SuccessMessage;

struct EventProgressTaskApiModel {
    std::int64_t taskId = 0;
    Text title;
    std::int32_t taskType = 0;  // an EventTaskType number
    std::int64_t requiredCount = 0;
    std::int64_t currentCount = 0;
    bool isCompleted = false;
    bool isOptional = false;
    std::int64_t scorePerStep = 0;
    std::optional<std::int32_t> recordCategoryId;
    std::optional<std::int32_t> recordMinCorrectAnswerCount;
    Text instructionsText;
    List<std::int32_t> videoAdIds;
};
BOOST_DESCRIBE_STRUCT(EventProgressTaskApiModel, (),
                      (taskId, title, taskType, requiredCount, currentCount, isCompleted, isOptional, scorePerStep,
                       recordCategoryId, recordMinCorrectAnswerCount, instructionsText, videoAdIds))

struct EventProgressMissionApiModel {
    std::int64_t missionId = 0;
    Text title;
    std::int32_t order = 0;
    bool isCompleted = false;
    bool isCurrent = false;
    List<EventProgressTaskApiModel> tasks;
};
BOOST_DESCRIBE_STRUCT(EventProgressMissionApiModel, (), (missionId, title, order, isCompleted, isCurrent, tasks))

struct EventProgressCategoryApiModel {
    std::int64_t categoryId = 0;
    Text title;
    std::int32_t order = 0;
    List<EventProgressMissionApiModel> missions;
};
BOOST_DESCRIBE_STRUCT(EventProgressCategoryApiModel, (), (categoryId, title, order, missions))

struct PlayerEventStateApiModel {
    std::int64_t eventId = 0;
    Text title;
    std::int64_t totalScore = 0;
    std::optional<std::int64_t> currentMissionId;
    std::int32_t dailyCompletedMissionCount = 0;
    std::int32_t maxDailyCompletedMissions = 0;
    bool prerequisiteCompleted = false;
    bool requiresProfileCompletion = false;
    bool profileCompleted = false;
    bool allIntroVideosWatched = false;
    bool canCompletePrerequisites = false;
    List<EventIntroVideoApiModel> introVideos;
    List<EventProgressCategoryApiModel> categories;
};
BOOST_DESCRIBE_STRUCT(PlayerEventStateApiModel, (),
                      (eventId, title, totalScore, currentMissionId, dailyCompletedMissionCount,
                       maxDailyCompletedMissions, prerequisiteCompleted, requiresProfileCompletion, profileCompleted,
                       allIntroVideosWatched, canCompletePrerequisites, introVideos, categories))

struct GetPlayerStateApiOutput {
    bool found = false;
    Text message;
    Nested<PlayerEventStateApiModel> state;
};
BOOST_DESCRIBE_STRUCT(GetPlayerStateApiOutput, (), (found, message, state))

struct EventLeaderboardRowApiModel {
    std::int32_t rank = 0;
    std::int64_t userId = 0;
    Text displayName;
    Text avatar;
    std::int64_t score = 0;
};
BOOST_DESCRIBE_STRUCT(EventLeaderboardRowApiModel, (), (rank, userId, displayName, avatar, score))

// The reply of all three leaderboards.
struct GetLeaderboardApiOutput {
    List<EventLeaderboardRowApiModel> rows;
    Nested<EventLeaderboardRowApiModel> currentPlayer;
};
BOOST_DESCRIBE_STRUCT(GetLeaderboardApiOutput, (), (rows, currentPlayer))

}  // namespace Palquin::WebApi::Models::GameEvents
