#include "Presentation/Debugging/EventBackendDebugTester.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "Domain/Enums/AccountEnums.h"
#include "Platform/Engine/Application.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"

namespace Palquin::Presentation::Debugging {

using Platform::Engine::Debug;
using Platform::Engine::Routine;
using Platform::Engine::Weak;
using Presentation::ServiceRunners::AsyncTaskPriority;
using Services::Infrastructure::ServiceResponse;
namespace Events = Services::Models::GameEvents;

namespace {

constexpr const char* prefix = "[EventDebug] ";

void Line(const std::string& text) { Debug::Log(prefix + text); }
void Warn(const std::string& text) { Debug::LogWarning(prefix + text); }

std::string Show(const std::optional<std::string>& text) { return text ? *text : "null"; }
template <typename T>
std::string Show(const std::optional<T>& value) {
    return value ? fmt::format("{}", *value) : "null";
}

void LogTask(const Events::EventProgressTaskServiceModel& task, const std::string& indent) {
    Line(fmt::format("{}task taskId={} title={} taskType={} currentCount={}/{} isCompleted={} isOptional={} "
                     "recordCategoryId={}",
                     indent, task.taskId, Show(task.title), task.taskType, task.currentCount, task.requiredCount,
                     task.isCompleted, task.isOptional, Show(task.recordCategoryId)));
}

void LogRow(const char* label, const Events::EventLeaderboardRowServiceModel& row) {
    Line(fmt::format("{} rank={} userId={} displayName={} score={}", label, row.rank, row.userId,
                     Show(row.displayName), row.score));
}

}  // namespace

void EventBackendDebugTester::InjectServices(Services::IGameEventsService& gameEventsService,
                                             Services::IRecordGameService& recordGameService,
                                             ServiceRunners::ServiceRunner& serviceRunner) {
    _gameEventsService = &gameEventsService;
    _recordGameService = &recordGameService;
    _serviceRunner = &serviceRunner;
}

template <typename T>
void EventBackendDebugTester::Call(const char* operation, std::function<Routine(One<T>)> make,
                                   std::function<void(const T&)> onSuccess) {
    using Reply = ServiceResponse<std::optional<T>>;
    auto reply = std::make_shared<std::optional<Reply>>();
    Routine routine = make([reply](const Reply& r) { *reply = r; });
    auto task = _serviceRunner->Run(std::move(routine), true, AsyncTaskPriority::High);
    Weak<EventBackendDebugTester> self(this);
    task->onFinish = [reply, self, operation, onSuccess = std::move(onSuccess)] {
        if (!reply->has_value()) return true;
        const Reply& r = **reply;
        if (r.isHandled) return true;
        Line(fmt::format("{} isSucceeded={} resultCode={} errorMessage={}", operation, r.isSucceeded,
                         Domain::Enums::ToString(r.resultCode), Show(r.errorMessage)));
        if (r.isSucceeded && r.output && self) onSuccess(*r.output);
        return true;
    };
}

std::optional<std::int64_t> EventBackendDebugTester::RequireEvent(const char* test) const {
    if (!_storedEventId)
        Warn(fmt::format("{}: no eventId stored — call TestGetActiveBanner first", test));
    return _storedEventId;
}

void EventBackendDebugTester::TestGetActiveBanner() {
    Call<Events::GetActiveBannerServiceOutput>(
        "GetActiveBanner", [this](auto callback) { return _gameEventsService->GetActiveBanner(std::move(callback)); },
        [this](const Events::GetActiveBannerServiceOutput& output) {
            if (!output.event) {
                _storedEventId.reset();
                Line("GetActiveBanner: no active event (event is null)");
                return;
            }
            const auto& event = *output.event;
            _storedEventId = event.eventId;
            Line(fmt::format("eventId={} title={} description={}", event.eventId, Show(event.title),
                             Show(event.description)));
            Line(fmt::format("startDateUtc={} endDateUtc={}", event.startDateUtc.ToIsoString(),
                             event.endDateUtc.ToIsoString()));
            Line(fmt::format("userEnrolled={} prerequisiteCompleted={} requiresProfileCompletion={} "
                             "profileCompleted={} allIntroVideosWatched={} canCompletePrerequisites={}",
                             event.userEnrolled, event.prerequisiteCompleted, event.requiresProfileCompletion,
                             event.profileCompleted, event.allIntroVideosWatched, event.canCompletePrerequisites));
            if (event.introVideos)
                for (const auto& video : *event.introVideos)
                    Line(fmt::format("introVideo id={} title={} isWatched={}", video.id, Show(video.title),
                                     video.isWatched));
        });
}

void EventBackendDebugTester::TestGetPlayerState() {
    auto eventId = RequireEvent("TestGetPlayerState");
    if (!eventId) return;
    Call<Events::GetPlayerStateServiceOutput>(
        "GetPlayerState",
        [this, id = *eventId](auto callback) { return _gameEventsService->GetPlayerState(id, std::move(callback)); },
        [this](const Events::GetPlayerStateServiceOutput& output) {
            Line(fmt::format("found={} message={}", output.found, Show(output.message)));
            if (!output.state) {
                Line("GetPlayerState: no state (state is null)");
                return;
            }
            const auto& state = *output.state;
            Line(fmt::format("eventId={} totalScore={} currentMissionId={} dailyCompletedMissionCount={}/{}",
                             state.eventId, state.totalScore, Show(state.currentMissionId),
                             state.dailyCompletedMissionCount, state.maxDailyCompletedMissions));
            const auto* mission = _gameEventsService->GetCurrentMission(&state);
            if (!mission) {
                Line("current mission: none");
                return;
            }
            Line(fmt::format("current mission missionId={} title={} isCompleted={}", mission->missionId,
                             Show(mission->title), mission->isCompleted));
            if (mission->tasks)
                for (const auto& task : *mission->tasks) LogTask(task, "  ");
        });
}

void EventBackendDebugTester::TestCompleteEventPrerequisites() {
    auto eventId = RequireEvent("TestCompleteEventPrerequisites");
    if (!eventId) return;
    Call<Events::CompleteEventPrerequisitesServiceOutput>(
        "CompleteEventPrerequisites",
        [this, id = *eventId](auto callback) {
            return _gameEventsService->CompleteEventPrerequisites(id, std::move(callback));
        },
        [](const Events::CompleteEventPrerequisitesServiceOutput& output) {
            Line(fmt::format("success={} message={}", output.success, Show(output.message)));
        });
}

void EventBackendDebugTester::TestGetLeaderboard() {
    auto eventId = RequireEvent("TestGetLeaderboard");
    if (!eventId) return;
    Call<Events::GetLeaderboardServiceOutput>(
        "GetLeaderboard",
        [this, id = *eventId](auto callback) {
            return _gameEventsService->GetLeaderboard(id, leaderboardTake, std::move(callback));
        },
        [](const Events::GetLeaderboardServiceOutput& output) {
            Line(fmt::format("rows={}", output.rows ? output.rows->size() : 0));
            if (output.rows)
                for (const auto& row : *output.rows) LogRow("row", row);
            if (output.currentPlayer)
                LogRow("currentPlayer", *output.currentPlayer);
            else
                Line("currentPlayer=null");
        });
}

void EventBackendDebugTester::TestStartCurrentRecordGameTask() {
    auto eventId = RequireEvent("TestStartCurrentRecordGameTask");
    if (!eventId) return;
    Call<Events::GetPlayerStateServiceOutput>(
        "GetPlayerState",
        [this, id = *eventId](auto callback) { return _gameEventsService->GetPlayerState(id, std::move(callback)); },
        [this](const Events::GetPlayerStateServiceOutput& output) {
            if (!output.state) {
                Warn("TestStartCurrentRecordGameTask: no player state — nothing to start");
                return;
            }
            StartRecordGameTask(*output.state);
        });
}

void EventBackendDebugTester::StartRecordGameTask(const Events::PlayerEventStateServiceModel& state) {
    const auto* mission = _gameEventsService->GetCurrentMission(&state);
    if (!mission) {
        Warn("TestStartCurrentRecordGameTask: no current mission — nothing to start");
        return;
    }
    const Events::EventProgressTaskServiceModel* task = nullptr;
    if (mission->tasks)
        for (const auto& candidate : *mission->tasks)
            if (candidate.taskType == static_cast<std::int32_t>(Domain::Enums::EventTaskType::PlayRecordGame) &&
                !candidate.isCompleted) {
                task = &candidate;
                break;
            }
    if (!task) {
        Warn("TestStartCurrentRecordGameTask: no open PlayRecordGame task in the current mission — nothing to start");
        return;
    }
    LogTask(*task, "");
    if (!task->recordCategoryId) {
        Warn("TestStartCurrentRecordGameTask: recordCategoryId is null — a category picker is needed before "
             "starting. Not starting game.");
        return;
    }
    const std::int32_t categoryId = *task->recordCategoryId;
    const std::int64_t taskId = task->taskId;
    const std::int64_t previousCount = task->currentCount;
    Call<Services::Models::RecordGame::NewGameServiceOutput>(
        "NewRecordGame",
        [this, categoryId, taskId](auto callback) {
            return _recordGameService->NewRecordGame(categoryId, taskId, std::move(callback));
        },
        [taskId, previousCount](const Services::Models::RecordGame::NewGameServiceOutput& output) {
            Line(fmt::format("NewRecordGame started: gameId={} taskId={} previousCount={}", output.gameId, taskId,
                             previousCount));
        });
}

}  // namespace Palquin::Presentation::Debugging
