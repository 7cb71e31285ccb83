/*
 * Runs the profile form from filling it to saving it. Opening the page copies the cached account
 * into the fields, then loads the cities of the account's province and selects the account's city
 * once they are there. Submit checks the fields and passes on to SetProfile, which sends them and,
 * on success, writes them to the cached details before listeners are told. Each drop-down keeps
 * option 0 for its placeholder, so indices are shifted by one against the values behind them. The
 * city options and cities_ have to change together, because a picked option is resolved by its
 * position in that list.
 */
#include "Presentation/HomePage/Groups/AccountSetting/GroupAccountSettingUI.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Locations/CityOptions.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Utilities/ProfileFormRules.h"
#include "Presentation/Widgets/OptionSheet.h"
#include "Services/IAccountService.h"
#include "Services/ILocationsService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Groups::AccountSetting {

using Core::Dialogs::MessageType;
using Domain::Enums::Province;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Locations::LocationServiceOutput;

namespace {

// Shared by the form check and by SetProfile, so a choice that resolves to no city reads the same
// as no choice.
constexpr const char* cityNotChosen = "لطفا شهر خود را وارد کنید";

void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

}  // namespace

// An index of 0 means the placeholder is still showing. With gender 1, province 0 and city 0, only
// the province message comes back. A missing name gets the same message as an empty one, and a
// name of exactly 3 units passes.
std::optional<std::string> CheckProfileForm(int gender, int province, int city, const std::optional<std::string>& name) {
    if (gender == 0) return "لطفا جنسیت خود را انتخاب کنید";
    if (province == 0) return "لطفا استان خود را انتخاب کنید";
    if (city == 0) return cityNotChosen;
    if (!name || name->empty()) return "نام خود را وارد کنید";
    if (Core::Utils::StringUtils::Utf16Length(*name) < 3) return "نام شما باید حداقل شامل 3 حرف باشد";
    return std::nullopt;
}

// The services are held as plain pointers, so they must outlive the page.
void GroupAccountSettingUI::InjectServices(Services::IAccountService& accountService,
                                           Services::ILocationsService& locationsService,
                                           Services::IStartupService& startupService,
                                           ServiceRunners::ServiceRunner& serviceRunner,
                                           Applications::IApplicationService& applicationService) {
    _accountService = &accountService;
    locationsService_ = &locationsService;
    _startupService = &startupService;
    _serviceRunner = &serviceRunner;
    _applicationService = &applicationService;
}

// A province picked by the player loads its cities with no follow-up, so no city is selected for
// him. The submit button is emptied of listeners first, which leaves Submit as the one added here.
void GroupAccountSettingUI::Start() {
    if (auto* d = provinceDropdown.Get())
        province_ = d->onValueChanged.Subscribe([this](int index) { GetCities(index, nullptr); });
    if (auto* b = submitProfileButton.Get()) {
        b->onClick.RemoveAllListeners();
        submit_ = b->onClick.AddListener([this] { Submit(); });
    }
}

// An open that is not the initial one closes the page straight away instead of showing the form.
void GroupAccountSettingUI::OnOpen(bool initial) {
    if (!initial) return Close();
    gameObject()->SetActive(true);
    UpdateUI();
}

void GroupAccountSettingUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

// Without account data or a province, every field stays as it is, name and gender included. A
// known gender is moved up by one to step over the placeholder, so enum value 0 selects option 1.
void GroupAccountSettingUI::UpdateUI() {
    auto* account = _accountService ? _accountService->data() : nullptr;
    if (!account || !account->province) return;
    if (auto* d = genderDropdown.Get())
        d->SetValueWithoutNotify(account->gender ? static_cast<int>(*account->gender) + 1 : 0);
    const int index = Utilities::GetIndexOfProvince(account->province);
    // Set without notifying, because the listener from Start would begin a second city load beside
    // the one below.
    if (auto* d = provinceDropdown.Get()) d->SetValueWithoutNotify(index);
    // Copied out because the callback runs after the load, when the account data may have changed.
    const auto cityId = account->cityId;
    Weak<GroupAccountSettingUI> self(this);
    GetCities(index, [self, cityId] {
        auto* form = self.Get();
        if (!form) return;
        // An option of 0 means the account's city is not in the list, and the drop-down is then
        // left alone.
        if (const int option = Locations::CityOptionOf(form->cities_, cityId))
            if (auto* d = form->cityDropdown.Get()) d->SetValueWithoutNotify(option);
    });
    if (auto* f = fullName.Get()) f->SetTextWithoutNotify(account->fullName.value_or(""));
}

