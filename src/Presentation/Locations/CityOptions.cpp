/*
 * Keeps a form's city list and its drop-down in step by position, with every option one above its
 * list index because the placeholder takes option 0. A province choice leads to a silent request
 * whose answer reaches the form through its own callback, and a failure leads to a prompt that can
 * start the same fetch again.
 */
#include "Presentation/Locations/CityOptions.h"

#include "Platform/Engine/Object.h"
#include "Platform/UI/Dropdown.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Utilities/ProfileFormRules.h"
#include "Services/ILocationsService.h"

namespace Palquin::Presentation::Locations {

using Services::Infrastructure::ServiceResponse;
using Services::Models::Locations::LocationServiceOutput;

void FillCities(Platform::UI::Dropdown* dropdown, const std::string& placeholder, const Cities& cities) {
    if (!dropdown) return;
    std::vector<std::string> texts{placeholder};
    // A city without a title still takes an option; skipping it would shift each later choice to
    // the wrong city.
    for (const auto& c : cities) texts.push_back(c.title.value_or(""));
    dropdown->ClearOptions();
    dropdown->AddOptions(texts);
    dropdown->SetValueWithoutNotify(0);
}

const LocationServiceOutput* CityAt(const Cities& cities, int index) {
    // The lower bound is tested first, so a negative index never reaches the unsigned cast. With 3
    // cities, index 3 gives `cities[2]` and index 4 gives null. The pointer is into the caller's
    // list and lasts only until that list changes.
    if (index < 1 || static_cast<std::size_t>(index) > cities.size()) return nullptr;
    return &cities[static_cast<std::size_t>(index - 1)];
}

int CityOptionOf(const Cities& cities, std::optional<std::int32_t> cityId) {
    if (!cityId) return 0;
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i].id == *cityId) return static_cast<int>(i) + 1;
    return 0;
}

void GetCities(const CityFetch& services, Platform::Engine::Object* owner, int provinceIndex,
               std::function<void(Cities)> fill, std::function<void()> onDone) {
    const auto province = Utilities::GetProvinceByIndex(provinceIndex);
    // Comes before the service check, so the placeholder empties the list even without services.
    if (!province) {
        if (fill) fill({});
        return;
    }
    if (!services.serviceRunner || !services.locationsService) return;
    ServiceRunners::RunScreenCall<Cities>(
        *services.serviceRunner, owner, /*silentMode=*/true,
        [locations = services.locationsService, p = *province](auto cb) { return locations->GetCities(p, std::move(cb)); },
        [services, alive = Platform::Engine::Weak<Platform::Engine::Object>(owner), provinceIndex, fill,
         onDone](const ServiceResponse<Cities>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (fill) fill(r.output);
                if (onDone) onDone();
                return;
            }
            ServiceRunners::RetryOrRestart(*services.serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrCancel),
                                           r.isInternetNotReachable, services.applicationService,
                                           [services, alive, provinceIndex, fill, onDone] {
                                               // The owner may have gone while the prompt was open,
                                               // so it is looked up again before asking anew.
                                               if (auto* owner = alive.Get())
                                                   GetCities(services, owner, provinceIndex, fill, onDone);
                                           });
        });
}

}  // namespace Palquin::Presentation::Locations
