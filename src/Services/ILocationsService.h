#pragma once

// The cities of a province for the profile forms, and the last list received,
// which the forms use to find the id of the city the user picked.
//
//   runner.Start(locations.GetCities(Province::Tehran, [](const auto& r) { Fill(r.output); }));
//   std::int32_t id = (*locations.lastCities())[picked].id;
//
// Main thread only.

#include "Domain/Enums/Province.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Locations/LocationServiceOutput.h"

#include <optional>
#include <vector>

namespace Palquin::Services {

class ILocationsService {
public:
    using Cities = std::vector<Models::Locations::LocationServiceOutput>;
    virtual ~ILocationsService() = default;

    // A reply without a list answers an empty output and leaves `lastCities` as it was.
    virtual Platform::Engine::Routine GetCities(Domain::Enums::Province province,
                                                Infrastructure::ServiceCallback<Cities> callback) = 0;
    // None until a list has arrived.
    virtual const std::optional<Cities>& lastCities() const = 0;
    virtual void lastCities(std::optional<Cities> value) = 0;
};

}  // namespace Palquin::Services
