// The player's profile form in the settings tab, against the local world: it
// opens empty for an account without a province, refuses input in its fixed
// order, sends the profile with the birth date text and the chosen city's id,
// keeps the accepted values in the account data and shows them again on the
// next opening; the home shell opens it for another page (as the event page
// does) without the click sound.

#include "HomeSceneFixture.h"

#include <algorithm>

#include <boost/json.hpp>

#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/InputField.h"
#include "Presentation/HomePage/Settings/AccountSettingUI.h"
#include "Presentation/HomePage/Settings/SettingsUI.h"
#include "Services/IAccountService.h"
#include "support/OffscreenShot.h"

#include <gtest/gtest.h>

namespace Palquin {
namespace {

using Platform::UI::UiDriver;
using Presentation::HomePage::HomePageUI;
namespace S = Presentation::HomePage::Settings;

class AccountSettingTest : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(0.5);
        ASSERT_EQ(UiDriver::Press(home().bottomNavigation()->buttons[HomePageUI::settingsTabIndex]
                                      ->GetComponent<Platform::UI::Button>()),
                  UiDriver::PressResult::Pressed);
        RunFor(1.0);
        settings = home().pageNavigation()->pages[HomePageUI::settingsTabIndex]->GetComponentInChildren<S::SettingsUI>();
        ASSERT_NE(settings, nullptr);
        for (const auto& b : settings->buttonBindings)
            if (auto* page = dynamic_cast<S::AccountSettingUI*>(b.boundPage)) {
                form = page;
                button = b.button;
            }
        ASSERT_NE(form, nullptr) << "the settings menu has a profile button";
    }
    void OpenByClick() {
        ASSERT_EQ(UiDriver::Press(button), UiDriver::PressResult::Pressed);
        RunFrames(3);
        ASSERT_TRUE(form->isOpen());
    }
    // Picks option `index` of a form drop-down through its sheet, as a finger would.
    void Pick(const std::string& dropdown, int index) {
        auto* d = dropdown == "Year"       ? form->yearDropdown.Get()
                  : dropdown == "Month"    ? form->monthDropdown.Get()
                  : dropdown == "Day"      ? form->dayDropdown.Get()
                  : dropdown == "Gender"   ? form->genderDropdown.Get()
                  : dropdown == "Province" ? form->provinceDropdown.Get()
                                           : form->cityDropdown.Get();
        ASSERT_EQ(ui.Press(d->gameObject()->rectTransform().Find("Open")->gameObject()->GetComponent<Platform::UI::Button>()),
                  UiDriver::PressResult::Pressed);
        RunFrames(2);
        const std::string sheet = "AccountSettingUI/" + dropdown + "DropdownOptions/Sheet/Scroll/Content/Option" +
                                  std::to_string(index);
        ASSERT_EQ(ui.Press(sheet), UiDriver::PressResult::Pressed);
        RunFrames(2);
    }
    // Types `text` into the emptied name field.
    void TypeName(const std::string& text) {
        form->fullName.Get()->SetText("");
        ASSERT_TRUE(UiDriver::Type(form->fullName.Get(), text));
    }
    void Submit() {
        ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
        RunFrames(2);
    }
    std::size_t Sent() { return world->server().RequestsTo("/api/v2/Accounts/SetProfile").size(); }

    S::SettingsUI* settings = nullptr;
    S::AccountSettingUI* form = nullptr;
    Platform::UI::Button* button = nullptr;
};

