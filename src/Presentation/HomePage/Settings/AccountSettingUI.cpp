/*
 * Holds the account form of the settings: it builds the widgets, fills them from the account,
 * checks what the player entered and sends it. Apart from the name, the form is read as option
 * indexes; they become a gender, a province, a city and birth date numbers only when the profile
 * is sent. The dropdown's city options and `cities_` must stay in step, because an index is looked
 * up in that list. Submit checks the form and passes on to SetProfile, which reads it afresh. A
 * successful reply writes the new values into the game data, refills the form and then raises
 * `onSubmited`.
 */
#include "Presentation/HomePage/Settings/AccountSettingUI.h"

#include <algorithm>
#include <charconv>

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

namespace Palquin::Presentation::HomePage::Settings {

using Core::Dialogs::MessageType;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Locations::LocationServiceOutput;

namespace {

// Plays nothing while there is no audio player.
void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

// An empty text counts as blank too, since all_of holds for an empty range. Only the ASCII white
// space listed here is recognised.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

// The whole number an option's text holds, none for another text.
std::optional<int> OptionNumber(const Platform::UI::Dropdown& d, int index) {
    // A negative or too large index gives no number instead of reading past the options.
    if (index < 0 || static_cast<std::size_t>(index) >= d.options().size()) return std::nullopt;
    const auto& text = d.options()[static_cast<std::size_t>(index)].text;
    int value = 0;
    // from_chars stops at the first character that is not part of the number, so the end pointer
    // is compared with the end of the text: "1403" gives 1403, while "12a" stops after 12 and is
    // refused.
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || at != text.data() + text.size()) return std::nullopt;
    return value;
}

// The first option holding `number`, when there is one.
void SelectNumber(Platform::UI::Dropdown* d, int number) {
    // When no option holds the number, the dropdown keeps its current choice. The value is set
    // without notifying, so filling the form does not look like a choice by the player.
    if (!d) return;
    for (std::size_t i = 0; i < d->options().size(); ++i)
        if (OptionNumber(*d, static_cast<int>(i)) == number) return d->SetValueWithoutNotify(static_cast<int>(i));
}

// Shared by CheckAccountForm and SetProfile, which can still find a date or city unusable after
// the form has passed the check.
constexpr const char* birthdateMissing = "لطفا تاریخ تولدتان را وارد کنید";
constexpr const char* cityMissing = "لطفا شهر خود را وارد کنید";

}  // namespace

// Returns the text for the first problem in the order of the tests, or nothing when the form can
// be sent. The numbers in `in` are option indexes, not a year, a month or a province id.
std::optional<std::string> CheckAccountForm(const ProfileFormInput& in) {
    if (!in.fullName || Blank(*in.fullName)) return "نام خود را وارد کنید";
    // Counted in UTF-16 units, not bytes: "علی" is 6 bytes of UTF-8 but 3 units, so it passes.
    if (Core::Utils::StringUtils::Utf16Length(*in.fullName) < 3) return "نام شما باید حداقل شامل 3 حرف باشد";
    // The date lists have no placeholder option, so all three standing at index 0 is taken as a
    // date not entered. One of them moved is enough: indexes 0, 0 and 4 pass.
    if (in.year == 0 && in.month == 0 && in.day == 0) return birthdateMissing;
    if (in.gender == 0) return "لطفا جنسیت خود را انتخاب کنید";
    if (in.province == 0) return "لطفا استان خود را انتخاب کنید";
    if (in.city == 0) return cityMissing;
    return std::nullopt;
}

void AccountSettingUI::InjectServices(Services::ILocationsService& locationsService,
                                      Services::IAccountService& accountService,
                                      Applications::IApplicationService& applicationService,
                                      ServiceRunners::ServiceRunner& serviceRunner,
                                      Services::IStartupService& startupService) {
    // The page keeps plain pointers and does not own the services, so they must outlive it.
    locationsService_ = &locationsService;
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _startupService = &startupService;
}

void AccountSettingUI::Start() {
    if (auto* d = provinceDropdown.Get()) province_ = d->onValueChanged.Subscribe([this](int i) { SelectProvince(i); });
    if (auto* d = cityDropdown.Get()) city_ = d->onValueChanged.Subscribe([this](int i) { SelectCity(i); });
    submit_ = Platform::UI::ReplaceClickListeners(submitProfileButton, [this] { Submit(); });
}

