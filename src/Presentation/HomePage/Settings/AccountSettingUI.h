#pragma once

// The settings tab's profile form, asking for the player's full name, date of
// birth as year, month and day, gender, province and city. Each opening fills
// it from the cached account data; picking a province fetches its cities. It
// checks the input in a fixed order (the first failed check is the one
// shown), sends the profile and, on success, keeps the new values in the cached
// account details, tells its opener and confirms.
//
//   submitted_ = form->onSubmited.Subscribe([this] { OnProfileSubmitted(); });   // the opener keeps the subscription
//   settings->OpenAccountSettingUI();                       // opens the form in the settings tab
//
// City options keep their ids beside their titles; nothing is looked up by
// title. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/Settings/SettingsPages.h"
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
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Settings {

// What the form's checks read: the drop-downs' indexes and the name as typed.
struct ProfileFormInput {
    std::optional<std::string> fullName;
    int year = 0, month = 0, day = 0;  // drop-down indexes
    int gender = 0, province = 0, city = 0;
};
// The first failed check, in order; none when the form may be sent. The name
// counts in UTF-16 units; a name of white space only counts as empty.
std::optional<std::string> CheckAccountForm(const ProfileFormInput& input);

class AccountSettingUI : public SettingsDetailPage {
public:
    PALQUIN_PAGE_NAME(AccountSettingUI)
    static constexpr const char* cityPlaceholder = "شهر";

    Platform::Engine::Weak<Platform::UI::InputField> fullName;
    Platform::Engine::Weak<Platform::UI::Dropdown> yearDropdown, monthDropdown, dayDropdown, provinceDropdown,
        genderDropdown, cityDropdown;
    // Raised after each accepted submission, before the confirmation; an opener that waits
    // for the profile subscribes and drops its subscription when it no longer waits.
    Platform::Engine::Event<> onSubmited;
    Platform::Engine::Weak<Platform::UI::Button> submitProfileButton;

    void InjectServices(Services::ILocationsService& locationsService, Services::IAccountService& accountService,
                        Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService);

    void OnOpen(bool initial) override;
    void UpdateUI();
    void SelectProvince(int provinceIndex);
    void SelectCity(int cityIndex);
    void GetCities(int provinceIndex, std::function<void()> onDone);
    void Submit();
    void SetProfile();
    // The cities behind the city options 1 to n, in option order.
    const std::vector<Services::Models::Locations::LocationServiceOutput>& cityOptions() const { return cities_; }

    // The page, hidden, filling `parent` (the settings menu's detail area).
    static AccountSettingUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    void FillCities(std::vector<Services::Models::Locations::LocationServiceOutput> cities);
    ProfileFormInput Read() const;

    std::vector<Services::Models::Locations::LocationServiceOutput> cities_;
    Services::ILocationsService* locationsService_ = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Platform::Engine::Subscription province_, city_, submit_;
    std::vector<Platform::Engine::Subscription> sheetClicks_;
};

}  // namespace Palquin::Presentation::HomePage::Settings
