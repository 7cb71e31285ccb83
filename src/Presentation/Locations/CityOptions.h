#pragma once

// The city drop-down both profile forms share (the group account form and the
// settings' account form). Option 0 is the placeholder; option k stands for the
// k-th entry of the city list the form owns and keeps unsorted beside the
// drop-down, so a choice becomes a city id by its position, never by its title
// (two cities of one name stay apart). An option with no entry behind it gives
// no city (`CityAt` answers null), and the form must refuse the choice.
//
//   GetCities({runner, locations, app}, this, provinceIndex,
//             [this](Cities cities) { cities_ = std::move(cities); FillCities(cityDropdown.Get(), "شهر", cities_); },
//             onDone);
//   if (const auto* city = CityAt(cities_, cityDropdown.Get()->value())) Send(city->id);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Locations/LocationServiceOutput.h"

namespace Palquin::Platform::Engine {
class Object;
}
namespace Palquin::Platform::UI {
class Dropdown;
}
namespace Palquin::Services {
class ILocationsService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::Locations {

using Cities = std::vector<Services::Models::Locations::LocationServiceOutput>;

// Gives `dropdown` the options `placeholder`, then each city's title (blank for a city
// without one), and chooses option 0. A null drop-down is left alone.
void FillCities(Platform::UI::Dropdown* dropdown, const std::string& placeholder, const Cities& cities);

// The city behind option `index` (1 to n); null for the placeholder and for an index outside the list.
const Services::Models::Locations::LocationServiceOutput* CityAt(const Cities& cities, int index);
// The option of the first city with this id; 0 (the placeholder) when none has it or there is no id.
int CityOptionOf(const Cities& cities, std::optional<std::int32_t> cityId);

// What fetching the cities needs; a null service runner or locations service fetches nothing.
struct CityFetch {
    ServiceRunners::ServiceRunner* serviceRunner = nullptr;
    Services::ILocationsService* locationsService = nullptr;
    Applications::IApplicationService* applicationService = nullptr;
};

// The cities of the province at option `provinceIndex` of a province drop-down, handed to
// `fill` while `owner` still exists, then `onDone` (when given). The placeholder (or an
// index outside the table) hands an empty list at once, without a request and without
// `onDone`. Otherwise the locations service is asked at High priority without the progress
// box; a response handled centrally ends there; a failure prompts retry-or-cancel, whose
// retry asks again after a connectivity failure and restarts the app after any other.
// Nothing is handed over on failure.
void GetCities(const CityFetch& services, Platform::Engine::Object* owner, int provinceIndex,
               std::function<void(Cities)> fill, std::function<void()> onDone);

}  // namespace Palquin::Presentation::Locations