// Only the initial open fills the form; a later one keeps what the player has entered so far.
void AccountSettingUI::OnOpen(bool initial) {
    SettingsDetailPage::OnOpen(initial);
    if (initial) UpdateUI();
}

// There is no callback here: after the player changes the province, the earlier city has no
// meaning, so none is selected again.
void AccountSettingUI::SelectProvince(int provinceIndex) { GetCities(provinceIndex, nullptr); }

// The chosen city is read when the form is sent.
void AccountSettingUI::SelectCity(int) {}

// A dropdown that is gone reads as 0, which for gender, province and city means nothing chosen,
// and a missing name field leaves `fullName` unset. CheckAccountForm refuses each of these.
ProfileFormInput AccountSettingUI::Read() const {
    const auto index = [](const Weak<Platform::UI::Dropdown>& d) { return d.Get() ? d.Get()->value() : 0; };
    ProfileFormInput in;
    if (auto* f = fullName.Get()) in.fullName = f->text();
    in.year = index(yearDropdown);
    in.month = index(monthDropdown);
    in.day = index(dayDropdown);
    in.gender = index(genderDropdown);
    in.province = index(provinceDropdown);
    in.city = index(cityDropdown);
    return in;
}

void AccountSettingUI::UpdateUI() {
    auto* account = _accountService ? _accountService->data() : nullptr;
    // Without an account or a province above 0, the form is left exactly as it stands.
    if (!account || !account->province || static_cast<int>(*account->province) <= 0) return;
    if (auto* f = fullName.Get()) f->SetTextWithoutNotify(account->fullName.value_or(""));
    if (auto* d = genderDropdown.Get()) {
        // Option 0 is the placeholder, so the enum value is shifted by one: value 0 selects option
        // 1, and an account without a gender selects option 0. SetProfile takes the one off again.
        d->SetValueWithoutNotify(account->gender ? static_cast<int>(*account->gender) + 1 : 0);
        d->RefreshShownValue();
    }
    const int index = Utilities::GetIndexOfProvince(account->province);
    if (auto* d = provinceDropdown.Get()) {
        // Set without notifying, since a notification would run SelectProvince and ask for the
        // cities a second time, without the callback that selects the account's city.
        d->SetValueWithoutNotify(index);
        d->RefreshShownValue();
    }
    const auto cityId = account->cityId;
    Weak<AccountSettingUI> self(this);
    // The city can be selected only once its province's list is held, so this waits for GetCities.
    // The weak handle covers a page that is gone by then, and `cityId` is copied because the
    // account may have changed.
    GetCities(index, [self, cityId] {
        auto* form = self.Get();
        auto* d = form ? form->cityDropdown.Get() : nullptr;
        if (!d) return;
        d->SetValueWithoutNotify(Locations::CityOptionOf(form->cities_, cityId));
        d->RefreshShownValue();
    });
    if (const auto date = Utilities::ParseBirthdate(account->birthdate.value_or(""))) {
        SelectNumber(yearDropdown.Get(), date->year);
        // Months are matched by position, as their options hold names: month 1 is option 0 and
        // month 12 is option 11. A month outside the list changes nothing.
        if (auto* d = monthDropdown.Get(); d && date->month >= 1 && static_cast<std::size_t>(date->month) <= d->options().size())
            d->SetValueWithoutNotify(date->month - 1);
        SelectNumber(dayDropdown.Get(), date->day);
    }
}

// The list and the options are replaced together, as CityAt later turns a dropdown index into an
// entry of `cities_`. The parameter is a copy, so SetProfile can pass `cities_` itself.
void AccountSettingUI::FillCities(std::vector<LocationServiceOutput> cities) {
    cities_ = std::move(cities);
    Locations::FillCities(cityDropdown.Get(), cityPlaceholder, cities_);
}

void AccountSettingUI::GetCities(int provinceIndex, std::function<void()> onDone) {
    Locations::GetCities({_serviceRunner, locationsService_, _applicationService}, this, provinceIndex,
                         [this](Locations::Cities cities) { FillCities(std::move(cities)); }, std::move(onDone));
}

