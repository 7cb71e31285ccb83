// The pages about other players against the local world: the friends page's
// three tabs (friends with removal and the friendly-match setting, requests
// accepted and rejected, the user search with its filters), the inviters page
// with its claims and the invitation dialog's code redemption..

#include "MatchScreenFixture.h"

#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Views/Stepper.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Dialogs/RedeemInviterCodeDialogBox.h"
#include "Presentation/HomePage/Dialogs/RequestFriendlyGameDialogBox.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendPages.h"
#include "Presentation/HomePage/Home/Friends/FriendsUI.h"
#include "Presentation/HomePage/Home/Friends/SearchUsersUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendLists.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendlyGameRequestsUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendsAndRequestersUI.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/MyFriendsUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"
#include "Presentation/HomePage/Home/Inviters/InvitersUI.h"
#include "Services/IAccountService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Core::Dialogs::WarningMessageBox;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::RedeemInviterCodeDialogBox;
using Presentation::HomePage::Dialogs::RequestFriendlyGameDialogBox;
using Presentation::HomePage::Home::FriendsAndRequesters::FriendPages;
using Presentation::HomePage::Home::FriendsAndRequesters::FriendsAndRequestersUI;
namespace Home = Presentation::HomePage::Home;

namespace {

// The world's seeded relations of the player (1001): friends 2001 (online) and
// 2003, a friendly-match request from 2002, and two players who registered with
// the player's code, 3101 with a reward of 100 to claim and 3102 already claimed.
constexpr std::int64_t friendOnline = 2001;
constexpr std::int64_t friendOffline = 2003;
constexpr std::int64_t requester = 2002;
constexpr std::int64_t invitedUnclaimed = 3101;

// Builds the friend pages next to the menu of the match screen fixture. The tests mostly press a
// real button, wait with Settled(), then compare three things: the rows the page holds, the calls
// the server received and the state the world or the account service keeps.
class FriendsPagesTest : public Testing::MatchScreenFixture {
protected:
    void SetUp() override {
        Presentation::HomePage::Dialogs::UserDialogBox::Register(*manager);
        OpenHome();
        pages = FriendPages::Build(canvas, root->container());
        {
            // The menu's links are copied, two of them replaced and the whole set handed back, so
            // the links the fixture made stay as they were. Without this step the menu's friends
            // and inviters buttons would not lead to the pages built here.
            auto links = gameMenu->links();
            links.friendsAndRequesters = pages.friendsAndRequesters;
            links.invitersUI = pages.inviters;
            gameMenu->Link(std::move(links));
        }
        RunFrames(2);
    }