// Taken by value, so SetProfile can pass cities_ itself: the copy is moved back in and the options
// are rebuilt from it.
void GroupAccountSettingUI::FillCities(std::vector<LocationServiceOutput> cities) {
    cities_ = std::move(cities);
    Locations::FillCities(cityDropdown.Get(), cityPlaceholder, cities_);
}

// UpdateUI's callback reads cities_, so onDone has to run after FillCities. It may be empty, as it
// is when the player changes the province.
void GroupAccountSettingUI::GetCities(int provinceIndex, std::function<void()> onDone) {
    Locations::GetCities({_serviceRunner, locationsService_, _applicationService}, this, provinceIndex,
                         [this](Locations::Cities cities) { FillCities(std::move(cities)); }, std::move(onDone));
}

void GroupAccountSettingUI::Submit() {
    Click();
    auto* gender = genderDropdown.Get();
    auto* province = provinceDropdown.Get();
    auto* city = cityDropdown.Get();
    auto* name = fullName.Get();
    // A missing widget counts as an unchosen option or an absent name, so the check refuses the
    // form.
    const auto problem = CheckProfileForm(gender ? gender->value() : 0, province ? province->value() : 0,
                                          city ? city->value() : 0,
                                          name ? std::optional<std::string>(name->text()) : std::nullopt);
    if (problem) {
        if (_serviceRunner) _serviceRunner->Prompt(*problem, RetryMode::NoRetry, MessageType::Warning);
        return;
    }
    SetProfile();
}

// A retry enters here directly and reads the widgets afresh, so it sends what the form holds at
// that moment.
void GroupAccountSettingUI::SetProfile() {
    auto* gender = genderDropdown.Get();
    auto* province = provinceDropdown.Get();
    auto* city = cityDropdown.Get();
    auto* name = fullName.Get();
    if (!gender || !province || !city || !name || province->value() == 0 || name->text().empty()) return;
    if (!_serviceRunner || !_accountService) return;
    const std::string typed = name->text();
    // Undoes the shift made in UpdateUI: option 2 becomes enum value 1.
    const auto chosenGender = static_cast<Domain::Enums::Gender>(gender->value() - 1);
    const auto chosenProvince = Utilities::GetProvinceByIndex(province->value());
    const auto* picked = Locations::CityAt(cities_, city->value());
    if (!picked) {
        // The options and the cities behind them are out of step: the choice names no
        // city. Show the options of the cities held again and ask for the city.
        FillCities(cities_);
        _serviceRunner->Prompt(cityNotChosen, RetryMode::NoRetry, MessageType::Warning);
        return;
    }
    // The response handler needs its own copy, since loading another province can replace cities_
    // while the request runs.
    const LocationServiceOutput chosenCity = *picked;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [account = _accountService, typed, chosenGender, id = chosenCity.id](auto cb) {
            // The province is not sent, only the city's id; the chosen province is used for the
            // cached details alone.
            return account->SetProfile(typed, chosenGender, std::nullopt, id, std::move(cb));
        },
        [self = Weak<GroupAccountSettingUI>(this), typed, chosenGender, chosenProvince, chosenCity](
            const ServiceResponse<void>& r) {
            auto* form = self.Get();
            // A response already handled elsewhere ends here, with neither the cache update nor a
            // retry prompt.
            if (!form || r.isHandled) return;
            if (r.isSucceeded) {
                // If there are no cached details the update is skipped, yet the steps after it
                // still run. A birthdate cached earlier is dropped.
                if (const auto& data = form->_startupService ? form->_startupService->gameData() : nullptr)
                    if (auto& details = data->accountDetails) {
                        details->fullName = typed;
                        details->gender = chosenGender;
                        details->province = chosenProvince;
                        details->birthdate = std::nullopt;
                        details->cityTitle = chosenCity.title;
                        details->cityId = chosenCity.id;
                    }
                form->UpdateUI();
                // Raised after the cache is written, so listeners find the new values there. The
                // form pointer is not used after this call.
                form->onSubmited.Raise();
                if (auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>())
                    box->Open(Texts::Strings::MessageBoxInfoTitle, "اطلاعات شما ثبت شد",
                              Core::Dialogs::WarningMessageBox::BTN_OK, MessageType::Info);
                return;
            }
            ServiceRunners::RetryOrRestart(*form->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel),
                                           r.isInternetNotReachable, form->_applicationService, [self] {
                                               // The prompt can outlast the form, so the retry goes
                                               // through the weak handle and does nothing once the
                                               // form is gone.
                                               if (auto* again = self.Get()) again->SetProfile();
                                           });
        });
}

