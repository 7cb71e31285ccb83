#include "Services/GameEventsService.h"

#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServiceLog.h"

#include <fmt/format.h>

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::GameEvents;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::GameEvents;

namespace {

template <typename Out, typename In, typename Map>
List<Out> MapList(const WebApi::Models::List<In>& items, Map map) {
    if (!items) return std::nullopt;
    std::vector<Out> out;
    out.reserve(items->size());
    for (const auto& item : *items) out.push_back(map(item));
    return out;
}

EventIntroVideoServiceModel MapIntroVideo(const Api::EventIntroVideoApiModel& v) {
    return {v.id, v.videoUrl, v.title, v.order, v.isWatched};
}

EventProgressTaskServiceModel MapTask(const Api::EventProgressTaskApiModel& t) {
    return {t.taskId,        t.title,         t.taskType,          t.requiredCount,
            t.currentCount,  t.isCompleted,   t.isOptional,        t.scorePerStep,
            t.recordCategoryId, t.recordMinCorrectAnswerCount, t.instructionsText, t.videoAdIds};
}

EventProgressMissionServiceModel MapMission(const Api::EventProgressMissionApiModel& m) {
    return {m.missionId, m.title, m.order, m.isCompleted, m.isCurrent,
            MapList<EventProgressTaskServiceModel>(m.tasks, MapTask)};
}

EventProgressCategoryServiceModel MapCategory(const Api::EventProgressCategoryApiModel& c) {
    return {c.categoryId, c.title, c.order, MapList<EventProgressMissionServiceModel>(c.missions, MapMission)};
}

PlayerEventStateServiceModel MapState(const Api::PlayerEventStateApiModel& s) {
    return {s.eventId,
            s.title,
            s.totalScore,
            s.currentMissionId,
            s.dailyCompletedMissionCount,
            s.maxDailyCompletedMissions,
            s.prerequisiteCompleted,
            s.requiresProfileCompletion,
            s.profileCompleted,
            s.allIntroVideosWatched,
            s.canCompletePrerequisites,
            MapList<EventIntroVideoServiceModel>(s.introVideos, MapIntroVideo),
            MapList<EventProgressCategoryServiceModel>(s.categories, MapCategory)};
}

EventLeaderboardRowServiceModel MapRow(const Api::EventLeaderboardRowApiModel& r) {
    return {r.rank, r.userId, r.displayName, r.avatar, r.score};
}

GetLeaderboardServiceOutput MapLeaderboard(const Api::GetLeaderboardApiOutput& m) {
    GetLeaderboardServiceOutput out{MapList<EventLeaderboardRowServiceModel>(m.rows, MapRow), std::nullopt};
    if (m.currentPlayer) out.currentPlayer = MapRow(*m.currentPlayer);
    return out;
}

// The daily cap when the event sets none.
constexpr std::int32_t DefaultDailyCap = 2;

}  // namespace

Routine GameEventsService::GetActiveBanner(One<GetActiveBannerServiceOutput> callback) {
    return RemoteCall<std::optional<GetActiveBannerServiceOutput>, Api::GetActiveBannerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::GetActiveBannerApiOutput> done) {
            return gameEventsApi_.GetActiveBanner(std::move(done));
        },
        [](const Api::GetActiveBannerApiOutput& m) {
            GetActiveBannerServiceOutput out{m.hasActiveEvent, m.message, std::nullopt};
            if (const auto& e = m.event)
                out.event = ActiveEventBannerServiceModel{
                    e->eventId,          e->title,
                    e->description,      e->coverImageUrl,
                    MapList<EventIntroVideoServiceModel>(e->introVideos, MapIntroVideo),
                    e->startDateUtc,     e->endDateUtc,
                    e->userEnrolled,     e->prerequisiteCompleted,
                    e->requiresProfileCompletion, e->profileCompleted,
                    e->allIntroVideosWatched,     e->canCompletePrerequisites};
            return std::optional(std::move(out));
        },
        std::move(callback));
}