TEST_F(AccountSettingTest, AFilledFormIsSentKeptAndShownAgain) {
    OpenByClick();
    EXPECT_EQ(form->fullName.Get()->text(), "") << "an account without a province opens an empty form";
    EXPECT_EQ(world->server().RequestsTo("/api/v2/Locations/GetCities").size(), 0u);
    int submitted = 0;
    auto submittedSub = form->onSubmited.Subscribe([&] { ++submitted; });

    // Each check in its order, one at a time.
    struct Step {
        std::function<void()> fill;
        const char* message;
    };
    const Step steps[] = {
        {[] {}, "نام خود را وارد کنید"},
        {[&] { TypeName("   "); }, "نام خود را وارد کنید"},
        {[&] { TypeName("مر"); }, "نام شما باید حداقل شامل 3 حرف باشد"},
        {[&] { TypeName("مریم"); }, "لطفا تاریخ تولدتان را وارد کنید"},
        {[&] { Pick("Month", 2); }, "لطفا جنسیت خود را انتخاب کنید"},
        {[&] { Pick("Gender", 2); }, "لطفا استان خود را انتخاب کنید"},
        {[&] {
             Pick("Province", 8);
             ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; })) << "Tehran's cities";
         },
         "لطفا شهر خود را وارد کنید"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        step.fill();
        Submit();
        EXPECT_EQ(TopDialogMessage(), step.message);
        ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
        RunFrames(2);
    }
    EXPECT_EQ(Sent(), 0u) << "a refused form sends nothing";

    Pick("City", 2);
    Pick("Year", 33);  // 1370: the years run from 1403 down
    Pick("Day", 8);    // the 9th
    Submit();
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent() == 1 && TopDialogMessage() == "اطلاعات شما ثبت شد"; }));
    const auto body = boost::json::parse(world->server().RequestsTo("/api/v2/Accounts/SetProfile").front().body).as_object();
    EXPECT_EQ(body.at("fullName").as_string(), "مریم");
    EXPECT_EQ(body.at("birthdate").as_string(), "1370/03/09");
    EXPECT_EQ(body.at("gender").as_int64(), 1);
    EXPECT_EQ(body.at("cityId").as_int64(), 2902) << "the second city's own id";
    EXPECT_EQ(submitted, 1);
    ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    const auto* account = Resolve<Services::IAccountService>().data();
    EXPECT_EQ(account->birthdate, std::optional<std::string>("1370/03/09"));
    EXPECT_EQ(account->province, Domain::Enums::Province::Tehran);
    EXPECT_EQ(account->cityId, std::optional<std::int32_t>(2902));
    EXPECT_EQ(account->cityTitle, std::optional<std::string>("شهریار"));

    // Back out and in again: the form shows what was accepted.
    UiDriver::PressBack();
    RunFrames(3);
    ASSERT_FALSE(form->isOpen());
    OpenByClick();
    ASSERT_TRUE(RunUntilDelivered([&] { return form->cityDropdown.Get()->value() == 2; }));
    EXPECT_EQ(form->fullName.Get()->text(), "مریم");
    EXPECT_EQ(form->yearDropdown.Get()->selectedText(), "1370");
    EXPECT_EQ(form->monthDropdown.Get()->value(), 2);
    EXPECT_EQ(form->dayDropdown.Get()->selectedText(), "9");
    EXPECT_EQ(form->genderDropdown.Get()->value(), 2);
    EXPECT_EQ(form->provinceDropdown.Get()->value(), 8);

    // The province placeholder empties the cities without a request.
    const auto asked = world->server().RequestsTo("/api/v2/Locations/GetCities").size();
    Pick("Province", 0);
    EXPECT_EQ(form->cityDropdown.Get()->options().size(), 1u);
    EXPECT_EQ(world->server().RequestsTo("/api/v2/Locations/GetCities").size(), asked);
}

