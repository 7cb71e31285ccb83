// Pictures of the groups tab for a person to look at: with PALQUIN_SCREENSHOT_DIR
// set and a display (xvfb-run), the group page with a chat of several kinds of
// events and the sticker picker are drawn in the desktop window and written
// there as PNG files. Skipped otherwise; it checks nothing a reader could not
// see in the picture.

#include <cstdlib>

#include <boost/json.hpp>

#include "Core/Dialogs/DialogBoxManager.h"
#include "HomeSceneFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/Button.h"
#include "Presentation/HomePage/Groups/AccountSetting/GroupAccountSettingUI.h"
#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/AdvancedGroupSearchUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"
#include "Presentation/HomePage/Groups/GroupDescription/GroupDescriptionUI.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/InputField.h"
#include "Presentation/HomePage/Settings/AccountSettingUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/HomePage/Groups/Group/Chat/GroupChatUI.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Services/IGroupService.h"
#include "Services/IMessagingService.h"

namespace Palquin {
namespace {

using Domain::Enums::GroupEventType;

// Holds the desktop window that the scene is drawn in and the folder for the pictures. The fixture
// owns the window from `SetUp` to `TearDown`. Derived fixtures can pass another world, as in the
// browse test further down.
class GroupsScreenshotTest : public Testing::HomeSceneFixture {
protected:
    explicit GroupsScreenshotTest(Testing::LocalServer::WorldTables tables = Testing::LocalServer::DefaultTables())
        : HomeSceneFixture(NoRewardDue(std::move(tables))) {}
    void SetUp() override {
        const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR");
        // The skip returns from `SetUp` before a window or a world session is started, and the
        // test body is then not run.
        if (!dir || !Platform::Render::DesktopWindow::DisplayAvailable()) GTEST_SKIP() << "no screenshot folder or display";
        folderOut = dir;
        std::string error;
        // Null means that no window could be opened, with the reason in `error`. The `ASSERT`
        // stops here so that nothing below uses a missing window.
        window = Platform::Render::DesktopWindow::Open({}, &error);
        ASSERT_NE(window, nullptr) << error;
        // Attached before signing in and entering the scene, so the window is already in place
        // when the first page appears.
        window->Attach();
        SignInAndLoad();
        // The stickers are loaded ahead of the home scene: the chat test encodes one of them and
        // later opens the picker.
        Resolve<Services::IMessagingService>().LoadStickers();
        EnterHome();
    }
    // Runs after a skipped `SetUp` too. The pointer is then empty and resetting it does nothing.
    void TearDown() override { window.reset(); }
    // Runs three frames before the capture, so a caller may shoot right after a change.
    // "group-page" becomes "group-page.png" in the chosen folder. A failed write is an `EXPECT`,
    // so the remaining pictures are still taken.
    void Shoot(const std::string& name) {
        RunFrames(3);
        std::string error;
        EXPECT_TRUE(Platform::Render::Png::Write(folderOut + "/" + name + ".png", window->Capture(), &error)) << error;
    }
    // The payload is nested as text: "event" holds serialized JSON, not an object, so the receiver
    // has to parse it a second time.
    static boost::json::value Event(std::int64_t id, GroupEventType type, const boost::json::object& payload) {
        return boost::json::object{{"id", id},
                                   {"createdDate", "2026-12-28T20:00:00"},
                                   {"eventType", static_cast<int>(type)},
                                   {"event", boost::json::serialize(payload)}};
    }
    // The hub message takes a list of arguments, so the single event is wrapped in an array of
    // one.
    void Push(boost::json::value event) { world->groupHub().Push("MessageReceived", boost::json::array{std::move(event)}); }