    // Looked up afresh on each call instead of being kept, so a test never holds on to a panel
    // that has been replaced.
    Home::GameMenu::Scroller::MainPanelView* Panel() {
        return canvas->GetComponentInChildren<Home::GameMenu::Scroller::MainPanelView>();
    }
    // Counts from the start of the world, not from the last check. A test that cares about one
    // action takes the count before it and compares the difference.
    std::size_t Calls(const std::string& path) const {
        return world->server().RequestsTo("/api/v" + world->apiVersion() + "/" + path).size();
    }
    // The runner has run every queued call (a page may queue a second one as the
    // first ends), and its progress box is gone: three quiet frames in a row.
    bool Settled() {
        auto& runner = Get<Presentation::ServiceRunners::ServiceRunner>();
        int quiet = 0;
        // A busy frame sets the count back to zero. With idle, idle, busy, idle, idle, idle the
        // wait ends at the sixth frame, not the third, so a short gap between two queued calls is
        // not taken for the end.
        return RunUntil([&] {
            quiet = Idle() && runner.currentProgressBox() == nullptr ? quiet + 1 : 0;
            return quiet >= 3;
        }, 3000);
    }
    // Null until the warning box on top has opened, so the tests can wait on it and then read its
    // text or press its buttons at once.
    WarningMessageBox* Box() const {
        auto* box = dynamic_cast<WarningMessageBox*>(manager->top());
        return box && box->opened() ? box : nullptr;
    }
    // The same check as Box() for a dialog type of the caller's choice.
    template <class D>
    D* Top() const {
        auto* box = dynamic_cast<D*>(manager->top());
        return box && box->opened() ? box : nullptr;
    }
    // The button must belong to the top dialog. The weak handle is taken before the press because
    // the press may destroy that dialog. Returning only once it is gone means a following Box()
    // cannot find the box that was just answered.
    void Answer(Platform::UI::Button* button) {
        Platform::Engine::Weak<Core::Dialogs::DialogBox> top = manager->top();
        ASSERT_EQ(UiDriver::Press(button), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return top.IsGone(); }, 240));
    }
    // The ids the friends tab shows, in its order.
    std::vector<std::int64_t> FriendRows() {
        std::vector<std::int64_t> ids;
        // Read from the list's data and not from its cells, so the result does not depend on which
        // cells are currently built.
        for (const auto& row : pages.friendsAndRequesters->myFriendsUI->leagueScrollController->data())
            ids.push_back(row.id);
        return ids;
    }
    // The shown cell of that kind for the row of `id`.
    template <class Cell>
    Cell* CellOf(std::int64_t id) {
        // A cell's object carries its row's id as its name, which is what ties it to the row: the
        // cell for 2003 is named "2003". Null when no cell of that type has the name.
        for (auto* cell : canvas->GetComponentsInChildren<Cell>())
            if (cell->gameObject()->name() == std::to_string(id)) return cell;
        return nullptr;
    }
    // Goes through the menu's own button, so it also covers the link made in SetUp, and returns
    // after the page's first load.
    void OpenFriends() {
        ASSERT_EQ(UiDriver::Press(Panel()->friendsAndRequestersButton), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(Settled());
    }
    // Switching a tab may load data, so the wait here keeps the tests from reading a list that is
    // still on its way.
    void SelectTab(int index) {
        pages.friendsAndRequesters->tabContainer->Select(index, false);
        ASSERT_TRUE(Settled());
    }
    // Does nothing unless the screenshot directory is set in the environment. When no offscreen
    // window can be opened the picture is skipped and the test goes on.
    void ShootIfAsked(const std::string& name) {
        if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
        std::string error;
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, name));
        }
    }

    Home::Inviters::InvitersUI* inviters() { return pages.inviters; }
    // The row with the open reward. The claim tests read the same row as data()[0], so they rely
    // on the world listing this player first.
    Home::Inviters::MyInviterItemView* FirstCell() { return CellOf<Home::Inviters::MyInviterItemView>(invitedUnclaimed); }

    FriendPages pages;
};

TEST_F(FriendsPagesTest, TheFriendsTabListsTheFriendsAndRemovesOneOnlyAfterYes) {
    OpenFriends();
    EXPECT_TRUE(pages.friendsAndRequesters->isOpen());
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf()) << "the menu hides under the page";
    EXPECT_EQ(FriendRows(), (std::vector<std::int64_t>{friendOnline, friendOffline}));
    ShootIfAsked("friends_page");
    // Taken after the page has loaded, so the comparison with loads + 1 further down counts only
    // the reload that follows the removal.
    const auto loads = Calls("Users/GetFriends");

    auto* cell = CellOf<Home::FriendsAndRequesters::MyFriendItemView>(friendOffline);
    ASSERT_NE(cell, nullptr);
    auto* remove = cell->delete_;
    ASSERT_EQ(UiDriver::Press(remove), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }, 120));
    EXPECT_EQ(Box()->message(), std::optional<std::string>("مطمئنی؟"));
    Answer(Box()->noButton.Get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Calls("Users/RemoveFriend"), 0u) << "no sends nothing";

    // The cell is looked up again because the list may have rebuilt its cells since the first
    // press.
    ASSERT_EQ(UiDriver::Press(CellOf<Home::FriendsAndRequesters::MyFriendItemView>(friendOffline)->delete_),
              UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }, 120));
    Answer(Box()->yesButton.Get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Calls("Users/RemoveFriend"), 1u);
    EXPECT_EQ(Calls("Users/GetFriends"), loads + 1) << "the list comes again from the server";
    EXPECT_EQ(FriendRows(), std::vector<std::int64_t>{friendOnline});
    // The world's own record is checked as well, so a row that only vanished from the screen would
    // not pass.
    EXPECT_EQ(world->Player(world->mainPlayerId())->friends, std::vector<std::int64_t>{friendOnline});
}

