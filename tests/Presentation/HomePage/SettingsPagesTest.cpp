// The settings tab in the home scene against the local world: its buttons open
// their pages in the detail panel, the audio switches change and store the
// preferences, the chat and notification switches are sent at once, the
// questions page walks back one level at a time, and coming back to the tab
// closes an open page.

#include "HomeSceneFixture.h"

#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "DataAccess/IRepository.h"
#include "Presentation/HomePage/Settings/SettingsPages.h"
#include "Presentation/HomePage/Settings/SettingsUI.h"
#include "Presentation/HomePage/Settings/SliderButton.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/IAccountService.h"

#include <gtest/gtest.h>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Platform::UI::UiDriver;
using Presentation::HomePage::HomePageUI;
namespace S = Presentation::HomePage::Settings;

namespace {

// Opens settings pages through their own buttons and checks what a switch or the back key changes
// on screen, in the stored preferences and in the requests that reach the local server. SetUp
// signs in, enters the home scene, presses the settings tab and keeps a pointer to its SettingsUI,
// which the helpers read. A test then calls OpenFrom with a button's object name and gets the page
// bound to that button. Frames or a wait follow a press before its effects are checked, as these
// need not show at once.
class SettingsPagesTest : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
        RunFor(0.5);
        ASSERT_EQ(UiDriver::Press(home().bottomNavigation()->buttons[HomePageUI::settingsTabIndex]
                                      ->GetComponent<Platform::UI::Button>()),
                  UiDriver::PressResult::Pressed);
        // The tab gets time to come in before its page is searched for the SettingsUI.
        RunFor(1.0);
        settings = home().pageNavigation()->pages[HomePageUI::settingsTabIndex]->GetComponentInChildren<S::SettingsUI>();
        ASSERT_NE(settings, nullptr);
    }
    // A reference has to be returned even for an unknown name, so the first binding stands in
    // after the failure is recorded. The list must therefore not be empty, and the test goes on
    // with the wrong button but is already marked failed.
    const S::ButtonBinding& Binding(const std::string& name) {
        for (const auto& b : settings->buttonBindings)
            if (b.button->gameObject()->name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return settings->buttonBindings.front();
    }
    // P must be the class of the page bound to the button; otherwise the cast gives null, so
    // callers check the result before using it. The press is only expected, not asserted, because
    // a fatal assertion cannot be used in a function that returns a value.
    template <class P>
    P* OpenFrom(const std::string& button) {
        EXPECT_EQ(UiDriver::Press(Binding(button).button), UiDriver::PressResult::Pressed);
        RunFrames(2);
        return dynamic_cast<P*>(Binding(button).boundPage);
    }
    // True means that the press was taken, not that the switch is now on.
    bool Toggle(S::SliderButton* slider) {
        return UiDriver::Press(slider->knobButton.Get()) == UiDriver::PressResult::Pressed;
    }
    // Takes the path without its prefix: "Settings/SetChatStatus" counts the requests to
    // /api/v2/Settings/SetChatStatus.
    std::size_t Sent(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }

    S::SettingsUI* settings = nullptr;
};

TEST_F(SettingsPagesTest, TheAudioSwitchesChangeThePreferencesAndLeavingThePageStoresThem) {
    auto& prefs = Resolve<Presentation::Settings::SettingsService>();
    // The music must start at 1, or the 0 expected after the toggle would prove nothing.
    ASSERT_EQ(prefs.generalSettings().musicVolume(), 1);
    auto* audio = OpenFrom<S::AudioSettingsUI>("Audio SettingButton");
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->gameObject()->activeInHierarchy());
    EXPECT_TRUE(settings->contentDetailPanel->activeSelf());
    EXPECT_FALSE(settings->contentPanel->activeSelf()) << "the detail panel covers the column";
    EXPECT_EQ(settings->titleText->text(), "صدا");
    EXPECT_TRUE(audio->musicSliderButton->value()) << "shows the stored state";
    Testing::ShootIfAsked([&] { RunFrame(); }, "settings_audio");

    sounds.clear();
    ASSERT_TRUE(Toggle(audio->musicSliderButton));
    RunFrame();
    EXPECT_EQ(prefs.generalSettings().musicVolume(), 0);
    ASSERT_TRUE(Toggle(audio->sfxSliderButton));
    RunFrame();
    EXPECT_EQ(prefs.generalSettings().soundEffectVolume(), 0);

    // The page is left with the back key before the preferences are read anew, since leaving is
    // the step under test. A second service built on the same repository sees only what was
    // stored, not the values the first one holds in memory.
    UiDriver::PressBack();
    RunFrames(3);
    EXPECT_FALSE(audio->isOpen());
    EXPECT_FALSE(audio->gameObject()->activeSelf());
    EXPECT_TRUE(settings->contentPanel->activeSelf()) << "the column is back";
    // What the page stored is what a new run would read.
    Presentation::Settings::SettingsService reread(Resolve<DataAccess::IRepository>());
    EXPECT_EQ(reread.generalSettings().musicVolume(), 0);
    EXPECT_EQ(reread.generalSettings().soundEffectVolume(), 0);
}

