// Finding, joining and running a group against the local world: random groups
// and a search, a profile opened from a result, joining an open group, a
// joining request that the bot leader accepts, and a leader promoting and
// kicking members of his own group.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <boost/json.hpp>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Views/Stepper.h"
#include "Presentation/HomePage/Groups/Browse/Search/AdvancedGroupSearchUI.h"
#include "HomeSceneFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Dialogs/GroupBadgeDialogBox.h"
#include "Presentation/HomePage/Dialogs/GroupMemberDialogBox.h"
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"
#include "Platform/UI/Text.h"
#include "Services/IAccountService.h"
#include "Presentation/HomePage/Groups/AccountSetting/GroupAccountSettingUI.h"
#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/HomePage/Groups/GroupDescription/GroupDescriptionUI.h"
#include "Services/IGroupService.h"

namespace Palquin {
namespace {

using Domain::Enums::GroupJoiningState;
using Domain::Enums::GroupRole;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::GroupMemberDialogBox;
using Presentation::HomePage::Groups::GroupContainerUI;
namespace Profile = Presentation::HomePage::Groups::Browse::Search::Profile;

// The seeded player left out of the seeded group, so he has none.
Testing::LocalServer::WorldTables WithoutGroup() {
    // The tables are copied into `t`, so the removals below change this world alone.
    auto t = Testing::LocalServer::DefaultTables();
    // A reference, so that the erasures reach the group inside `t` and not a copy of it.
    auto& g = t.groups.front();
    std::erase_if(g.members, [](const auto& m) { return m.userId == 1001; });
    // His chat lines go with his membership, so the group keeps no line written by user 1001.
    std::erase_if(g.chat, [](const auto& c) { return c.userId == 1001; });
    return t;
}

// The default world signs the player in as the leader of a group. The helpers below look pages,
// rows and dialogs up again at each call, so a test does not hold on to a row that the list has
// since replaced.
class GroupsBrowseTest : public Testing::HomeSceneFixture {
protected:
    // The tables are a parameter so that a derived fixture can hand in another world. They must be
    // settled here, because sign-in in `SetUp` already works against them.
    explicit GroupsBrowseTest(Testing::LocalServer::WorldTables tables = Testing::LocalServer::DefaultTables())
        : HomeSceneFixture(NoRewardDue(std::move(tables))) {}
    // Signing in comes first: the home scene is entered with the player's data loaded.
    void SetUp() override {
        SignInAndLoad();
        EnterHome();
    }
    // The cast gives null if the home scene holds another kind of container, and callers
    // dereference the result at once, so this is for use after `EnterHome`.
    GroupContainerUI* tab() { return dynamic_cast<GroupContainerUI*>(home().groupContainerUI()); }
    // One profile page serves the whole tab: a search result and the group page's own profile
    // button both open it, and its view mode tells the two uses apart.
    Profile::GroupProfileUI* profile() { return tab()->groupProfileUI; }
    Services::IGroupService& groups() { return Resolve<Services::IGroupService>(); }
    // Counts the requests the local server has received for an operation since the start of the
    // test. The count only grows, so a second search is awaited as 2, not as 1.
    std::size_t Sent(const std::string& operation) { return world->server().RequestsTo("/api/v2/" + operation).size(); }

    // An `ASSERT` returns from the function it stands in, which is why the helpers that use it are
    // void. A failure here ends this helper, not the test that called it.
    void PressTab() {
        ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
        RunFrames(3);
    }
    // The row of a group in a search panel's list.
    Platform::UI::Button* ResultRow(Presentation::HomePage::Groups::Browse::Search::SearchGroupUI& panel,
                                    std::int64_t groupId) {
        // Only rows with a live cell view are found. Data that has arrived is not enough, so
        // callers run a few frames before they look for a row. Cells are matched by object name:
        // group 77 is the cell "Id 77".
        auto* list = panel.scrollController.Get()->scroller();
        for (auto* cell : list->activeCellViews())
            if (cell->gameObject()->name() == "Id " + std::to_string(groupId))
                return cell->GetComponent<Platform::UI::Button>();
        return nullptr;
    }
    // The same lookup in the member list of the open profile, by member id. Null means that no
    // live cell carries that id, as for a member who was kicked.
    Platform::UI::Button* MemberRow(std::int64_t memberId) {
        for (auto* cell : profile()->scrollController.Get()->scroller()->activeCellViews())
            if (cell->gameObject()->name() == "Id " + std::to_string(memberId))
                return cell->GetComponent<Platform::UI::Button>();
        return nullptr;
    }
    // Null stands both for no dialog manager and for no open dialog, so tests can wait for a
    // dialog to appear with `!= nullptr` and to close with `== nullptr`.
    Core::Dialogs::DialogBox* TopDialog() {
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        return dialogs ? dialogs->top() : nullptr;
    }
};

// Here the player belongs to no group, so the tab starts at the description page and leads through
// the account form to the browse page.
class GroupsBrowseWithoutGroupTest : public GroupsBrowseTest {
protected:
    GroupsBrowseWithoutGroupTest() : GroupsBrowseTest(WithoutGroup()) {}