TEST_F(FriendsPagesTest, TheFriendlyMatchSettingStartsAtTheStoredValueAndKeepsWhatTheServerTook) {
    OpenFriends();
    auto* dropdown = pages.friendsAndRequesters->myFriendsUI->friendlyGameStateSliderDropDown;
    EXPECT_EQ(dropdown->value(), 0);
    // Setting the dropdown to the stored value must not count as a change by the player, or each
    // opening of the page would send the setting back.
    EXPECT_EQ(Calls("Settings/SetFriendlyGameRequestStatus"), 0u) << "the start value is not sent back";

    ASSERT_TRUE(UiDriver::Tap(*dropdown->gameObject()));
    RunFrames(2);
    ASSERT_TRUE(dropdown->isExpanded());
    // The option is pressed as a player would do it, in the opened list, so the send is triggered
    // by the dropdown's own change and not by a direct call.
    ASSERT_EQ(UiDriver::Press(UiDriver::FindComponent<Platform::UI::Button>(dropdown->gameObject()->path() +
                                                                            "/Options/Option2")),
              UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(dropdown->value(), 2);
    const auto sent = world->server().RequestsTo("/api/v" + world->apiVersion() + "/Settings/SetFriendlyGameRequestStatus");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("\"friendlyGameRequestStatus\":2"), std::string::npos) << sent[0].body;
    // Dropdown value 2 stands for Close: the number goes out in the request body, and the account
    // data holds the matching enum value once the server has accepted it.
    EXPECT_EQ(Get<Services::IAccountService>().data()->friendlyGameRequest, Domain::Enums::FriendlyGameRequest::Close);
}

