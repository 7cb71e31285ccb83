#pragma once

// The lobby of the real-time competitions: the tables, and entering and leaving
// the search for opponents at one; the match itself runs over the hubs. Every
// operation checks reachability first (unreachable: an immediate answer,
// nothing sent) and answers its callback exactly once. Keeps no state.
//
//   runner.Run(tables.GetTables([&](const auto& r) { if (r.isSucceeded && r.output) OpenLobby(*r.output); }),
//              false, AsyncTaskPriority::High);
//
// Main thread only.

#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/RealtimeInformativeGame/RealtimeInformativeGameServiceModels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

class IRealtimeInformativeGameService {
public:
    using Routine = Platform::Engine::Routine;
    using Tables = std::vector<Models::RealtimeInformativeGame::GetTablesServiceOutput>;

    virtual ~IRealtimeInformativeGameService() = default;

    // In the server's order, indexed from 1; absent when the reply had no list.
    virtual Routine GetTables(Infrastructure::ServiceCallback<std::optional<Tables>> callback) = 0;
    virtual Routine StartSearching(
        std::int32_t tableId,
        Infrastructure::ServiceCallback<std::optional<Models::RealtimeInformativeGame::StartSearchingServiceOutput>>
            callback) = 0;
    virtual Routine StopSearching(Infrastructure::ServiceCallback<> callback) = 0;
};

}  // namespace Palquin::Services