    // From the description page to the browse page with its random groups.
    Presentation::HomePage::Groups::Browse::Search::SearchGroupUI& OpenBrowse() {
        // The checks are `EXPECT` because this function returns a reference, and the bare return
        // inside an `ASSERT` would not compile here.
        PressTab();
        EXPECT_TRUE(RunUntilDelivered([&] { return groups().attemptedGroupData() && tab()->groupDescriptionUI->isOpen(); }));
        EXPECT_EQ(ui.Press(tab()->groupDescriptionUI->button.Get()), UiDriver::PressResult::Pressed);
        // The browse page opens only once this form has been accepted, so the panel is fetched
        // after it.
        FillAccountForm();
        auto& panel = *tab()->browseGroupUI->searchGroupUI.Get();
        EXPECT_TRUE(RunUntilDelivered([&] { return panel.scrollController.Get()->data().size() == 2; }))
            << "random groups: every group but none of the player's";
        // The data is there, but the rows still need frames to get their cell views before
        // `ResultRow` can find them.
        RunFrames(3);
        return panel;
    }
    // Picks option `index` of a form drop-down through its list, as a finger would.
    void Pick(const std::string& dropdown, int index) {
        // The button that opens the list sits inside the form, while the sheet of options hangs
        // beside the form. For "GenderDropdown" and 2 the paths end in
        // "Form/GenderDropdownRow/GenderDropdown/Open" and
        // "GenderDropdownOptions/Sheet/Scroll/Content/Option2".
        const std::string base = "HomeCanvas/Pages/GroupsTab/GroupAccountSettingUI/";
        ASSERT_EQ(ui.Press(base + "Form/" + dropdown + "Row/" + dropdown + "/Open"), UiDriver::PressResult::Pressed);
        // The option can be pressed only after the sheet has opened.
        RunFrames(2);
        ASSERT_EQ(ui.Press(base + dropdown + "Options/Sheet/Scroll/Content/Option" + std::to_string(index)),
                  UiDriver::PressResult::Pressed);
        RunFrames(2);
    }
    // The account form: a name, a gender, Tehran (option 8) and its first city, sent.
    void FillAccountForm() {
        // The form is sent twice: untouched, to see the first check answer, and then filled in.
        // The dialog of the first attempt must be dismissed before the fields can be used.
        auto* form = tab()->accountSettingUI;
        ASSERT_TRUE(form->isOpen());
        RunFrames(2);
        ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return TopDialog() != nullptr; }));
        EXPECT_EQ(TopDialogMessage(), "لطفا جنسیت خود را انتخاب کنید") << "nothing chosen: the gender first";
        ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
        RunFrames(3);
        ASSERT_TRUE(UiDriver::Type(form->fullName.Get(), "مریم رضایی"));
        Pick("GenderDropdown", 2);
        Pick("ProvinceDropdown", 8);
        // Choosing the province brings in its cities, and they arrive by delivery, not at once.
        // Picking a city before the three are there would press an option that does not exist yet.
        ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; })) << "Tehran's cities";
        RunFrames(2);
        // Option 0 is the placeholder, so option 1 is the first real city.
        Pick("CityDropdown", 1);
        ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
        // The confirmation lies over the browse page, so both are awaited, and the dialog is then
        // closed to leave the page free for the next press.
        ASSERT_TRUE(RunUntilDelivered([&] { return tab()->browseGroupUI->isOpen() && TopDialog() != nullptr; }));
        EXPECT_EQ(TopDialogMessage(), "اطلاعات شما ثبت شد");
        ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
        RunFrames(3);
        // The account holds the values behind the options, not their positions: province option 8
        // became `Province::Tehran`, and city option 1 became the city id 2901.
        const auto* account = Resolve<Services::IAccountService>().data();
        EXPECT_EQ(account->fullName, std::optional<std::string>("مریم رضایی"));
        EXPECT_EQ(account->gender, Domain::Enums::Gender::Female);
        EXPECT_EQ(account->province, Domain::Enums::Province::Tehran);
        EXPECT_EQ(account->cityId, std::optional<std::int32_t>(2901));
    }
    // Needs a panel whose rows are already live. The id is compared at the end to show that the
    // pressed row opened its own group and not a neighbour's.
    void OpenProfileOf(Presentation::HomePage::Groups::Browse::Search::SearchGroupUI& panel, std::int64_t groupId) {
        auto* row = ResultRow(panel, groupId);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(ui.Press(row), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return profile()->isOpen(); }));
        RunFrames(2);
        EXPECT_EQ(profile()->group().id, groupId);
    }
};