// ---- the form's tree

namespace {

using namespace Theme;

// The distance from the top of one form row to the next. The name row is row 0, so the drop-downs
// take rows 1 to 3.
constexpr float line = Size::buttonHeight + Spacing::medium;

// A drop-down in its row of the form, its options on a sheet over the whole page.
Platform::UI::Dropdown* MakeDropdown(GameObject* form, GameObject* root, const std::string& name, int index,
                                     const std::vector<std::string>& options) {
    auto* holder = GameObject::Create(name + "Row", form);
    PlaceTop(*holder, Size::buttonHeight, Spacing::large + line * static_cast<float>(index));
    holder->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    return Widgets::MakeOptionSheet(name, holder, root, options);
}

}  // namespace

GroupAccountSettingUI* GroupAccountSettingUI::Build(GameObject* parent) {
    auto* root = MakePanel("GroupAccountSettingUI", parent, Palette::background);
    // Stays hidden until OnOpen activates it.
    root->SetActive(false);
    PlaceBetween(*root, 0, Size::bottomBarHeight);
    auto* head = MakePanel("Header", root, Palette::header);
    PlaceTop(*head, Size::headerHeight);
    MakeLabel("Title", head, "مشخصات تو", Styles::header.title);
    auto* form = MakeCard("Form", root);
    // The space kept at the bottom holds the submit button with a large gap below it and another
    // above it.
    PlaceBetween(*form, Size::headerHeight + Spacing::medium, Size::buttonHeight + 2 * Spacing::large);
    form->rectTransform().sizeDelta.x = -2 * Spacing::page;

    auto* nameRow = GameObject::Create("FullNameRow", form);
    PlaceTop(*nameRow, Size::buttonHeight, Spacing::large);
    nameRow->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* name = MakeInputField("FullName", nameRow, Platform::UI::TextAlignment::Right);
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(name->placeholder.Get())) hint->SetText("نام و نام خانوادگی");

    // The order of these options matters: after the placeholder, they must follow the gender
    // enum's values from 0 up.
    auto* gender = MakeDropdown(form, root, "GenderDropdown", 1, {"جنسیت", "مرد", "زن"});
    auto* province = MakeDropdown(form, root, "ProvinceDropdown", 2, Utilities::ProvinceOptions("استان"));
    // Holds just the placeholder until cities are loaded, so the form cannot pass its check before
    // then.
    auto* city = MakeDropdown(form, root, "CityDropdown", 3, {cityPlaceholder});
    auto* submit = MakeButtonFromBottom("SubmitProfileButton", root, "ثبت", Styles::primaryButton, Spacing::large);

    // The option lists lie over the form, drawn after it.
    for (auto* d : {gender, province, city})
        if (auto* sheet = d->GetComponent<Widgets::OptionSheet>()) sheet->RaiseSheet();

    auto* page = root->AddComponent<GroupAccountSettingUI>();
    for (auto* d : {gender, province, city})
        if (auto* sheet = d->GetComponent<Widgets::OptionSheet>()) page->sheetClicks_.push_back(sheet->onOpened.Subscribe(Click));
    // Start hooks its listeners through these handles, so they have to be set before it runs.
    page->fullName = name;
    page->genderDropdown = gender;
    page->provinceDropdown = province;
    page->cityDropdown = city;
    page->submitProfileButton = submit;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::AccountSetting
