#pragma once

// Timed events as the events service answers them: the banner with its intro
// videos, the player's progress through mission categories, missions and tasks,
// the leaderboards and the result of a task poll. Plain records filled from the
// same-named members of the Web API reply; arrays keep the server's order and a
// missing array stays missing. The caller owns them.

#include "Core/Utils/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::GameEvents {

using Core::Utils::DateTime;
using Text = std::optional<std::string>;
template <typename T>
using List = std::optional<std::vector<T>>;

struct EventIntroVideoServiceModel {
    std::int64_t id = 0;
    Text videoUrl;
    Text title;
    std::optional<std::int32_t> order;
    bool isWatched = false;
    bool operator==(const EventIntroVideoServiceModel&) const = default;
};

struct ActiveEventBannerServiceModel {
    std::int64_t eventId = 0;
    Text title;
    Text description;
    Text coverImageUrl;
    List<EventIntroVideoServiceModel> introVideos;
    DateTime startDateUtc{};  // UTC, as sent
    DateTime endDateUtc{};
    bool userEnrolled = false;
    bool prerequisiteCompleted = false;
    bool requiresProfileCompletion = false;
    bool profileCompleted = false;
    bool allIntroVideosWatched = false;
    bool canCompletePrerequisites = false;
    bool operator==(const ActiveEventBannerServiceModel&) const = default;
};

struct GetActiveBannerServiceOutput {
    bool hasActiveEvent = false;
    Text message;
    std::optional<ActiveEventBannerServiceModel> event;
};

struct MarkIntroVideoWatchedServiceOutput {
    bool success = false;
    Text message;
    std::int32_t watchedCount = 0;
    std::int32_t totalIntroVideos = 0;
    bool allIntroVideosWatched = false;
    bool operator==(const MarkIntroVideoWatchedServiceOutput&) const = default;
};

struct CompleteEventPrerequisitesServiceOutput {
    bool success = false;
    Text message;
    bool operator==(const CompleteEventPrerequisitesServiceOutput&) const = default;
};

struct CompleteInstructionsTaskServiceOutput {
    bool success = false;
    Text message;
    bool operator==(const CompleteInstructionsTaskServiceOutput&) const = default;
};

struct EventProgressTaskServiceModel {
    std::int64_t taskId = 0;
    Text title;
    std::int32_t taskType = 0;  // a Domain::Enums::EventTaskType number
    std::int64_t requiredCount = 0;
    std::int64_t currentCount = 0;
    bool isCompleted = false;
    bool isOptional = false;
    std::int64_t scorePerStep = 0;
    std::optional<std::int32_t> recordCategoryId;  // record-game tasks only
    std::optional<std::int32_t> recordMinCorrectAnswerCount;
    Text instructionsText;
    List<std::int32_t> videoAdIds;  // the rewarded videos that count
    bool operator==(const EventProgressTaskServiceModel&) const = default;
};

struct EventProgressMissionServiceModel {
    std::int64_t missionId = 0;
    Text title;
    std::int32_t order = 0;
    bool isCompleted = false;
    bool isCurrent = false;
    List<EventProgressTaskServiceModel> tasks;
    bool operator==(const EventProgressMissionServiceModel&) const = default;
};

struct EventProgressCategoryServiceModel {
    std::int64_t categoryId = 0;
    Text title;
    std::int32_t order = 0;
    List<EventProgressMissionServiceModel> missions;
    bool operator==(const EventProgressCategoryServiceModel&) const = default;
};

struct PlayerEventStateServiceModel {
    std::int64_t eventId = 0;
    Text title;
    std::int64_t totalScore = 0;
    std::optional<std::int64_t> currentMissionId;
    std::int32_t dailyCompletedMissionCount = 0;
    std::int32_t maxDailyCompletedMissions = 0;  // 0 or less: the default cap
    bool prerequisiteCompleted = false;
    bool requiresProfileCompletion = false;
    bool profileCompleted = false;
    bool allIntroVideosWatched = false;
    bool canCompletePrerequisites = false;
    List<EventIntroVideoServiceModel> introVideos;
    List<EventProgressCategoryServiceModel> categories;
    bool operator==(const PlayerEventStateServiceModel&) const = default;
};

struct GetPlayerStateServiceOutput {
    bool found = false;
    Text message;
    std::optional<PlayerEventStateServiceModel> state;
};

struct EventLeaderboardRowServiceModel {
    std::int32_t rank = 0;
    std::int64_t userId = 0;
    Text displayName;
    Text avatar;  // avatar part ids
    std::int64_t score = 0;
    bool operator==(const EventLeaderboardRowServiceModel&) const = default;
};

struct GetLeaderboardServiceOutput {
    List<EventLeaderboardRowServiceModel> rows;
    std::optional<EventLeaderboardRowServiceModel> currentPlayer;  // the player's own row
};

struct PollResultServiceOutput {
    bool timedOut = false;
    std::optional<PlayerEventStateServiceModel> state;  // the last state read
};

}  // namespace Palquin::Services::Models::GameEvents
