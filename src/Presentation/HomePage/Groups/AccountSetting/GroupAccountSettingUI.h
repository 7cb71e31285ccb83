#pragma once

// The form a player fills before he looks for a group: full name, gender,
// province and city. Its values start from the cached account data; choosing
// a province fetches that province's cities; it checks the input in a fixed
// order (the first failed check is the one shown), sends the profile and, on success, keeps the new
// values in the cached account details and confirms.
//
//   form->Open(descriptionPage);      // filled from the account data
//   done_ = form->onSubmited.Subscribe([&] { browse->Open(form); });
//
// City options keep their ids beside their titles; nothing is looked up by
// title. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/Province.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Services/Models/Locations/LocationServiceOutput.h"

namespace Palquin::Platform::UI {
class Button;
class Dropdown;
class InputField;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class ILocationsService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Groups::AccountSetting {

// The first failed check of the form, in order; none when the form may be sent.
// The name is neither trimmed nor cleaned, and is counted in UTF-16 units.
std::optional<std::string> CheckProfileForm(int genderIndex, int provinceIndex, int cityIndex,
                                            const std::optional<std::string>& fullName);

class GroupAccountSettingUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GroupAccountSettingUI)
    static constexpr const char* cityPlaceholder = "شهر";

    Platform::Engine::Weak<Platform::UI::InputField> fullName;
    Platform::Engine::Weak<Platform::UI::Dropdown> genderDropdown, provinceDropdown, cityDropdown;
    Platform::Engine::Weak<Platform::UI::Button> submitProfileButton;
    Platform::Engine::Event<> onSubmited;

    void InjectServices(Services::IAccountService& accountService, Services::ILocationsService& locationsService,
                        Services::IStartupService& startupService, ServiceRunners::ServiceRunner& serviceRunner,
                        Applications::IApplicationService& applicationService);

    void OnOpen(bool initial) override;
    void UpdateUI();
    void GetCities(int provinceIndex, std::function<void()> onDone);
    void Submit();
    // Sends the checked form. A chosen city option with no city behind it (the options out
    // of step with the cities held) sends nothing: the options are made again from the
    // cities and the city is asked for, as an unchosen one is.
    void SetProfile();
    // The cities behind the city options 1 to n, in option order.
    const std::vector<Services::Models::Locations::LocationServiceOutput>& cityOptions() const { return cities_; }

    static GroupAccountSettingUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    void FillCities(std::vector<Services::Models::Locations::LocationServiceOutput> cities);

    std::vector<Services::Models::Locations::LocationServiceOutput> cities_;
    Services::IAccountService* _accountService = nullptr;
    Services::ILocationsService* locationsService_ = nullptr;
    Services::IStartupService* _startupService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::Engine::Subscription province_, submit_;
    std::vector<Platform::Engine::Subscription> sheetClicks_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::AccountSetting
