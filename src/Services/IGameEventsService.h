#pragma once

// Timed events with missions: eight server operations (the banner, intro videos,
// prerequisites, the read-instructions task, the player's state and three
// leaderboards), three queries over a state the caller holds, and a poll that
// reads the state again until one task's progress moves. Every remote operation
// checks reachability first (unreachable: an immediate answer, nothing sent),
// answers its callback exactly once, and maps a payload whenever one came,
// whatever the flags. Keeps no state; calls are independent.
//
//   page->StartCoroutine(events.PollPlayerStateUntilTaskUpdated(eventId, taskId, task.currentCount,
//       [this](const auto& r) { if (r.output) Refresh(r.output->state); }, 3, 30, Weak<Object>(page)));
//
// The poll ends by its own loop, when its owner (given as a weak handle) is
// gone, or when the task running it is stopped or destroyed; the last two end
// it without calling back. Main thread only.

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/GameEvents/GameEventsServiceModels.h"

#include <cstdint>
#include <optional>

namespace Palquin::Services {

class IGameEventsService {
public:
    using Routine = Platform::Engine::Routine;
    template <typename T>
    using One = Infrastructure::ServiceCallback<std::optional<T>>;
    using Owner = std::optional<Platform::Engine::Weak<Platform::Engine::Object>>;

    virtual ~IGameEventsService() = default;

    virtual Routine GetActiveBanner(One<Models::GameEvents::GetActiveBannerServiceOutput> callback) = 0;
    virtual Routine MarkIntroVideoWatched(std::int64_t eventId, std::int64_t introVideoId,
                                          One<Models::GameEvents::MarkIntroVideoWatchedServiceOutput> callback) = 0;
    virtual Routine CompleteEventPrerequisites(
        std::int64_t eventId, One<Models::GameEvents::CompleteEventPrerequisitesServiceOutput> callback) = 0;
    virtual Routine CompleteInstructionsTask(
        std::int64_t missionTaskId, One<Models::GameEvents::CompleteInstructionsTaskServiceOutput> callback) = 0;
    virtual Routine GetPlayerState(std::int64_t eventId,
                                   One<Models::GameEvents::GetPlayerStateServiceOutput> callback) = 0;
    virtual Routine GetLeaderboard(std::int64_t eventId, std::int32_t take,
                                   One<Models::GameEvents::GetLeaderboardServiceOutput> callback) = 0;
    virtual Routine GetMissionCategoryLeaderboard(std::int64_t missionCategoryId, std::int32_t take,
                                                  One<Models::GameEvents::GetLeaderboardServiceOutput> callback) = 0;
    virtual Routine GetMissionLeaderboard(std::int64_t missionId, std::int32_t take,
                                          One<Models::GameEvents::GetLeaderboardServiceOutput> callback) = 0;

    // The first mission flagged current, in the server's array order; none without one.
    virtual const Models::GameEvents::EventProgressMissionServiceModel* GetCurrentMission(
        const Models::GameEvents::PlayerEventStateServiceModel* state) const = 0;
    // The first task with that id, in the server's array order; none without one.
    virtual const Models::GameEvents::EventProgressTaskServiceModel* FindTask(
        const Models::GameEvents::PlayerEventStateServiceModel* state, std::int64_t taskId) const = 0;
    // The day's completed missions reached the event's cap (2 when it sets none).
    virtual bool IsDailyCapReached(const Models::GameEvents::PlayerEventStateServiceModel* state) const = 0;

    // Reads the player's state now and after every `pollIntervalSeconds` of
    // waiting, up to `maxWaitSeconds`, until the task is completed or its count
    // rose above `previousCurrentCount`. Answers a local success whose
    // `timedOut` tells whether it never moved, with the last state read. Failed
    // reads are not reported. An interval of 0 or less reads once.
    virtual Routine PollPlayerStateUntilTaskUpdated(std::int64_t eventId, std::int64_t taskId,
                                                    std::int64_t previousCurrentCount,
                                                    One<Models::GameEvents::PollResultServiceOutput> onComplete,
                                                    std::int32_t pollIntervalSeconds, std::int32_t maxWaitSeconds,
                                                    Owner owner = std::nullopt) = 0;
};

}  // namespace Palquin::Services