    std::string folderOut;
    // Empty until `SetUp` has opened the window, and empty for good in a skipped test.
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(GroupsScreenshotTest, GroupPageChatAndStickerPicker) {
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), Platform::UI::UiDriver::PressResult::Pressed);
    auto* tab = dynamic_cast<Presentation::HomePage::Groups::GroupContainerUI*>(home().groupContainerUI());
    ASSERT_TRUE(RunUntilDelivered([&] { return tab->groupUI->isOpen(); }));
    RunFrames(5);
    Shoot("group-page");
    // A sticker travels as the text of an ordinary message, so the third event below has the type
    // `Message` and this string as its content.
    const std::string sticker = Resolve<Services::IMessagingService>().EncodeSticker(2);
    Push(Event(9001, GroupEventType::Join, {{"userDisplayName", "مهمان"}, {"userId", 3001}}));
    Push(Event(9002, GroupEventType::ChangedRole,
               {{"newGroupRole", 1}, {"oldGroupRole", 2}, {"userDisplayName", "نیما"}, {"userId", 2002}}));
    // Here the sender is an object of its own with level and role, while the join and role events
    // above carry name and id directly in the payload.
    Push(Event(9003, GroupEventType::Message,
               {{"message", sticker},
                {"user", boost::json::object{{"id", 2001}, {"displayName", "سارا"}, {"level", 7}, {"groupRole", 1}}}}));
    Push(Event(9004, GroupEventType::RequestDonation,
               {{"donationCapacity", 1},
                {"donationType", 0},
                {"donors", boost::json::array{boost::json::object{
                               {"donate", 1}, {"user", boost::json::object{{"id", 2002}, {"displayName", "نیما"}}}}}},
                {"user", boost::json::object{{"id", 2001}, {"displayName", "سارا"}, {"groupRole", 1}}}}));
    Push(Event(9005, GroupEventType::RequestJoining,
               {{"message", "سلام"}, {"userDisplayName", "تازه‌وارد"}, {"userId", 3002}}));
    // Five events are pushed, so a count of eight is reached only together with at least three
    // others in the group's chat.
    ASSERT_TRUE(RunUntilDelivered([&] { return Resolve<Services::IGroupService>().currentGroup()->events.size() >= 8; }));
    RunFrames(5);
    Shoot("group-chat-events");
    auto* chat = tab->groupUI->groupChatUI.Get();
    ASSERT_EQ(ui.Press(chat->stickerButton.Get()), Platform::UI::UiDriver::PressResult::Pressed);
    RunFrames(5);
    Shoot("sticker-picker");
    // Leaves the sticker picker, so that it does not lie over the tab strip pressed next.
    Platform::UI::UiDriver::PressBack();
    RunFrames(5);
    // The search tab of the group page, then a result's profile.
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/GroupUI/Tabs/Strip/SearchTab"), Platform::UI::UiDriver::PressResult::Pressed);
    RunFrames(3);
    auto* search = tab->groupUI->searchGroupUI.Get();
    ASSERT_EQ(ui.Press(search->submitButton.Get()), Platform::UI::UiDriver::PressResult::Pressed);
    // The form is sent empty, and the two groups found fill the list for the picture.
    ASSERT_TRUE(RunUntilDelivered([&] { return search->scrollController.Get()->data().size() == 2; }));
    RunFrames(5);
    Shoot("group-search");
    // The only press here that tells the driver to ignore what covers the button. It opens the
    // player's own group from the group page, not a row of the result list.
    ASSERT_EQ(ui.Press(tab->groupUI->groupProfileButton.Get(), Platform::UI::UiDriver::Cover::Ignore),
              Platform::UI::UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return tab->groupProfileUI->isOpen(); }));
    RunFrames(5);
    Shoot("group-profile");
}

// The seeded player out of his group, with his profile already filled, so the tab
// leads him from its description straight through the form to the browse page.
Testing::LocalServer::WorldTables WithoutGroup() {
    // The helper of the same name in the browse tests does not clash with this one: each stands in
    // an unnamed namespace of its own source file.
    auto t = Testing::LocalServer::DefaultTables();
    auto& g = t.groups.front();
    std::erase_if(g.members, [](const auto& m) { return m.userId == 1001; });
    std::erase_if(g.chat, [](const auto& c) { return c.userId == 1001; });
    return t;
}

// Inherits the window, the folder and the skip from its base. Only the world differs, with a
// player who belongs to no group.
class GroupsBrowseScreenshotTest : public GroupsScreenshotTest {
protected:
    GroupsBrowseScreenshotTest() : GroupsScreenshotTest(WithoutGroup()) {}
};