Routine GameEventsService::MarkIntroVideoWatched(std::int64_t eventId, std::int64_t introVideoId,
                                                 One<MarkIntroVideoWatchedServiceOutput> callback) {
    using Output = std::optional<MarkIntroVideoWatchedServiceOutput>;
    return RemoteCall<Output, Api::MarkIntroVideoWatchedApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, eventId, introVideoId](ApiCallback<Api::MarkIntroVideoWatchedApiOutput> done) {
            return gameEventsApi_.MarkIntroVideoWatched({eventId, introVideoId}, std::move(done));
        },
        [](const Api::MarkIntroVideoWatchedApiOutput& m) {
            // The counts come nested in `result` or at the top level; counts mean it was recorded.
            MarkIntroVideoWatchedServiceOutput out{m.success, m.message, m.watchedCount, m.totalIntroVideos,
                                                   m.allIntroVideosWatched};
            if (m.result) {
                out.watchedCount = m.result->watchedCount;
                out.totalIntroVideos = m.result->totalIntroVideos;
                out.allIntroVideosWatched = m.result->allIntroVideosWatched;
            }
            if (!out.success && (m.result || out.watchedCount > 0)) out.success = true;
            return Output(std::move(out));
        },
        // A succeeded reply without a body is a recorded watch.
        [](const HttpResponse<Api::MarkIntroVideoWatchedApiOutput>& reply, Output& output) {
            if (reply.payload || !reply.isSucceeded) return;
            output = MarkIntroVideoWatchedServiceOutput{};
            output->success = true;
        },
        std::move(callback));
}

Routine GameEventsService::CompleteEventPrerequisites(std::int64_t eventId,
                                                      One<CompleteEventPrerequisitesServiceOutput> callback) {
    return RemoteCall<std::optional<CompleteEventPrerequisitesServiceOutput>, Api::CompleteEventPrerequisitesApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, eventId](ApiCallback<Api::CompleteEventPrerequisitesApiOutput> done) {
            return gameEventsApi_.CompleteEventPrerequisites({eventId}, std::move(done));
        },
        [](const Api::CompleteEventPrerequisitesApiOutput& m) {
            return std::optional(CompleteEventPrerequisitesServiceOutput{m.success, m.message});
        },
        std::move(callback));
}

Routine GameEventsService::CompleteInstructionsTask(std::int64_t missionTaskId,
                                                    One<CompleteInstructionsTaskServiceOutput> callback) {
    return RemoteCall<std::optional<CompleteInstructionsTaskServiceOutput>, Api::CompleteInstructionsTaskApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, missionTaskId](ApiCallback<Api::CompleteInstructionsTaskApiOutput> done) {
            return gameEventsApi_.CompleteInstructionsTask({missionTaskId}, std::move(done));
        },
        [](const Api::CompleteInstructionsTaskApiOutput& m) {
            return std::optional(CompleteInstructionsTaskServiceOutput{m.success, m.message});
        },
        std::move(callback));
}

Routine GameEventsService::GetPlayerState(std::int64_t eventId, One<GetPlayerStateServiceOutput> callback) {
    return RemoteCall<std::optional<GetPlayerStateServiceOutput>, Api::GetPlayerStateApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, eventId](ApiCallback<Api::GetPlayerStateApiOutput> done) {
            return gameEventsApi_.GetPlayerState({eventId}, std::move(done));
        },
        [](const Api::GetPlayerStateApiOutput& m) {
            GetPlayerStateServiceOutput out{m.found, m.message, std::nullopt};
            if (m.state) out.state = MapState(*m.state);
            return std::optional(std::move(out));
        },
        std::move(callback));
}

template <typename Input, typename StartApi>
Routine GameEventsService::Leaderboard(Input input, StartApi startApi, One<GetLeaderboardServiceOutput> callback) {
    return RemoteCall<std::optional<GetLeaderboardServiceOutput>, Api::GetLeaderboardApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, input, startApi](ApiCallback<Api::GetLeaderboardApiOutput> done) {
            return (gameEventsApi_.*startApi)(input, std::move(done));
        },
        [](const Api::GetLeaderboardApiOutput& m) { return std::optional(MapLeaderboard(m)); }, std::move(callback));
}

Routine GameEventsService::GetLeaderboard(std::int64_t eventId, std::int32_t take,
                                          One<GetLeaderboardServiceOutput> callback) {
    return Leaderboard(Api::GetLeaderboardApiInput{eventId, take}, &WebApi::IGameEventsApi::GetLeaderboard,
                       std::move(callback));
}