TEST_F(FriendsPagesTest, ARequestAcceptedStartsAFriendlyMatchAndLeavesTheListThroughTheReload) {
    OpenFriends();
    SelectTab(FriendsAndRequestersUI::REQUESTERS_INDEX);
    auto* requests = pages.friendsAndRequesters->friendlyGameRequestsUI;
    EXPECT_TRUE(requests->gameObject()->activeInHierarchy());
    EXPECT_FALSE(pages.friendsAndRequesters->myFriendsUI->gameObject()->activeInHierarchy());
    // The world seeds a single request, so the row pressed below is the only one there is.
    ASSERT_EQ(requests->leagueScrollController->data().size(), 1u);
    EXPECT_EQ(requests->leagueScrollController->data()[0].id, requester);
    ShootIfAsked("friendly_requests");

    auto* row = CellOf<Home::FriendsAndRequesters::FriendlyGameRequestsItemView>(requester);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(UiDriver::Press(row->acceptButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Calls("TurnBasedGames/AcceptFriendlyGame"), 1u);
    for (const auto& row : requests->leagueScrollController->data())
        EXPECT_NE(row.id, requester) << "the answered request left with the reload";
    // The match is made on the server. The game data has to be fetched again before the helper
    // service can know about it.
    ReloadGameData();
    bool matchWithRequester = false;
    // With no games loaded the loop runs over an empty list and the check below fails in the
    // normal way. The requester is looked for on both sides, since the test does not fix who is
    // first user and who is second.
    for (const auto& m : Get<Services::IGameHelperService>().games().value_or(std::vector<Services::GamePtr>{}))
        if (m && m->type == Domain::Enums::GameType::FriendlyMatch &&
            ((m->firstUser && m->firstUser->id == requester) || (m->secondUser && m->secondUser->id == requester)))
            matchWithRequester = true;
    EXPECT_TRUE(matchWithRequester) << "the accepted request became a match";
}

TEST_F(FriendsPagesTest, TheSearchSendsOnlyTheFiltersSetAndRefusesAnIdThatDoesNotRead) {
    OpenFriends();
    SelectTab(FriendsAndRequestersUI::SEARCH_INDEX);
    EXPECT_GE(Calls("Users/GetGameRequesters"), 1u) << "the requests reload behind the search";
    auto* search = pages.friendsAndRequesters->searchUsersUI;
    ASSERT_TRUE(search->gameObject()->activeInHierarchy());

    // Nothing typed, every range at its default: only the name's key, empty.
    ASSERT_EQ(UiDriver::Press(search->submitButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    auto sent = world->server().RequestsTo("/api/v" + world->apiVersion() + "/Users/Search");
    ASSERT_EQ(sent.size(), 1u);
    // The whole target is compared, so a filter sent at its default value would fail here even if
    // the server ignored it.
    EXPECT_EQ(sent[0].target, "/api/v" + world->apiVersion() + "/Users/Search?displayName=");

    ASSERT_TRUE(UiDriver::Type(search->displayNameInputField, "سارا"));
    ASSERT_EQ(UiDriver::Press(search->submitButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(search->scrollController->data().size(), 1u);
    EXPECT_EQ(search->scrollController->data()[0].id, requester);
    EXPECT_FALSE(search->notFoundNotice->activeSelf());
    ShootIfAsked("user_search");

    // The advanced panel: a range start dragged past its end drags the end along.
    ASSERT_EQ(UiDriver::Press(search->advancedSearchButton), UiDriver::PressResult::Pressed);
    auto* panel = search->advancedSearchUI;
    ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    // The order of the calls matters. With the end at 5, moving the start to 8 pushes the end up
    // to 8. The score range is tried the other way round: with the start at 500, moving the end to
    // 300 pulls the start down to 300. Either way start never exceeds end.
    panel->levelEndStepper->SetIntValue(5);
    panel->levelStartStepper->SetIntValue(8);
    EXPECT_EQ(panel->levelEndStepper->intValue(), 8);
    panel->scoreStartStepper->SetIntValue(500);
    panel->scoreEndStepper->SetIntValue(300);
    EXPECT_EQ(panel->scoreStartStepper->intValue(), 300);
    EXPECT_EQ(panel->levelStart(), 8);
    EXPECT_EQ(panel->levelEnd(), 8);

    struct Case {
        const char* id;
        bool accepted;
    };
    // An empty id means no id filter and is accepted. 9223372036854775807 is the largest signed
    // 64-bit value and must still read, while the twenty nines do not fit and must be refused.
    const Case ids[] = {{"", true}, {"2002", true}, {"99999999999999999999", false}, {"9223372036854775807", true}};
    for (const auto& c : ids) {
        SCOPED_TRACE(c.id);
        panel->userIdInputField->SetText(c.id);
        EXPECT_EQ(search->submitButton->interactable(), c.accepted);
        EXPECT_EQ(panel->userIdValid(), c.accepted);
    }
    panel->userIdInputField->SetText("99999999999999999999");
    const auto before = world->server().RequestsTo("/api/v" + world->apiVersion() + "/Users/Search").size();
    // The submit button is disabled now, but the name field can also submit. Calling its handler
    // directly shows that this path refuses the bad id too.
    search->DisplayNameInputField_OnSubmit();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(world->server().RequestsTo("/api/v" + world->apiVersion() + "/Users/Search").size(), before)
        << "an id that does not read sends nothing";

    // Resetting also clears the unreadable id, which is why the submit button is enabled again.
    // The ranges return to no value, not to a number, so the next search leaves them out.
    panel->SetDefaultValues();
    EXPECT_EQ(panel->levelStart(), std::nullopt);
    EXPECT_EQ(panel->scoreEnd(), std::nullopt);
    EXPECT_TRUE(search->submitButton->interactable());
    ASSERT_TRUE(UiDriver::Type(search->displayNameInputField, "هیچکس"));
    ASSERT_EQ(UiDriver::Press(panel->closeButton), UiDriver::PressResult::Pressed);
    ASSERT_EQ(UiDriver::Press(search->submitButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(search->scrollController->data().empty());
    EXPECT_TRUE(search->notFoundNotice->activeSelf()) << "nobody found: the notice shows";
}

TEST_F(FriendsPagesTest, TheInvitersPageShowsTheInvitedOpensTheInvitationAndClaimsOnce) {
    const int before = Coins();
    ASSERT_EQ(UiDriver::Press(Panel()->invitersButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    auto* inviters = pages.inviters;
    ASSERT_TRUE(inviters->isOpen());
    ASSERT_EQ(inviters->myInvitersScrollController->data().size(), 2u);
    EXPECT_FALSE(inviters->zeroObject->activeSelf());
    auto* invitation = Top<RedeemInviterCodeDialogBox>();
    ASSERT_NE(invitation, nullptr) << "every load opens the invitation dialog";
    ShootIfAsked("invitation_dialog");
    // The invitation dialog lies over the page, so it has to be gone before the claim button can
    // be pressed.
    Answer(invitation->cancelButton.Get());
    ShootIfAsked("inviters_page");

    auto* invited = FirstCell();
    ASSERT_NE(invited, nullptr);
    // Kept from before the claim, so the last check looks at the very button that was pressed.
    auto* claim = invited->button;
    ASSERT_EQ(UiDriver::Press(claim), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Calls("Rewards/ClaimInvitationReward"), 1u);
    // 100 is the reward seeded for player 3101. Together with the single call counted above, this
    // shows it was credited once.
    EXPECT_EQ(Coins(), before + 100);
    EXPECT_TRUE(inviters->myInvitersScrollController->data()[0].claimed);
    EXPECT_FALSE(claim->gameObject()->activeInHierarchy()) << "the claim button is gone";
}

TEST_F(FriendsPagesTest, AClaimTheServerAlreadyPaidOrDoesNotKnowShowsWhyAndCreditsNothing) {
    struct Case {
        int resultCode;
        const char* text;
        bool marked;
    };
    // Code 37 means the reward was paid before, so the row is marked as claimed although this call
    // failed. Code 2 leaves the row unclaimed. Neither changes the coins.
    const Case cases[] = {{37, "جایزه رو قبلا دریافت کردی", true}, {2, "نیاز به دریافت مجدد اطلاعات", false}};
    ASSERT_EQ(UiDriver::Press(Panel()->invitersButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Settled());
    if (auto* invitation = Top<RedeemInviterCodeDialogBox>()) Answer(invitation->cancelButton.Get());
    const int before = Coins();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultCode);
        // The fault holds for one call, so each case sets its own. The server's message is a bare
        // "x", so the text checked below must be the client's own wording for the code.
        world->SetFault("Rewards/ClaimInvitationReward", {.resultCode = c.resultCode, .message = "x", .times = 1});
        // The page's method is called directly with a freshly found cell, because SetData at the
        // end of a marked case may have rebuilt the cells.
        inviters()->ClaimInvitationReward(FirstCell());
        ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }, 3000));
        EXPECT_EQ(Box()->message(), std::optional<std::string>(c.text));
        Answer(Box()->okButton.Get());
        EXPECT_EQ(inviters()->myInvitersScrollController->data()[0].claimed, c.marked);
        EXPECT_EQ(Coins(), before);
        // Undoes the mark so that the next case starts from a claimable row again. The rows are
        // changed in a copy and handed back through SetData, and the frame after it lets the list
        // show them before FirstCell() searches.
        if (c.marked) {
            auto rows = inviters()->myInvitersScrollController->data();
            rows[0].claimed = false;
            inviters()->myInvitersScrollController->SetData(rows);
            RunFrame();
        }
    }
}

TEST_F(FriendsPagesTest, ACodeIsRedeemedOnceAndBlankOrUnknownCodesAreRefused) {
    auto* box = Presentation::HomePage::Dialogs::CreateDialog<RedeemInviterCodeDialogBox>(
        RedeemInviterCodeDialogBox::templateName, root->container());
    ASSERT_NE(box, nullptr);
    // A successful redemption destroys the dialog, so from here on it is reached only through the
    // weak handle, which can tell when that has happened.
    Platform::Engine::Weak<RedeemInviterCodeDialogBox> dialog = box;
    box->Open();
    RunFrame();
    bool redeemed = false;
    auto sub = box->onRedeemedInviterCode.Subscribe([&] { redeemed = true; });

    struct Case {
        const char* code;
        const char* text;
        bool sent;
    };
    // An empty text, blanks and a lone emoji all count as no code: they get the same message and
    // never reach the server. "NOPE" is a usable code, so it is sent, and the refusal comes from
    // the server's answer.
    const Case refused[] = {{"", "کد دعوت را وارد کن", false},
                            {"  ", "کد دعوت را وارد کن", false},
                            {"😀", "کد دعوت را وارد کن", false},
                            {"NOPE", "کد دعوت نامعتبره", true}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.code);
        const auto before = Calls("Accounts/RedeemInviterCode");
        dialog->inviterCodeInputField->SetText(c.code);
        ASSERT_EQ(UiDriver::Press(dialog->submitCodeButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }, 3000));
        EXPECT_EQ(Box()->message(), std::optional<std::string>(c.text));
        // The difference belongs to this case alone: 0 for the three codes refused on the spot and
        // 1 for "NOPE".
        EXPECT_EQ(Calls("Accounts/RedeemInviterCode") - before, c.sent ? 1u : 0u);
        // The warning has to be closed before the next round, because it lies over the dialog's
        // submit button.
        Answer(Box()->okButton.Get());
        EXPECT_TRUE(dialog) << "the dialog stays open";
    }

    dialog->inviterCodeInputField->SetText("INV2001");
    ASSERT_EQ(UiDriver::Press(dialog->submitCodeButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }, 3000));
    // Success is reported in the same kind of box as the refusals, so it is told apart by its
    // title and by the reward text in its message.
    EXPECT_EQ(Box()->title(), std::optional<std::string>("تبریک!"));
    EXPECT_NE(Box()->message().value_or("").find("سکه جایزه گرفتی"), std::string::npos);
    Answer(Box()->okButton.Get());
    ASSERT_TRUE(RunUntil([&] { return dialog.IsGone(); }, 240)) << "the dialog closes after the congratulation";
    // Checked after the dialog has gone. The flag is a local of the test, so it can still be read
    // when the dialog that raised the event no longer exists.
    EXPECT_TRUE(redeemed);
}

}  // namespace