// A choice the form cannot turn into what it sends (a city option with no city behind
// it, a year option that holds no number) is refused with the form's own message for
// it; it is never sent as something else nor dropped in silence.
TEST_F(AccountSettingTest, AChoiceWithNothingBehindItIsRefusedWithItsMessageAndNothingIsSent) {
    OpenByClick();
    TypeName("مریم");
    for (const auto& [dropdown, index] : {std::pair{"Month", 2}, {"Gender", 2}, {"Province", 8}}) {
        Pick(dropdown, index);
        RunFor(0.5);  // the sheet slides away
    }
    ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; })) << "Tehran's cities";
    auto* city = form->cityDropdown.Get();
    auto* year = form->yearDropdown.Get();
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* message;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"a city option with no city",
         [&] {
             city->AddOptions({"شهری بیرون از فهرست"});
             city->SetValueWithoutNotify(4);
         },
         "لطفا شهر خود را وارد کنید",
         [&] {
             EXPECT_EQ(city->value(), 0) << "back at the placeholder";
             ASSERT_EQ(city->options().size(), 4u) << "the placeholder and Tehran's three cities, nothing else";
             EXPECT_EQ(city->options()[0].text, "شهر");
         }},
        {"a year that is no number",
         [&] {
             Pick("City", 2);
             year->AddOptions({"سال"});
             year->SetValueWithoutNotify(static_cast<int>(year->options().size()) - 1);
         },
         "لطفا تاریخ تولدتان را وارد کنید", [&] { EXPECT_EQ(city->value(), 2) << "the rest stays as filled"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        Submit();
        EXPECT_EQ(TopDialogMessage(), c.message);
        EXPECT_EQ(Sent(), 0u);
        Testing::ShootIfAsked([&] { RunFrame(); }, std::string("account_form_refused_") + (&c == cases ? "city" : "date"));
        ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
        RunFrames(2);
        c.after();
    }

    Pick("Year", 33);
    Submit();
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent() == 1 && TopDialogMessage() == "اطلاعات شما ثبت شد"; }));
    const auto body = boost::json::parse(world->server().RequestsTo("/api/v2/Accounts/SetProfile").front().body).as_object();
    EXPECT_EQ(body.at("birthdate").as_string(), "1370/03/01");
    EXPECT_EQ(body.at("cityId").as_int64(), 2902);
}

TEST_F(AccountSettingTest, TheHomeShellOpensTheFormWithoutTheClickSound) {
    UiDriver::PressBack();
    RunFrames(2);
    sounds.clear();
    ASSERT_TRUE(home().OpenAccountSettingUI());
    RunFrames(3);
    EXPECT_TRUE(form->isOpen());
    EXPECT_TRUE(form->gameObject()->activeInHierarchy());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AudioClick"), 0);
}

TEST(AccountSettingForm, TheChecksRunInOrderAndTheFirstFailureIsShown) {
    struct Case {
        S::ProfileFormInput input;
        std::optional<std::string> message;
    };
    const auto with = [](std::optional<std::string> name, int y, int m, int d, int g, int p, int c) {
        S::ProfileFormInput in;
        in.fullName = std::move(name);
        in.year = y;
        in.month = m;
        in.day = d;
        in.gender = g;
        in.province = p;
        in.city = c;
        return in;
    };
    const Case cases[] = {
        {with(std::nullopt, 0, 0, 0, 0, 0, 0), "نام خود را وارد کنید"},
        {with(" \t ", 3, 0, 0, 1, 8, 1), "نام خود را وارد کنید"},  // white space only is no name
        {with("رض", 3, 0, 0, 1, 8, 1), "نام شما باید حداقل شامل 3 حرف باشد"},
        {with("😀", 3, 0, 0, 1, 8, 1), "نام شما باید حداقل شامل 3 حرف باشد"},  // two UTF-16 units
        {with("علی", 0, 0, 0, 0, 0, 0), "لطفا تاریخ تولدتان را وارد کنید"},
        {with("علی", 0, 0, 4, 0, 0, 0), "لطفا جنسیت خود را انتخاب کنید"},  // one part moved is enough
        {with("علی", 0, 1, 0, 2, 0, 0), "لطفا استان خود را انتخاب کنید"},
        {with("علی", 5, 0, 0, 2, 8, 0), "لطفا شهر خود را وارد کنید"},
        {with("علی", 5, 0, 0, 2, 8, 1), std::nullopt},  // exactly three letters pass
        {with(" a ", 5, 0, 0, 2, 8, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.value_or("<sent>"));
        EXPECT_EQ(S::CheckAccountForm(c.input), c.message);
    }
}

}  // namespace
}  // namespace Palquin