// Shows only the first problem found and sends nothing until the form passes.
void AccountSettingUI::Submit() {
    Click();
    if (const auto problem = CheckAccountForm(Read())) {
        if (_serviceRunner) _serviceRunner->Prompt(*problem, RetryMode::NoRetry, MessageType::Warning);
        return;
    }
    SetProfile();
}

// Also the retry path, so it reads the form again and sends what it holds at that moment. A retry
// skips Submit, with its click sound and CheckAccountForm.
void AccountSettingUI::SetProfile() {
    const auto in = Read();
    if (in.city == 0 || in.province == 0 || !in.fullName || in.fullName->empty()) return;
    if (!_serviceRunner || !_accountService) return;
    const auto* picked = Locations::CityAt(cities_, in.city);
    if (!picked) {
        // The options and the cities behind them are out of step: the choice names no
        // city. Show the options of the cities held again and ask for the city.
        FillCities(cities_);
        _serviceRunner->Prompt(cityMissing, RetryMode::NoRetry, MessageType::Warning);
        return;
    }
    auto* year = yearDropdown.Get();
    auto* day = dayDropdown.Get();
    // The year and day are taken from the option's text, since the index says little: in the year
    // list, index 3 is 1400.
    const auto y = year ? OptionNumber(*year, in.year) : std::nullopt;
    const auto d = day ? OptionNumber(*day, in.day) : std::nullopt;
    if (!y || !d) {
        // A year or day option that holds no number: no date can be sent, so ask for it.
        _serviceRunner->Prompt(birthdateMissing, RetryMode::NoRetry, MessageType::Warning);
        return;
    }
    const std::string name = *in.fullName;
    // Undoes the shift for the placeholder: option 1 becomes value 0 and option 2 becomes value 1.
    // Submit has refused option 0 before the first call.
    const auto gender = static_cast<Domain::Enums::Gender>(in.gender - 1);
    const auto province = Utilities::GetProvinceByIndex(in.province);
    // Copied because `picked` points into `cities_`, which a change of province can replace before
    // the reply arrives.
    const LocationServiceOutput city = *picked;
    const std::string birthdate = Utilities::BirthdateText(*y, in.month, *d);
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [account = _accountService, name, gender, birthdate, id = city.id](auto cb) {
            return account->SetProfile(name, gender, birthdate, id, std::move(cb));
        },
        [self = Weak<AccountSettingUI>(this), name, gender, province, city, birthdate](const ServiceResponse<void>& r) {
            auto* form = self.Get();
            // The page may be gone when the reply comes, and a response already marked as handled
            // needs nothing more from here.
            if (!form || r.isHandled) return;
            if (!r.isSucceeded) {
                ServiceRunners::RetryOrRestart(*form->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel),
                                               r.isInternetNotReachable, form->_applicationService, [self] {
                                                   if (auto* again = self.Get()) again->SetProfile();
                                               });
                return;
            }
            // The conditional yields a temporary; binding it to a const reference keeps it alive
            // through the whole if statement, while `details` is being written.
            if (const auto& data = form->_startupService ? form->_startupService->gameData() : nullptr)
                if (auto& details = data->accountDetails) {
                    details->fullName = name;
                    details->birthdate = birthdate;
                    details->gender = gender;
                    details->province = province;
                    details->cityTitle = city.title;
                    details->cityId = city.id;
                }
            form->UpdateUI();
            // Raised after the game data has been updated, so a listener that reads it finds the
            // new name and city.
            form->onSubmited.Raise();
            if (auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>())
                box->Open(Texts::Strings::MessageBoxInfoTitle, "اطلاعات شما ثبت شد", Core::Dialogs::WarningMessageBox::BTN_OK,
                          MessageType::Info);
        });
}

// ---- the form's tree