Routine GameEventsService::GetMissionCategoryLeaderboard(std::int64_t missionCategoryId, std::int32_t take,
                                                         One<GetLeaderboardServiceOutput> callback) {
    return Leaderboard(Api::GetMissionCategoryLeaderboardApiInput{missionCategoryId, take},
                       &WebApi::IGameEventsApi::GetMissionCategoryLeaderboard, std::move(callback));
}

Routine GameEventsService::GetMissionLeaderboard(std::int64_t missionId, std::int32_t take,
                                                 One<GetLeaderboardServiceOutput> callback) {
    return Leaderboard(Api::GetMissionLeaderboardApiInput{missionId, take},
                       &WebApi::IGameEventsApi::GetMissionLeaderboard, std::move(callback));
}

const EventProgressMissionServiceModel* GameEventsService::GetCurrentMission(
    const PlayerEventStateServiceModel* state) const {
    // The server's array order decides, not `order` and not `currentMissionId`.
    if (!state || !state->categories) return nullptr;
    for (const auto& category : *state->categories) {
        if (!category.missions) continue;
        for (const auto& mission : *category.missions)
            if (mission.isCurrent) return &mission;
    }
    return nullptr;
}

const EventProgressTaskServiceModel* GameEventsService::FindTask(const PlayerEventStateServiceModel* state,
                                                                 std::int64_t taskId) const {
    if (!state || !state->categories) return nullptr;
    for (const auto& category : *state->categories) {
        if (!category.missions) continue;
        for (const auto& mission : *category.missions) {
            if (!mission.tasks) continue;
            for (const auto& task : *mission.tasks)
                if (task.taskId == taskId) return &task;
        }
    }
    return nullptr;
}

bool GameEventsService::IsDailyCapReached(const PlayerEventStateServiceModel* state) const {
    if (!state) return false;
    const std::int32_t cap = state->maxDailyCompletedMissions > 0 ? state->maxDailyCompletedMissions : DefaultDailyCap;
    return state->dailyCompletedMissionCount >= cap;
}

Routine GameEventsService::PollPlayerStateUntilTaskUpdated(std::int64_t eventId, std::int64_t taskId,
                                                           std::int64_t previousCurrentCount,
                                                           One<PollResultServiceOutput> onComplete,
                                                           std::int32_t pollIntervalSeconds,
                                                           std::int32_t maxWaitSeconds, Owner owner) {
    const auto ownerGone = [&owner] { return owner && owner->IsGone(); };
    if (_internetReachabilityChecker.IsNotReachable()) {
        ServiceResponse<std::optional<PollResultServiceOutput>> unreachable;
        unreachable.MarkAsUnreachableInternet();
        if (onComplete) onComplete(unreachable);
        co_return;
    }
    std::optional<PlayerEventStateServiceModel> latest;
    std::int32_t elapsed = 0;
    bool updated = false;
    while (elapsed <= maxWaitSeconds) {
        if (ownerGone()) co_return;
        // Read directly: a failed read is only "not yet", with no central reaction and no log line.
        std::optional<HttpResponse<Api::GetPlayerStateApiOutput>> reply;
        co_await gameEventsApi_.GetPlayerState(
            {eventId}, ApiCallback<Api::GetPlayerStateApiOutput>([&reply](auto r) { reply = std::move(r); }));
        if (ownerGone()) co_return;
        if (reply && reply->isSucceeded && reply->payload && reply->payload->found && reply->payload->state) {
            latest = MapState(*reply->payload->state);
            const auto* task = FindTask(&*latest, taskId);
            if (task && (task->isCompleted || task->currentCount > previousCurrentCount)) {
                updated = true;
                break;
            }
        }
        // Without a positive interval the wait could never end: one read is all.
        if (elapsed >= maxWaitSeconds || pollIntervalSeconds <= 0) break;
        co_await Platform::Engine::WaitForSeconds(pollIntervalSeconds);
        elapsed += pollIntervalSeconds;
    }
    if (ownerGone()) co_return;
    if (!updated)
        ServiceLog::Warning(fmt::format("[EventVideoTask] Poll timed out after {0}s: taskId={1}, baseline={2}",
                                        maxWaitSeconds, taskId, previousCurrentCount));
    if (onComplete)
        onComplete(ServiceResponse<std::optional<PollResultServiceOutput>>::CreateSucceededResponse(
            PollResultServiceOutput{!updated, std::move(latest)}));
}

}  // namespace Palquin::Services