TEST_F(GroupsBrowseScreenshotTest, BrowsePageFiltersAndEditorTab) {
    using Platform::UI::UiDriver;
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
    auto* tab = dynamic_cast<Presentation::HomePage::Groups::GroupContainerUI*>(home().groupContainerUI());
    ASSERT_TRUE(RunUntilDelivered([&] { return tab->groupDescriptionUI->isOpen(); }));
    RunFrames(5);
    Shoot("group-description");
    // Pressed while the description page is open, this leads to the account form, which has to be
    // sent before the browse page can be pictured.
    ASSERT_EQ(ui.Press(tab->groupDescriptionUI->button.Get()), UiDriver::PressResult::Pressed);
    RunFrames(5);
    Shoot("group-account-form");
    // The form sent as the player fills it: a name, a gender, Tehran and its first city.
    auto* form = tab->accountSettingUI;
    ASSERT_TRUE(UiDriver::Type(form->fullName.Get(), "مریم رضایی"));
    // The drop-downs are set directly, without opening their sheets, since the pictures need only
    // the filled result.
    form->genderDropdown.Get()->SetValue(2);
    form->provinceDropdown.Get()->SetValue(8);
    // The cities arrive after the province is set, and the city can be chosen only once all three
    // are there.
    ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; }));
    form->cityDropdown.Get()->SetValue(1);
    ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return tab->browseGroupUI->isOpen(); }));
    // The confirmation opens over the browse page and would otherwise be in the next pictures.
    ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
    auto* search = tab->browseGroupUI->searchGroupUI.Get();
    // These are the random groups shown to a player without one. No search has been submitted yet.
    ASSERT_TRUE(RunUntilDelivered([&] { return search->scrollController.Get()->data().size() == 2; }));
    RunFrames(5);
    Shoot("group-browse-search");
    ASSERT_EQ(ui.Press(search->advancedSearchButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(5);
    Shoot("group-search-filters");
    // The filter panel is closed before the tab is changed, so that it does not lie over the tabs.
    ASSERT_EQ(ui.Press(search->advancedSearchUI.Get()->closeButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/BrowseGroupUI/Tabs/GroupEditorTab"), UiDriver::PressResult::Pressed);
    RunFrames(5);
    Shoot("group-editor-tab");
}

// The profile form of the settings tab, filled, and its province sheet open.
TEST_F(GroupsScreenshotTest, AccountProfileForm) {
    using Platform::UI::UiDriver;
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/SettingsTabButton"), UiDriver::PressResult::Pressed);
    RunFrames(10);
    Shoot("settings-menu");
    // Opened by a call on the home page and not by a press, so its result has to be checked.
    ASSERT_TRUE(home().OpenAccountSettingUI());
    RunFrames(5);
    // The form is searched for below the settings page and comes back null if it is not there,
    // hence the check that follows.
    auto* form = home().pageNavigation()->pages[Presentation::HomePage::HomePageUI::settingsTabIndex]
                     ->GetComponentInChildren<Presentation::HomePage::Settings::AccountSettingUI>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(UiDriver::Type(form->fullName.Get(), "مریم رضایی"));
    // The values are positions in the lists, not the dates themselves: 33 picks the option with
    // that number, not a year.
    form->yearDropdown.Get()->SetValue(33);
    form->monthDropdown.Get()->SetValue(2);
    form->dayDropdown.Get()->SetValue(8);
    form->genderDropdown.Get()->SetValue(2);
    form->provinceDropdown.Get()->SetValue(8);
    ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; }));
    // Set after the wait, when the options of the chosen province exist.
    form->cityDropdown.Get()->SetValue(2);
    Shoot("account-form");
    // Finds the drop-down's own "Open" child and presses its button, as a player would, so that
    // the sheet really opens. The frames run by `Shoot` then let it be drawn.
    ASSERT_EQ(ui.Press(form->provinceDropdown.Get()->gameObject()->rectTransform().Find("Open")->gameObject()
                           ->GetComponent<Platform::UI::Button>()),
              UiDriver::PressResult::Pressed);
    Shoot("account-form-provinces");
}

}  // namespace
}  // namespace Palquin
