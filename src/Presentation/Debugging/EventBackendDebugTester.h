#pragma once

// A developer's probe of the timed-event operations and the record-game start:
// placed in a scene, its five operations call the server through the service
// runner (silent, High) and write what came back to the log, one
// "[EventDebug] " line per flag set and per field. Nothing in the app calls it.
//
//   auto* tester = GameObject::Create("EventDebug")->AddComponent<EventBackendDebugTester>();
//   container.Inject(*tester);
//   tester->TestGetActiveBanner();      // remembers the event it saw
//   tester->TestGetLeaderboard();       // then any of the others
//
// The four operations after the banner need the event the banner named; without
// one they log a warning and send nothing. A handled response (the central
// preprocessing reacted already) is not logged. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Routine.h"
#include "Services/IGameEventsService.h"
#include "Services/IRecordGameService.h"

namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}

namespace Palquin::Presentation::Debugging {

class EventBackendDebugTester : public Platform::Engine::Component {
public:
    void InjectServices(Services::IGameEventsService& gameEventsService,
                        Services::IRecordGameService& recordGameService,
                        ServiceRunners::ServiceRunner& serviceRunner);

    void TestGetActiveBanner();
    void TestGetPlayerState();
    void TestCompleteEventPrerequisites();
    void TestGetLeaderboard();
    void TestStartCurrentRecordGameTask();

    // The event of the last active banner seen; none before one, or after a
    // banner call that found no event.
    std::optional<std::int64_t> storedEventId() const { return _storedEventId; }

    static constexpr std::int32_t leaderboardTake = 50;

private:
    template <typename T>
    using One = Services::IGameEventsService::One<T>;

    // Runs the operation `make` builds, logs its flags under `operation` and hands a
    // payload that came with a success to `onSuccess`.
    template <typename T>
    void Call(const char* operation, std::function<Platform::Engine::Routine(One<T>)> make,
              std::function<void(const T&)> onSuccess);
    // The stored event, or a warning naming `test` when there is none.
    std::optional<std::int64_t> RequireEvent(const char* test) const;
    void StartRecordGameTask(const Services::Models::GameEvents::PlayerEventStateServiceModel& state);

    Services::IGameEventsService* _gameEventsService = nullptr;
    Services::IRecordGameService* _recordGameService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    std::optional<std::int64_t> _storedEventId;
};

}  // namespace Palquin::Presentation::Debugging
