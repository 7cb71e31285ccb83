#pragma once

// Fetches a province's cities for the profile forms and keeps the latest list,
// so a form can map the chosen entry back to its city id.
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
