#pragma once

// The table of player levels: the experience each level holds. Kept on the
// device and fetched again only when the game data announces a newer table.
//
//   runner.Start(levels.GetAll([](const ServiceResponse<std::vector<LevelDescriptor>>& r) { ... }));
//   float bar = float(xp) / levels.GetExperienceCapacity(level);   // 0: level unknown
//
// Main thread only.

#include "Domain/Levels/LevelDescriptor.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Services {

using LevelTable = std::vector<Domain::Levels::LevelDescriptor>;

class ILevelService {
public:
    virtual ~ILevelService() = default;

    // None until a table was found or fetched; in the server's order.
    virtual const std::optional<LevelTable>& levels() const = 0;
    // Deletes the stored table; the one in memory stays.
    virtual void ClearCache() = 0;
    // Only asks the server; changes nothing here.
    virtual Platform::Engine::Routine Fetch(Infrastructure::ServiceCallback<LevelTable> callback) = 0;
    // The stored table while it is as new as the game data's date, else the server's.
    virtual Platform::Engine::Routine GetAll(Infrastructure::ServiceCallback<LevelTable> callback) = 0;
    // 0 for a level the table lacks (or before any table was loaded).
    virtual std::int32_t GetExperienceCapacity(std::int32_t level) = 0;
    // Writes the table in memory over the stored one, when one is stored.
    virtual void UpdateCache() = 0;
};

}  // namespace Palquin::Services