TEST_F(SettingsPagesTest, TheChatAndNotificationSwitchesAreSentAtOnce) {
    auto* chat = OpenFrom<S::ChatSettingsUI>("Chat SettingButton");
    ASSERT_NE(chat, nullptr);
    // This handle is kept across the toggle and read again below, so the wait relies on the
    // account service changing that same object.
    auto data = Resolve<Services::IAccountService>().data();
    EXPECT_EQ(chat->chatStateSliderButton->value(), data->chatEnabled);
    Testing::ShootIfAsked([&] { RunFrame(); }, "settings_chat");
    // The zero also serves as the baseline: the count of 1 awaited below must then come from the
    // toggle.
    EXPECT_EQ(Sent("Settings/SetChatStatus"), 0u) << "showing the stored state sends nothing";
    // Copied out as a plain value, because the data behind the handle is about to change.
    const bool before = data->chatEnabled;
    ASSERT_TRUE(Toggle(chat->chatStateSliderButton));
    // Two separate waits: first for the request to reach the server, then for the local data to
    // follow.
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("Settings/SetChatStatus") == 1; }));
    ASSERT_TRUE(RunUntilDelivered([&] { return data->chatEnabled != before; })) << "stored once the server took it";
    // For this switch only the sending is checked, not the stored value.
    ASSERT_TRUE(Toggle(chat->notificationStateSliderButton));
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("Settings/SetGameTurnNotificationStatus") == 1; }));
}

// The page has three levels: topics, questions, answer. Two presses lead down, two back keys lead
// up with the page still open, and the third closes it.
TEST_F(SettingsPagesTest, TheQuestionsPageWalksBackOneLevelAtATime) {
    auto* faq = OpenFrom<S::FAQSettingsUI>("FAQ SettingButton");
    ASSERT_NE(faq, nullptr);
    RunFrame();
    EXPECT_EQ(faq->activePage(), S::FAQSettingsUI::PageType::TopicList);
    ASSERT_EQ(UiDriver::Press("HomeCanvas/Pages/SettingsTab/SettingsUI/ContentDetail/Pages/FAQSettingsUI/Topics/Topic0"),
              UiDriver::PressResult::Pressed);
    EXPECT_EQ(faq->activePage(), S::FAQSettingsUI::PageType::QuestionList);
    RunFrame();
    ASSERT_EQ(UiDriver::Press("HomeCanvas/Pages/SettingsTab/SettingsUI/ContentDetail/Pages/FAQSettingsUI/Questions/Question1"),
              UiDriver::PressResult::Pressed);
    EXPECT_EQ(faq->activePage(), S::FAQSettingsUI::PageType::Answer);
    // Topic0 and Question1 were pressed, so the text must be that of topic 0, item 1; both count
    // from 0.
    EXPECT_EQ(faq->questionViewerText->text(), S::FAQSettingsUI::DefaultQuestions()[0].items[1].answer);
    Testing::ShootIfAsked([&] { RunFrame(); }, "settings_faq_answer");

    // The levels expected after each back key, starting from the answer.
    const S::FAQSettingsUI::PageType walk[] = {S::FAQSettingsUI::PageType::QuestionList,
                                               S::FAQSettingsUI::PageType::TopicList};
    for (auto expected : walk) {
        UiDriver::PressBack();
        RunFrames(2);
        EXPECT_EQ(faq->activePage(), expected);
        EXPECT_TRUE(faq->isOpen());
    }
    UiDriver::PressBack();
    RunFrames(2);
    EXPECT_FALSE(faq->isOpen()) << "from the topics the back key closes the page";
}

TEST_F(SettingsPagesTest, ComingBackToTheTabClosesAnOpenPage) {
    auto* about = OpenFrom<S::AboutUsUI>("About SettingButton");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->isOpen());
    Testing::ShootIfAsked([&] { RunFrame(); }, "settings_about");
    // The page is left open on purpose while the tab changes. Whether it is closed is checked only
    // after the return.
    home().bottomNavigation()->Select(home().bottomNavigation()->buttons[HomePageUI::homeTabIndex], false);
    RunFor(1.0);
    home().bottomNavigation()->Select(home().bottomNavigation()->buttons[HomePageUI::settingsTabIndex], false);
    RunFor(1.0);
    EXPECT_FALSE(about->isOpen());
    // A depth of 1 is the resting state: the opened page is off the stack and one entry remains.
    EXPECT_EQ(settings->stack()->depth(), 1);
    EXPECT_FALSE(Binding("FollowUs SettingButton").button->gameObject()->activeSelf())
        << "no social channel configured";
}

}  // namespace