TEST_F(GroupsBrowseWithoutGroupTest, AGroupFoundBySearchIsJoinedAndTheTabShowsItsPage) {
    auto& panel = OpenBrowse();
    EXPECT_EQ(Sent("Groups/GetRandomGroups"), 1u);
    ASSERT_TRUE(UiDriver::Type(panel.groupNameInputField.Get(), "دانا"));
    ASSERT_EQ(ui.Press(panel.submitButton.Get()), UiDriver::PressResult::Pressed);
    // The request count rises as soon as the server is asked, before the list shows the answer.
    // The list held two random groups, so its drop to one shows that the result has replaced them.
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("Groups/Search") == 1 && panel.scrollController.Get()->data().size() == 1; }));
    RunFrames(2);
    OpenProfileOf(panel, 77);
    // A player without a group may join from the profile. Group 77 is open, so the direct join
    // button is the one offered.
    EXPECT_EQ(profile()->viewMode(), Profile::GroupProfileViewMode::ViewAndJoin);
    EXPECT_TRUE(profile()->joinButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(profile()->requestJoinButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(profile()->leaveButton.Get()->gameObject()->activeSelf());
    ASSERT_EQ(ui.Press(profile()->joinButton.Get()), UiDriver::PressResult::Pressed);
    // Joining replaces the whole path that led here: the service takes the new group, the group
    // page opens, and both the profile and the browse page close.
    ASSERT_TRUE(RunUntilDelivered([&] { return groups().currentGroup() && tab()->groupUI->isOpen(); }));
    EXPECT_EQ(groups().currentGroup()->id, 77);
    EXPECT_FALSE(profile()->isOpen());
    EXPECT_FALSE(tab()->browseGroupUI->isOpen());
    // The player is looked up in the joined group itself, to see that he entered it as a plain
    // member.
    const auto* me = groups().currentGroup()->GetMember(world->mainPlayerId());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->role, GroupRole::Member);
}