namespace {

using namespace Theme;

// The distance from the top of one row to the top of the next: a button's height plus the gap. Row
// 0 starts at Spacing::large and row 2 starts two such steps lower.
constexpr float line = Size::buttonHeight + Spacing::medium;

GameObject* Row(GameObject* form, const std::string& name, int index) {
    auto* row = GameObject::Create(name, form);
    PlaceTop(*row, Size::buttonHeight, Spacing::large + line * static_cast<float>(index));
    row->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    return row;
}

// One part of a row, from `left` to `right` of its width.
GameObject* Part(GameObject* row, const std::string& name, float left, float right) {
    auto* part = GameObject::Create(name, row);
    auto& rt = part->rectTransform();
    // The anchors are fractions of the row's width: 0.35 to 0.7 is the middle 35 percent. The
    // negative sizeDelta makes the part narrower by Spacing::small, which leaves a gap between
    // neighbours.
    rt.anchorMin = {left, 0};
    rt.anchorMax = {right, 1};
    rt.sizeDelta = {-Spacing::small, 0};
    return part;
}

std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    // Both ends are included and the direction follows the arguments: 1 to 31 gives 31 entries
    // going up, 1403 to 1300 gives 104 going down. Equal ends give one entry.
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) out.push_back(std::to_string(n));
    return out;
}

}  // namespace

AccountSettingUI* AccountSettingUI::Build(GameObject* parent) {
    auto* root = MakePanel("AccountSettingUI", parent, Palette::background);
    Stretch(*root);
    root->SetActive(false);
    auto* form = MakeCard("Form", root);
    PlaceBetween(*form, Spacing::small, Size::buttonHeight + 2 * Spacing::large);
    form->rectTransform().sizeDelta.x = -2 * Spacing::page;

    auto* nameRow = Row(form, "FullNameRow", 0);
    auto* name = MakeInputField("FullName", nameRow, Platform::UI::TextAlignment::Right);
    // The cast gives null when there is no placeholder or it is not a Text; the field then goes
    // without a hint.
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(name->placeholder.Get())) hint->SetText("نام و نام خانوادگی");

    // The birth date: day, month and year from right to left, the years newest first.
    auto* dateRow = Row(form, "BirthdateRow", 1);
    auto* day = Widgets::MakeOptionSheet("DayDropdown", Part(dateRow, "Day", 0.7f, 1), root, Numbers(1, 31));
    auto* month = Widgets::MakeOptionSheet("MonthDropdown", Part(dateRow, "Month", 0.35f, 0.7f), root,
                                           {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان",
                                            "آذر", "دی", "بهمن", "اسفند"});
    auto* year = Widgets::MakeOptionSheet("YearDropdown", Part(dateRow, "Year", 0, 0.35f), root, Numbers(1403, 1300));
    // The order matters: UpdateUI and SetProfile map options 1 and 2 to the gender values 0 and 1,
    // so a new option before them would shift what is shown and sent.
    auto* gender = Widgets::MakeOptionSheet("GenderDropdown", Row(form, "GenderDropdownRow", 2), root,
                                            {"جنسیت", "مرد", "زن"});
    auto* province = Widgets::MakeOptionSheet("ProvinceDropdown", Row(form, "ProvinceDropdownRow", 3), root,
                                              Utilities::ProvinceOptions("استان"));
    // Starts with the placeholder alone; index 0 means no city, both here and after FillCities has
    // put in a province's cities.
    auto* city = Widgets::MakeOptionSheet("CityDropdown", Row(form, "CityDropdownRow", 4), root, {cityPlaceholder});
    auto* submit = MakeButtonFromBottom("SubmitProfileButton", root, "ثبت", Styles::primaryButton, Spacing::large);

    auto* page = root->AddComponent<AccountSettingUI>();
    // The option sheets lie over the form, drawn after it.
    for (auto* d : {year, month, day, gender, province, city})
        if (auto* sheet = d->GetComponent<Widgets::OptionSheet>()) {
            sheet->RaiseSheet();
            page->sheetClicks_.push_back(sheet->onOpened.Subscribe(Click));
        }
    // Start subscribes through these handles, so they must be set before it runs; it skips a
    // province or city dropdown that is missing.
    page->fullName = name;
    page->yearDropdown = year;
    page->monthDropdown = month;
    page->dayDropdown = day;
    page->provinceDropdown = province;
    page->genderDropdown = gender;
    page->cityDropdown = city;
    page->submitProfileButton = submit;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Settings
