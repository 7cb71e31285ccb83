#pragma once

// The start-up requests and the one game-data snapshot of the player's state.
//
//   Subscription s = startup.gameDataChanged.Subscribe([](auto old, auto now) { Rebind(now->accountDetails); });
//   runner.Start(startup.GetGameData([](const ServiceResponse<GameDataPtr>& r) { ... }));
//
// `gameData` is null until the first game-data reply with a usable payload and
// is only ever replaced whole. Subscribers of `gameDataChanged` see a new
// snapshot before the response preprocessor and the caller's callback run.
// Main thread only.

#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Startup/GameDataServiceOutput.h"
#include "Services/Models/Startup/StartupServiceOutputs.h"

#include <functional>
#include <memory>

namespace Palquin::Services {

using GameDataPtr = std::shared_ptr<Models::Startup::GameDataServiceOutput>;

class IStartupService {
public:
    virtual ~IStartupService() = default;

    virtual const GameDataPtr& gameData() const = 0;
    // The same object again does nothing; another raises gameDataChanged(old, new).
    virtual void gameData(GameDataPtr value) = 0;
    // (old snapshot, null the first time; new snapshot)
    Platform::Engine::Event<GameDataPtr, GameDataPtr> gameDataChanged;

    // A long history's snapshot is made on the thread that read the reply; `mapped`
    // then runs there on it, before the snapshot reaches the main thread, for a caller
    // that has more to make of the matches off the frame (it must touch nothing of the
    // main thread's). A snapshot made on the main thread gets no `mapped` call.
    using Mapped = std::function<void(const Models::Startup::GameDataServiceOutput&)>;
    virtual Platform::Engine::Routine GetGameData(Infrastructure::ServiceCallback<GameDataPtr> callback,
                                                  Mapped mapped = {}) = 0;
    virtual Platform::Engine::Routine GetServerTime(
        Infrastructure::ServiceCallback<std::optional<Models::Startup::ServerTimeServiceOutput>> callback) = 0;
    // Its reply also sets the server clock.
    virtual Platform::Engine::Routine GetStartupData(
        Infrastructure::ServiceCallback<std::optional<Models::Startup::StartupDataServiceOutput>> callback) = 0;
};

}  // namespace Palquin::Services