TEST_F(GroupsBrowseWithoutGroupTest, TheAdvancedFiltersNarrowTheSearchAndTheirDefaultsAreNotSent) {
    auto& panel = OpenBrowse();
    auto* filters = panel.advancedSearchUI.Get();
    ASSERT_FALSE(filters->gameObject()->activeSelf()) << "the filters start closed";
    ASSERT_EQ(ui.Press(panel.advancedSearchButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    ASSERT_TRUE(filters->gameObject()->activeInHierarchy());
    EXPECT_FALSE(filters->isChanged());

    // Two presses on "+" of the lowest score: 1000, past group 78's 150 and under group 77's 1590.
    const std::string base = "HomeCanvas/Pages/GroupsTab/BrowseGroupUI/Pages/SearchGroupPage/SearchGroupUI/"
                             "AdvancedGroupSearchUI/Filters/";
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(ui.Press(base + "ScoreStartRow/Value/Stepper/Increase"), UiDriver::PressResult::Pressed);
        RunFrames(1);
    }
    EXPECT_EQ(filters->scoreStart(), 1000);
    EXPECT_EQ(filters->scoreEnd(), std::nullopt) << "the other end stays at its default: not sent";
    // The lowest member count moved up and back: at its default again, so not a filter.
    filters->memberCountStartStepper.Get()->SetIntValue(3);
    filters->memberCountStartStepper.Get()->SetIntValue(1);
    // The default is 1, and a value equal to the default is reported as no filter. The same rule
    // keeps the key out of the request body checked below.
    EXPECT_EQ(filters->memberCountStart(), std::nullopt);
    // Tehran is option 29: the provinces in their own order.
    ASSERT_EQ(ui.Press(base + "ProvinceRow/Value/ProvinceDropdown/Open"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/BrowseGroupUI/Pages/SearchGroupPage/SearchGroupUI/"
                       "AdvancedGroupSearchUI/ProvinceDropdownOptions/Sheet/Scroll/Content/Option29"),
              UiDriver::PressResult::Pressed);
    RunFrames(2);
    // In the account form Tehran is option 8, here it is option 29. The enum value is compared
    // because an option's position means nothing outside its own list.
    EXPECT_EQ(filters->province(), Domain::Enums::Province::Tehran);
    // Closing the panel hides the filters but keeps their values: the search sent below still
    // carries them.
    ASSERT_EQ(ui.Press(filters->closeButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_FALSE(filters->gameObject()->activeSelf());

    // An empty name with changed filters is a search, not random groups.
    ASSERT_EQ(ui.Press(panel.submitButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("Groups/Search") == 1; }));
    // The list starts with two random groups, so a size of one can come only from the search
    // answer.
    ASSERT_TRUE(RunUntilDelivered([&] { return panel.scrollController.Get()->data().size() == 1; }));
    EXPECT_EQ(panel.scrollController.Get()->data().front().id, 77);
    // This is the first search of the test, so `front` is the request that carried the filters.
    const auto body = boost::json::parse(world->server().RequestsTo("/api/v2/Groups/Search").front().body).as_object();
    EXPECT_EQ(body.at("minScore").as_int64(), 1000);
    EXPECT_EQ(body.at("province").as_int64(), static_cast<int>(Domain::Enums::Province::Tehran));
    // `canJoin` goes out even when it is false. The other filters are left out of the body while
    // they stand at their defaults.
    EXPECT_FALSE(body.at("canJoin").as_bool());
    for (const char* absent : {"maxScore", "minMemberCount", "maxMemberCount", "title"}) {
        // Names the key in the failure message, since the check runs four times on one line.
        SCOPED_TRACE(absent);
        EXPECT_FALSE(body.contains(absent));
    }

    // "Only joinable" keeps the open group; the request-only one drops out of a wider search.
    ASSERT_EQ(ui.Press(panel.advancedSearchButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    // The reset takes effect with the press itself, while the panel is still open, so the switch
    // below is the only filter of the next search.
    ASSERT_EQ(ui.Press(filters->defaultValuesButton.Get()), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(filters->isChanged());
    ASSERT_EQ(ui.Press(base + "AvailableGroupsOnlyRow/Switch/Track"), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_TRUE(filters->availableGroupsOnly());
    ASSERT_EQ(ui.Press(filters->closeButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(panel.submitButton.Get()), UiDriver::PressResult::Pressed);
    // The list already held one group, so its size cannot tell the new answer from the old one.
    // The second request is awaited instead, and a few frames then let its answer reach the list.
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("Groups/Search") == 2; }));
    RunFrames(3);
    ASSERT_EQ(panel.scrollController.Get()->data().size(), 1u);
    EXPECT_EQ(panel.scrollController.Get()->data().front().id, 77);

    // Back to the defaults and an empty name: random groups again, for a player without a group.
    ASSERT_EQ(ui.Press(panel.advancedSearchButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    ASSERT_EQ(ui.Press(filters->defaultValuesButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_EQ(ui.Press(filters->closeButton.Get()), UiDriver::PressResult::Pressed);
    // With all filters at their defaults, three spaces count as an empty name, and the submit
    // button asks for random groups again. The count becomes 2 because opening the page had asked
    // once.
    ASSERT_TRUE(UiDriver::Type(panel.groupNameInputField.Get(), "   "));
    ASSERT_EQ(ui.Press(panel.submitButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Sent("Groups/GetRandomGroups") == 2; }));
    EXPECT_EQ(Sent("Groups/Search"), 2u) << "white space alone is no name";
}

TEST_F(GroupsBrowseWithoutGroupTest, TheEndsOfARangeNeverCross) {
    auto& panel = OpenBrowse();
    auto* filters = panel.advancedSearchUI.Get();
    ASSERT_EQ(ui.Press(panel.advancedSearchButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    // The four steppers form two pairs. Within a pair the low end must not exceed the high end,
    // whichever of the two is moved.
    auto* lowMembers = filters->memberCountStartStepper.Get();
    auto* highMembers = filters->memberCountEndStepper.Get();
    auto* lowScore = filters->scoreStartStepper.Get();
    auto* highScore = filters->scoreEndStepper.Get();
    struct Case {
        const char* what;
        Core::Views::Stepper* moved;
        int to;
        int low, high;  // the member pair, or the score pair, afterwards
        bool members;
    };
    // The cases build on each other, so their order matters. The member pair goes from 1 and 10 to
    // 20 and 20 when the low end is raised, then to 5 and 5 when the high end is lowered. The
    // score pair goes to 20000 on both ends and then down to 1500.
    const Case cases[] = {
        {"the highest member count down to 10", highMembers, 10, 1, 10, true},
        {"the lowest raised past it drags it up", lowMembers, 20, 20, 20, true},
        {"the highest lowered under it drags it down", highMembers, 5, 5, 5, true},
        {"the lowest score above the highest", lowScore, 20000, 20000, 20000, false},
        {"the highest score under the lowest", highScore, 1500, 1500, 1500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.moved->SetIntValue(c.to);
        // Both ends are read after each move, because the one that was dragged along is the point
        // of the check.
        EXPECT_EQ((c.members ? lowMembers : lowScore)->intValue(), c.low);
        EXPECT_EQ((c.members ? highMembers : highScore)->intValue(), c.high);
    }
    // The pairs end at 5 and 5 and at 1500 and 1500, so there is something for the reset below to
    // undo.
    EXPECT_TRUE(filters->isChanged());
    // Reopening the browse page resets every filter and closes the panel.
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/BrowseGroupUI/Tabs/GroupEditorTab"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/BrowseGroupUI/Tabs/SearchGroupTab"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    EXPECT_FALSE(filters->isChanged());
    EXPECT_FALSE(filters->gameObject()->activeSelf());
}

TEST_F(GroupsBrowseWithoutGroupTest, AJoiningRequestIsAcceptedByTheBotLeaderAndTheGroupOpens) {
    auto& panel = OpenBrowse();
    // Group 78 takes members by request only, so its profile offers the request button in place of
    // the join button.
    OpenProfileOf(panel, 78);
    EXPECT_FALSE(profile()->joinButton.Get()->gameObject()->activeSelf());
    ASSERT_TRUE(profile()->requestJoinButton.Get()->gameObject()->activeSelf());
    ASSERT_EQ(ui.Press(profile()->requestJoinButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    // The cast checks that the press opened the dialog for the request message and not some other
    // one.
    auto* request = dynamic_cast<Presentation::HomePage::Dialogs::RequestJoiningDialogBox*>(TopDialog());
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(UiDriver::Type(request->reuqestMessageInputField.Get(), "سلام، منم بیام؟"));
    ASSERT_EQ(ui.Press(request->sendButton.Get()), UiDriver::PressResult::Pressed);
    // Nothing more is pressed after sending. The group page has to open by what is delivered to
    // the client.
    ASSERT_TRUE(RunUntilDelivered([&] { return groups().currentGroup() && tab()->groupUI->isOpen(); }))
        << "the leader accepted and the game hub said so";
    EXPECT_EQ(groups().currentGroup()->id, 78);
    EXPECT_EQ(Sent("Groups/RequestJoining"), 1u);
    const auto sent = world->server().RequestsTo("/api/v2/Groups/RequestJoining");
    EXPECT_NE(sent.front().body.find("منم بیام"), std::string::npos);
}

TEST_F(GroupsBrowseTest, AMemberSubmittingAnEmptyFormSearchesWithoutTitleOrFilters) {
    PressTab();
    ASSERT_TRUE(RunUntilDelivered([&] { return tab()->groupUI->isOpen(); }));
    RunFrames(3);
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/GroupUI/Tabs/Strip/SearchTab"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    // The group page has a search panel of its own, a different object from the one on the browse
    // page that `OpenBrowse` returns.
    auto& panel = *tab()->groupUI->searchGroupUI.Get();
    EXPECT_EQ(Sent("Groups/GetRandomGroups"), 0u) << "a member is not offered random groups";
    ASSERT_EQ(ui.Press(panel.submitButton.Get()), UiDriver::PressResult::Pressed);
    // No random groups were requested, so these two results come from the search itself.
    ASSERT_TRUE(RunUntilDelivered([&] { return panel.scrollController.Get()->data().size() == 2; }));
    const auto body = boost::json::parse(world->server().RequestsTo("/api/v2/Groups/Search").front().body).as_object();
    // `canJoin` is the single key sent: an empty title and untouched filters leave no trace in the
    // body.
    EXPECT_EQ(body.size(), 1u) << boost::json::serialize(body);
    EXPECT_FALSE(body.at("canJoin").as_bool());
}

TEST_F(GroupsBrowseTest, TheLeaderPromotesAndKicksMembersFromTheProfileOfHisGroup) {
    PressTab();
    ASSERT_TRUE(RunUntilDelivered([&] { return tab()->groupUI->isOpen(); }));
    RunFrames(3);
    ASSERT_EQ(ui.Press(tab()->groupUI->groupProfileButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return profile()->isOpen(); }));
    RunFrames(3);
    // For the player's own group the same profile page opens in its edit mode, which brings the
    // leave button and the member actions.
    EXPECT_EQ(profile()->viewMode(), Profile::GroupProfileViewMode::Edit);
    EXPECT_TRUE(profile()->leaveButton.Get()->gameObject()->activeSelf());
    EXPECT_EQ(MemberRow(world->mainPlayerId())->onClick.HasListeners(), true) << "rows are tappable";

    // 2002 is a member: the leader may promote or kick.
    ASSERT_EQ(ui.Press(MemberRow(2002)), UiDriver::PressResult::Pressed);
    RunFrames(2);
    auto* dialog = dynamic_cast<GroupMemberDialogBox*>(TopDialog());
    ASSERT_NE(dialog, nullptr);
    // The same value that `OfferFor` gives for a leader facing a member in the table at the end of
    // this file, so the open dialog is tied to that rule.
    EXPECT_EQ(dialog->buttonFlags(), 27);
    ASSERT_EQ(ui.Press(dialog->promoteButton.Get()), UiDriver::PressResult::Pressed);
    // The dialog closes only after the promotion has been delivered, so the roles are read after
    // this wait.
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialog() == nullptr; }));
    // Reads the profile's group again at each call, so it can serve as a wait condition. An empty
    // result means that the id is no longer among the members, which is how a kick shows.
    const auto role = [&](std::int64_t id) {
        for (const auto& m : profile()->group().members)
            if (m.id == id) return std::optional(m.role);
        return std::optional<GroupRole>();
    };
    // The new role must show in two places: in the group held by the profile page and in the
    // current group of the service.
    EXPECT_EQ(role(2002), GroupRole::CoLeader);
    EXPECT_EQ(groups().currentGroup()->GetMember(2002)->role, GroupRole::CoLeader);

    // 2001 is a co-leader: kicked after a confirmation.
    ASSERT_EQ(ui.Press(MemberRow(2001)), UiDriver::PressResult::Pressed);
    RunFrames(2);
    dialog = dynamic_cast<GroupMemberDialogBox*>(TopDialog());
    ASSERT_NE(dialog, nullptr);
    // 31 instead of 27, because this member is already a co-leader and the leader is offered more.
    EXPECT_EQ(dialog->buttonFlags(), 31);
    ASSERT_EQ(ui.Press(dialog->kickButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    // The kick button only opens a question. The request is sent after "Yes".
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return !role(2001).has_value(); }));
    EXPECT_EQ(groups().currentGroup()->GetMember(2001), nullptr);
    // One request each, under different operations: the promotion must not have been sent twice,
    // nor the kick as a change of role.
    EXPECT_EQ(Sent("Groups/Kick"), 1u);
    EXPECT_EQ(Sent("Groups/ChangeGroupRole"), 1u);
}

TEST_F(GroupsBrowseTest, TheLeaderEditsHisGroupsBadgeAndJoiningStateInTheEditor) {
    PressTab();
    ASSERT_TRUE(RunUntilDelivered([&] { return tab()->groupUI->isOpen(); }));
    RunFrames(3);
    ASSERT_EQ(ui.Press(tab()->groupUI->groupProfileButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return profile()->isOpen(); }));
    RunFrames(3);
    ASSERT_TRUE(profile()->editButton.Get()->gameObject()->activeSelf()) << "a leader may edit";
    ASSERT_EQ(ui.Press(profile()->editButton.Get()), UiDriver::PressResult::Pressed);
    // This editor belongs to the tab and works on an existing group. The one on the browse page,
    // used to found a group, is a separate object.
    auto* editor = tab()->groupEditorUI;
    ASSERT_TRUE(RunUntilDelivered([&] { return editor->isOpen(); }));
    RunFrames(2);
    EXPECT_EQ(editor->badgeId(), 3);
    EXPECT_EQ(editor->minLevel(), 1) << "no minimum level: the stepper starts at 1";
    // In this use the form offers its edit button and hides the one that creates a group.
    EXPECT_FALSE(editor->createButton.Get()->gameObject()->activeSelf());
    ASSERT_EQ(ui.Press(editor->groupBadgeButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    auto* picker = dynamic_cast<Presentation::HomePage::Dialogs::GroupBadgeDialogBox*>(TopDialog());
    ASSERT_NE(picker, nullptr);
    // `ItemView(4)` is pressed below. Items count from 0, so there must be at least five.
    EXPECT_GT(picker->badgeCount(), 4u);
    EXPECT_FALSE(picker->ItemView(3)->selected()) << "the current badge is not marked";
    // Pressing a badge both chooses it and closes the picker. There is no separate confirmation.
    ASSERT_EQ(ui.Press(picker->ItemView(4)->button.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialog() == nullptr; }));
    EXPECT_EQ(editor->badgeId(), 4);
    // This option is pressed directly in the form, without opening a sheet first as `Pick` does.
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/GroupEditorUI/Form/JoinStateRow/JoinStateDropdown/RequestOnlyOption"),
              UiDriver::PressResult::Pressed);
    EXPECT_EQ(editor->joinState(), GroupJoiningState::RequestOnly);
    ASSERT_EQ(ui.Press(editor->editButton.Get()), UiDriver::PressResult::Pressed);
    // A successful edit leads back to the profile, so both the closing of the editor and the
    // opening of the profile are awaited.
    ASSERT_TRUE(RunUntilDelivered([&] { return !editor->isOpen() && profile()->isOpen(); }));
    EXPECT_EQ(Sent("Groups/Edit"), 1u);
    // The edit has to reach the profile page, its visible text and the service's current group,
    // which are checked in turn.
    EXPECT_EQ(profile()->group().badge, 4);
    EXPECT_EQ(profile()->group().joiningState, GroupJoiningState::RequestOnly);
    EXPECT_EQ(groups().currentGroup()->badge(), 4);
    EXPECT_EQ(profile()->joiningStateText.Get()->text(), "فقط با درخواست");
}

TEST_F(GroupsBrowseWithoutGroupTest, APlayerWithEnoughCoinsFoundsAGroupAndLeadsIt) {
    OpenBrowse();
    auto* browse = tab()->browseGroupUI;
    EXPECT_TRUE(browse->isSearchGroupUIActive()) << "the browse page opens on its search tab";
    ASSERT_EQ(ui.Press("HomeCanvas/Pages/GroupsTab/BrowseGroupUI/Tabs/GroupEditorTab"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_TRUE(browse->isGroupEditorUIActive());
    auto* editor = browse->groupEditorUI.Get();
    ASSERT_TRUE(editor->gameObject()->activeInHierarchy());
    EXPECT_EQ(editor->badgeId(), 0) << "the tab shows a reset form";
    EXPECT_EQ(editor->joinState(), GroupJoiningState::Open);
    EXPECT_TRUE(editor->createButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(editor->editButton.Get()->gameObject()->activeSelf());
    EXPECT_EQ(editor->priceCreateButton.Get()->text(), "200 سکه");
    // The balance is read before the press, as a plain number, to compare with the balance after
    // the price of 200 has been taken.
    const auto coins = Resolve<Services::IAccountService>().data()->coins();
    // Nothing has been typed or chosen in the form: it is sent in its reset state.
    ASSERT_EQ(ui.Press(editor->createButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return groups().currentGroup() && tab()->groupUI->isOpen(); }));
    EXPECT_EQ(Sent("Groups/Create"), 1u);
    // Founding a group makes the player its leader, unlike joining one, which makes him a member.
    EXPECT_EQ(groups().currentGroupUserRole(), GroupRole::Leader);
    EXPECT_EQ(Resolve<Services::IAccountService>().data()->coins(), coins - 200);
}

// A city option the form holds no city for (the options out of step with the list
// behind them) must not be sent as some other city, nor end the press in silence.
TEST_F(GroupsBrowseWithoutGroupTest, ACityOptionWithNoCityBehindItAsksForTheCityAndSendsNothing) {
    // `OpenBrowse` is not used here, since it would send a valid form and leave this page.
    PressTab();
    ASSERT_TRUE(RunUntilDelivered([&] { return groups().attemptedGroupData() && tab()->groupDescriptionUI->isOpen(); }));
    ASSERT_EQ(ui.Press(tab()->groupDescriptionUI->button.Get()), UiDriver::PressResult::Pressed);
    auto* form = tab()->accountSettingUI;
    ASSERT_TRUE(form->isOpen());
    RunFrames(2);
    ASSERT_TRUE(UiDriver::Type(form->fullName.Get(), "مریم رضایی"));
    Pick("GenderDropdown", 2);
    Pick("ProvinceDropdown", 8);
    ASSERT_TRUE(RunUntilDelivered([&] { return form->cityOptions().size() == 3; })) << "Tehran's cities";
    RunFrames(2);
    auto* city = form->cityDropdown.Get();
    // The list held the placeholder at 0 and three cities at 1 to 3. The added entry is number 4,
    // while the form still knows three cities, so nothing stands behind it.
    city->AddOptions({"شهری بیرون از فهرست"});
    // Set without notification, so that no change handler reacts before the form is submitted with
    // this choice.
    city->SetValueWithoutNotify(4);

    ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialog() != nullptr; }));
    // The same message as for no city at all: an option that leads to no city is treated as not
    // chosen.
    EXPECT_EQ(TopDialogMessage(), "لطفا شهر خود را وارد کنید");
    EXPECT_EQ(Sent("Accounts/SetProfile"), 0u);
    EXPECT_EQ(city->value(), 0) << "back at the placeholder";
    // The extra entry is gone. The list was rebuilt from five options to four, so it matches the
    // cities behind it again.
    EXPECT_EQ(city->options().size(), 4u) << "the placeholder and Tehran's three cities, nothing else";
    ASSERT_EQ(PressOnTopDialog("Ok"), UiDriver::PressResult::Pressed);
    RunFrames(3);

    // The form must still work after the refusal: a real city goes through, and the first and only
    // profile request is sent.
    Pick("CityDropdown", 1);
    ASSERT_EQ(ui.Press(form->submitProfileButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return tab()->browseGroupUI->isOpen() && TopDialog() != nullptr; }));
    EXPECT_EQ(Sent("Accounts/SetProfile"), 1u);
    EXPECT_EQ(TopDialogMessage(), "اطلاعات شما ثبت شد");
    EXPECT_EQ(Resolve<Services::IAccountService>().data()->cityId, std::optional<std::int32_t>(2901));
}

// A plain test without the fixture: the check is a free function of the option numbers and the
// name, so no world or scene is needed.
TEST(GroupAccountForm, TheChecksRunInOrderAndTheFirstFailureIsShown) {
    namespace Form = Presentation::HomePage::Groups::AccountSetting;
    // The numbers are positions in the drop-downs, with 0 for nothing chosen. An empty `message`
    // means that the form passes.
    struct Case {
        int gender, province, city;
        std::optional<std::string> name;
        std::optional<std::string> message;
    };
    // The first row fails every check but reports the gender alone. Three is the least length,
    // counted in UTF-16 units: "رض" has 2 and fails though it takes 4 bytes in UTF-8, while the
    // emoji with "a" has 2 + 1 = 3 and passes though it is only two characters.
    const Case cases[] = {
        {0, 0, 0, std::nullopt, "لطفا جنسیت خود را انتخاب کنید"},
        {1, 0, 0, "علی رضا", "لطفا استان خود را انتخاب کنید"},
        {1, 8, 0, "علی رضا", "لطفا شهر خود را وارد کنید"},
        {2, 8, 1, std::nullopt, "نام خود را وارد کنید"},
        {2, 8, 1, "", "نام خود را وارد کنید"},
        {2, 8, 1, "رض", "نام شما باید حداقل شامل 3 حرف باشد"},
        {2, 8, 1, "   ", std::nullopt},  // spaces count: the name is not trimmed
        {2, 8, 1, "علی", std::nullopt},
        {2, 8, 1, "😀a", std::nullopt},  // an emoji is two UTF-16 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("<none>"));
        EXPECT_EQ(Form::CheckProfileForm(c.gender, c.province, c.city, c.name), c.message);
    }
}

TEST(GroupProfileButtons, TheActionsFollowTheRelationToTheGroup) {
    using M = Profile::GroupProfileViewMode;
    using S = GroupJoiningState;
    // `role` is the player's role in the group shown, empty when he has none there.
    struct Case {
        M mode;
        S state;
        std::optional<GroupRole> role;
        Profile::ProfileButtons buttons;
    };
    // Without edit mode the joining state decides, and a closed group offers nothing. In edit mode
    // the state plays no part in these rows: a plain member gets one button, and the other rows
    // get two.
    const Case cases[] = {
        {M::ViewAndJoin, S::Open, std::nullopt, {true, false, false, false}},
        {M::ViewAndJoin, S::RequestOnly, std::nullopt, {false, true, false, false}},
        {M::ViewAndJoin, S::Close, std::nullopt, {false, false, false, false}},
        {M::ViewOnly, S::Open, GroupRole::Leader, {false, false, false, false}},
        {M::Edit, S::Open, GroupRole::Member, {false, false, true, false}},
        {M::Edit, S::Close, GroupRole::CoLeader, {false, false, true, true}},
        {M::Edit, S::RequestOnly, GroupRole::Leader, {false, false, true, true}},
        {M::Edit, S::Open, std::nullopt, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        // Packs mode and state into one number for the failure message, with the mode in the tens
        // and the state in the units.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.state));
        EXPECT_EQ(Profile::ButtonsFor(c.mode, c.state, c.role), c.buttons);
    }
}

TEST(GroupMemberDialogButtons, TheOfferFollowsBothRoles) {
    // `player` is the one who opens the dialog and is empty if he has no role. `member` is the one
    // whose row was pressed.
    struct Case {
        std::optional<GroupRole> player;
        GroupRole member;
        int flags;
        const char* promote;
        const char* demote;
    };
    // 17 is the answer whenever the player does not stand above the member, a leader facing a
    // leader included. Only a leader gets the promote and demote texts: a co-leader above a member
    // has other flags, 25, but both texts empty.
    const Case cases[] = {
        {GroupRole::Leader, GroupRole::Member, 27, "ارتقا به معاون", ""},
        {GroupRole::Leader, GroupRole::CoLeader, 31, "واگذاری مدیریت", "تنزل به عضو"},
        {GroupRole::Leader, GroupRole::Leader, 17, "", ""},
        {GroupRole::CoLeader, GroupRole::Member, 25, "", ""},
        {GroupRole::CoLeader, GroupRole::CoLeader, 17, "", ""},
        {GroupRole::CoLeader, GroupRole::Leader, 17, "", ""},
        {GroupRole::Member, GroupRole::Member, 17, "", ""},
        {std::nullopt, GroupRole::Member, 17, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.member));
        // The offer is computed from the two roles alone, so the whole table runs without opening
        // a dialog.
        const auto offer = GroupMemberDialogBox::OfferFor(c.player, c.member);
        EXPECT_EQ(offer.flags, c.flags);
        EXPECT_EQ(offer.promoteText, c.promote);
        EXPECT_EQ(offer.demoteText, c.demote);
    }
}

}  // namespace
}  // namespace Palquin
