// The groups tab against the local world and its group hub: the tab opened
// from the home bar, the group page with its header, the chat with its event
// views, lines and stickers sent, and the group hub's pushes arriving live.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "HomeSceneFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/HomePage/Dialogs/StickerDialogBox.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/HomePage/Groups/Group/Chat/EventViews/GroupEventViews.h"
#include "Presentation/HomePage/Groups/Group/Chat/GroupChatUI.h"
#include "Presentation/HomePage/Groups/Group/Chat/Scroller/GroupChatScrollController.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/HomePage/Groups/GroupDescription/GroupDescriptionUI.h"
#include "Core/Page/PageStack.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/IMessagingService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "support/PlainPage.h"

namespace Palquin {
namespace {

using Domain::Enums::GroupEventType;
using Platform::UI::UiDriver;
using Presentation::HomePage::Groups::GroupContainerUI;
using Presentation::HomePage::Groups::Group::GroupUI;
using Presentation::HomePage::Groups::Group::Chat::GroupChatUI;
namespace Views = Presentation::HomePage::Groups::Group::Chat::EventViews;

// Ids of users in the seeded group, written into hand-made pushes. GetMember has to find a row for
// the second one, because the push test reads that row's display name; changing these numbers
// means changing the world's seed too.
constexpr std::int64_t coLeader = 2001;
constexpr std::int64_t member = 2002;

// Holds the signed-in home scene the group tests share. The accessors walk home to tab to page to
// chat and check nothing on the way, so a test calls OpenGroupsTab first and reads the chat
// afterwards. Actions go in through the UiDriver or the hub, and results are read back from the
// list data, the cells in view and the server's request log.
class GroupsTabTest : public Testing::HomeSceneFixture {
protected:
    // The order counts: loading stickers goes through the messaging service after sign-in, and the
    // home scene is entered last, so the sticker picker has its packs by the time a test opens it.
    void SetUp() override {
        SignInAndLoad();
        Resolve<Services::IMessagingService>().LoadStickers();  // as the start-up does
        EnterHome();
    }

    // The cast gives null if the home page holds another kind of container, and page() and chat()
    // dereference the result straight away.
    GroupContainerUI* tab() { return dynamic_cast<GroupContainerUI*>(home().groupContainerUI()); }
    GroupUI* page() { return tab()->groupUI; }
    GroupChatUI* chat() { return page()->groupChatUI.Get(); }
    Services::IGroupService& groups() { return Resolve<Services::IGroupService>(); }

    // A missing connection reads as not connected, so this can be polled before the hub exists as
    // well as after it has been dropped. The deletion test waits on its negation.
    bool HubConnected() {
        auto* c = Resolve<Presentation::WebSocket::IGroupHub>().connection();
        return c && c->state() == Platform::SignalR::HubConnectionState::Connected;
    }

    // Taps the groups tab on the bottom bar and waits for the group page and its hub.
    void OpenGroupsTab() {
        // ASSERT macros return from the function they stand in, which is why this helper and the
        // others using them return void.
        ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
        // Three things finish at their own pace: the page, the group data and the hub connection.
        // Waiting for all of them lets tests read currentGroup() and push events at once; a push
        // before the hub is connected would have no listener.
        ASSERT_TRUE(RunUntilDelivered([&] { return page()->isOpen() && groups().currentGroup() && HubConnected(); }))
            << "the group page never opened";
        RunFrames(3);
    }

    // The chat's cells in view, by kind: "text", "sticker", "notice", "request", "donation".
    std::vector<Views::GroupEventView*> Cells() {
        // The scroller hands out just the cells it has active, so this can be shorter than
        // Listed() once the history outgrows the viewport. Cells of another type are dropped by
        // the cast.
        std::vector<Views::GroupEventView*> out;
        for (auto* cell : chat()->scroller.Get()->scroller()->activeCellViews())
            if (auto* view = dynamic_cast<Views::GroupEventView*>(cell)) out.push_back(view);
        return out;
    }
    // A reference to the scroll controller's own data, not a snapshot: calling it again inside a
    // wait condition sees events that arrived since. Callers that use front() or back() rely on
    // the seeded history being there.
    const std::vector<Services::Models::Groups::GroupEventServiceOutput>& Listed() {
        return chat()->scroller.Get()->data();
    }

    // Types a line on the keyboard the message button opens.
    void TypeLine(const std::string& text) {
        // Pressing the button is what brings up the keyboard, and a frame passes before it is
        // looked up. The limit is an EXPECT, so a wrong limit is reported while the line is still
        // typed and sent.
        ASSERT_EQ(ui.Press(chat()->messageButton.Get()), UiDriver::PressResult::Pressed);
        RunFrame();
        auto keyboard = Platform::UI::TouchScreenKeyboard::current();
        ASSERT_TRUE(keyboard);
        EXPECT_EQ(keyboard->characterLimit(), GroupChatUI::messageLimit);
        keyboard->SimulateType(text);
        // Typing alone submits nothing in this flow; finishing the keyboard does, and the frame
        // after it lets the chat pick the text up.
        keyboard->SimulateDone();
        RunFrame();
    }

    // Counts the requests the server got for one operation: "Groups/SendMessage" becomes
    // "/api/v2/Groups/SendMessage". It tells how often the app asked, not whether the answer was
    // used, so tests pair it with a check on the list.
    std::size_t Sent(const std::string& operation) {
        return world->server().RequestsTo("/api/v2/" + operation).size();
    }

    // A group event as the server pushes it, its payload written as the group events service reads it.
    static boost::json::value Event(std::int64_t id, GroupEventType type, const boost::json::object& payload) {
        // The payload goes in as a string of JSON inside the outer JSON object, not as a nested
        // object, and the event type as its number.
        return boost::json::object{{"id", id},
                                   {"createdDate", "2026-12-28T20:00:00"},
                                   {"eventType", static_cast<int>(type)},
                                   {"event", boost::json::serialize(payload)}};
    }
    // Hub methods take a list of arguments, so the single value is wrapped in an array. It may be
    // an event object or, for MessageDeleted, a bare id.
    void Push(const std::string& method, boost::json::value argument) {
        ASSERT_TRUE(world->groupHub().Push(method, boost::json::array{std::move(argument)}));
    }
};

TEST_F(GroupsTabTest, TheTabOpensTheGroupPageWithItsHeaderAndChatAndConnectsTheGroupHub) {
    OpenGroupsTab();
    auto* info = page()->groupInfoView.Get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->displayName(), std::optional<std::string>("دانایان"));
    EXPECT_EQ(info->badge(), 3);
    EXPECT_EQ(info->memberCount(), 3);
    // Every member the world counts is online, and the header reads it from the group data.
    EXPECT_EQ(info->onlineMemberCount(), 3);
    EXPECT_EQ(info->onlineMemberCountText.Get()->text(), "3");
    EXPECT_EQ(Listed().size(), 3u) << "the seeded chat history";
    // As many cells as events: the three seeded lines fit the viewport together, which the search
    // for the oldest line below depends on.
    EXPECT_EQ(Cells().size(), 3u);
    // Each line shows its age: the oldest seeded one was written six hours before the world started.
    const auto cells = Cells();
    // The list runs from oldest to newest, so front() is the six-hour-old line. The cell is
    // matched by id instead of by its place among the active views.
    const auto oldest = std::find_if(cells.begin(), cells.end(), [&](auto* c) { return c->id() == Listed().front().id; });
    ASSERT_NE(oldest, cells.end());
    EXPECT_EQ((*oldest)->dateText.Get()->text(), "6 ساعت پیش");
    EXPECT_EQ(home().unreadCounter(Presentation::WebSocket::IHomePageUI::groupsButtonIndex), 0);
    // Taken as a baseline: the same count after leaving and returning shows that the second visit
    // sent no further GetGroupData request.
    EXPECT_EQ(world->server().RequestsTo("/api/v2/Groups/GetGroupData").size(), 1u);
    // Back home and again: the group is known, nothing is loaded twice.
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/HomeTabButton"), UiDriver::PressResult::Pressed);
    RunFrames(5);
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
    RunFrames(5);
    EXPECT_EQ(world->server().RequestsTo("/api/v2/Groups/GetGroupData").size(), 1u);
    EXPECT_TRUE(page()->isOpen());
}

// The card a member's line opens is made at the tap, long after the chat was injected:
// it must come with its services, or its profile button has nobody to ask.
TEST_F(GroupsTabTest, AMembersLineOpensHisCardAndItsProfileButtonShowsHisStatistics) {
    OpenGroupsTab();
    // Takes the last line in view whose sender is known and is not the player. Events without data
    // or user are passed over, since the card needs a user id to open for.
    Views::GroupEventView* line = nullptr;
    for (auto* cell : Cells())
        if (auto* text = dynamic_cast<Views::TextMessageGroupEventView*>(cell)) {
            const auto* data = text->groupEvent().data.get();
            if (data && data->user() && !text->IsCurrentUser(data->user()->id)) line = text;
        }
    ASSERT_NE(line, nullptr) << "the seeded chat has another member's line";
    ASSERT_EQ(ui.Press(line->button.Get()), UiDriver::PressResult::Pressed);
    RunFrames(3);
    // The manager may be absent, hence the guarded top(). Once the card is known to be non-null,
    // dialogs must be too, so the wait below can use it without a guard.
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto* card = dynamic_cast<Presentation::HomePage::Dialogs::UserDialogBox*>(dialogs ? dialogs->top() : nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->userId, line->groupEvent().data->user()->id);
    ASSERT_EQ(ui.Press(card->profileButton.Get()), UiDriver::PressResult::Pressed);
    // The statistics come back from the server, so the profile dialog appears some frames after
    // the press and has to be waited for.
    ASSERT_TRUE(RunUntilDelivered([&] {
        return dynamic_cast<Presentation::HomePage::Dialogs::ProfileDialogBox*>(dialogs->top()) != nullptr;
    })) << "the card asked for the member's statistics and showed them";
    EXPECT_EQ(Sent("Users/GetStats"), 1u);
}

// An operator deletes the group while its page is open: the app hears it on the group
// hub, forgets the group, says why and lets the hub go.
TEST_F(GroupsTabTest, AGroupAnOperatorDeletesIsLeftWithTheOperatorsWord) {
    OpenGroupsTab();
    // 77 is the id of the group the player is in. The text given here is expected word for word as
    // the warning's message, under the app's own error title.
    ASSERT_TRUE(world->DeleteGroup(77, "گروه به دست پشتیبانی حذف شد"));
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    ASSERT_TRUE(RunUntilDelivered([&] { return dialogs && dynamic_cast<Core::Dialogs::WarningMessageBox*>(dialogs->top()); }))
        << "no word of the deletion";
    auto* box = dynamic_cast<Core::Dialogs::WarningMessageBox*>(dialogs->top());
    EXPECT_EQ(box->title(), std::optional<std::string>("خطا"));
    EXPECT_EQ(box->message(), std::optional<std::string>("گروه به دست پشتیبانی حذف شد"));
    // Checked with no further wait: by the time the warning is on top, the group has already been
    // cleared. The hub closes on its own schedule, so that check is a wait.
    EXPECT_EQ(groups().currentGroup(), nullptr);
    EXPECT_TRUE(RunUntilDelivered([&] { return !HubConnected(); })) << "the group hub is let go";
}

TEST_F(GroupsTabTest, ATypedLineIsListedOnceAndTheBotMembersAnswerArrivesOnTheHub) {
    OpenGroupsTab();
    TypeLine("سلام گروه");
    // Five is the three seeded events, the typed line and the bot member's answer.
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() == 5; })) << Listed().size();
    EXPECT_EQ(Sent("Groups/SendMessage"), 1u);
    // The total alone can't tell a doubled line from a line plus its answer, as both make five.
    // Counting by sender can: one seeded line and one typed line give 2, while a doubled line
    // would give 3.
    int own = 0;
    for (const auto& e : Listed()) {
        const auto* m = dynamic_cast<const Services::Models::Groups::Events::MessageGroupEvent*>(e.data.get());
        if (m && m->user() && m->user()->id == world->mainPlayerId()) ++own;
    }
    EXPECT_EQ(own, 2) << "the seeded line and the new one, each listed once";
}

TEST_F(GroupsTabTest, ABlankLineSendsNothing) {
    OpenGroupsTab();
    TypeLine("   ");
    // A few frames give a request the chance to go out, so that the zero below means something.
    RunFrames(5);
    EXPECT_EQ(Sent("Groups/SendMessage"), 0u);
    EXPECT_EQ(Listed().size(), 3u);
}

TEST_F(GroupsTabTest, AStickerPickedInThePickerIsSentAsAStickerMessage) {
    OpenGroupsTab();
    ASSERT_EQ(ui.Press(chat()->stickerButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto* picker = dynamic_cast<Presentation::HomePage::Dialogs::StickerDialogBox*>(dialogs ? dialogs->top() : nullptr);
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->packIds().empty());
    // Checks that the picker's hierarchy holds the scroller at this path; the stickers themselves
    // are read through the controller's data.
    auto* first = picker->gameObject()->FindChild("Form/Stickers/StickerScroller");
    ASSERT_NE(first, nullptr);
    auto* grid = picker->stickerScroller.Get();
    ASSERT_GT(grid->data().size(), 0u);
    // A copy, so the comparison at the end does not depend on the picker's data once a sticker has
    // been picked.
    const auto sticker = grid->data().front();
    RunFrames(3);
    // Each scroller cell is a row with several stickers in children. Cell0 of the first row has to
    // show the first entry of the data, which is how the pressed button and the copied sticker are
    // matched.
    auto rows = grid->scroller()->activeCellViews();
    ASSERT_FALSE(rows.empty()) << grid->scroller()->NumberOfCells() << " rows, viewport " << grid->scroller()->viewportSize();
    auto* cell = rows.front()->gameObject()->FindChild("Cell0");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(ui.Press(cell->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() >= 4; }));
    // The fourth event is the player's; a bot member's answer may follow it.
    const auto* m = dynamic_cast<const Services::Models::Groups::Events::MessageGroupEvent*>(Listed()[3].data.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->user()->id, world->mainPlayerId());
    EXPECT_EQ(m->message.type, Services::Models::Messaging::MessageType::Sticker);
    // Goes from the message back to a sticker id through the messaging service, so the check
    // covers the content sent as well as its type.
    EXPECT_EQ(Resolve<Services::IMessagingService>().GetStickerFromMessage(m->message), sticker.id);
    EXPECT_EQ(Sent("Groups/SendMessage"), 1u);
}

TEST_F(GroupsTabTest, PushedEventsArriveLiveAndADeletedMessageLeavesTheList) {
    OpenGroupsTab();
    // Ids for the pushed events. The donation below reuses base + 2 on purpose, since the id is
    // what ties it to the request already listed.
    const std::int64_t base = 9000;
    Push("MessageReceived",
         Event(base + 1, GroupEventType::ChangedRole,
               {{"newGroupRole", 1}, {"oldGroupRole", 2}, {"userDisplayName", "نیما"}, {"userId", member}}));
    Push("MessageReceived",
         Event(base + 2, GroupEventType::RequestDonation,
               {{"donationCapacity", 0},
                {"donationType", 0},
                {"donors", boost::json::array{}},
                {"user", boost::json::object{{"id", coLeader}, {"displayName", "سارا"}, {"groupRole", 1}}}}));
    // The three seeded events and the two pushed ones.
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() == 5; }));
    // The donation lands: the bar is half full.
    Push("Donated",
         Event(base + 2, GroupEventType::RequestDonation,
               {{"donationCapacity", 1},
                {"donationType", 0},
                {"donors", boost::json::array{boost::json::object{
                               {"donate", 1}, {"user", boost::json::object{{"id", member}, {"displayName", "نیما"}}}}}},
                {"user", boost::json::object{{"id", coLeader}, {"displayName", "سارا"}, {"groupRole", 1}}}}));
    // Polls the content of the last event, not the size, because a donation changes the listed
    // request in place and adds no entry. The later drop from five to four on deletion confirms
    // that nothing was added.
    ASSERT_TRUE(RunUntilDelivered([&] {
        const auto* d = dynamic_cast<const Services::Models::Groups::Events::RequestDonationGroupEvent*>(
            Listed().back().data.get());
        return d && d->donationCapacity == 1;
    }));
    // The data has changed by now, but the cells need frames to redraw before their texts are
    // read.
    RunFrames(2);
    Views::RequestDonationGroupEventView* donation = nullptr;
    Views::ChangeRoleGroupEventView* role = nullptr;
    for (auto* cell : Cells()) {
        if (auto* d = dynamic_cast<Views::RequestDonationGroupEventView*>(cell)) donation = d;
        if (auto* r = dynamic_cast<Views::ChangeRoleGroupEventView*>(cell)) role = r;
    }
    // Members are named as the group's member rows name them, not as the event did.
    const auto* row = groups().currentGroup()->GetMember(member);
    ASSERT_NE(row, nullptr);
    const std::string name = row->displayName.value_or("");
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->captionText.Get()->text(), name + " معاون شد");
    ASSERT_NE(donation, nullptr);
    EXPECT_EQ(donation->donorNamesText.Get()->text(), "اهدا کنندگان: \n" + name);
    // One donation received out of two at 10 coins each: 1 × 10 of 2 × 10.
    EXPECT_EQ(donation->donationAmountText.Get()->text(), "10/20") << "half of two donations of 10";
    EXPECT_TRUE(donation->donateButton.Get()->interactable()) << "half full, another member's request";
    // A message is deleted by its sender elsewhere.
    const std::int64_t first = Listed().front().id;
    // This push carries just the event's id, so the app has to find the listed event by it.
    Push("MessageDeleted", first);
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() == 4; }));
    for (const auto& e : Listed()) EXPECT_NE(e.id, first);
}

TEST_F(GroupsTabTest, TheListKeepsItsPlaceWhenNewEventsArrive) {
    OpenGroupsTab();
    // Twelve joins on top of the three seeded events make fifteen, enough to outgrow the viewport.
    // The scrollSize() check below confirms it; without overflow the list could not be scrolled
    // away from its end.
    for (int i = 0; i < 12; ++i)
        Push("MessageReceived",
             Event(9100 + i, GroupEventType::Join, {{"userDisplayName", "مهمان"}, {"userId", 3000 + i}}));
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() == 15; }));
    auto* list = chat()->scroller.Get();
    // Moves the reader to the top, away from the last view. That is the state in which a new event
    // must not pull the list down.
    list->scrollPosition(0);
    RunFrames(2);
    ASSERT_GT(list->scrollSize(), 0.0f);
    EXPECT_FALSE(list->IsReachedLastView());
    // Remembers the id instead of the view, so the comparison is about which event is shown first
    // and not about which cell object shows it.
    const auto firstShown = Cells().front()->id();
    Push("MessageReceived", Event(9200, GroupEventType::Left, {{"userDisplayName", "مهمان"}, {"userId", 3000}}));
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() == 16; }));
    RunFrames(2);
    EXPECT_EQ(list->scrollPosition(), 0.0f);
    EXPECT_EQ(Cells().front()->id(), firstShown);
    // With the reader away from the end and a newer event below, the chat offers the button that
    // leads down to it.
    EXPECT_TRUE(chat()->scrollDownButton.Get()->gameObject()->activeSelf());
}

// ---- rules as tables

TEST(GroupEventCaptions, EachKindReadsAsItsSentence) {
    namespace E = Services::Models::Groups::Events;
    auto user = [](std::int64_t id, const char* name) {
        auto u = std::make_shared<E::GroupUser>();
        u->id = id;
        u->displayName = name;
        return u;
    };
    // Attaches user 5 to any kind of event and returns it as a base pointer. The object keeps its
    // real type, so a cast to the derived event still works inside the caption code.
    auto with = [&](auto data) {
        std::shared_ptr<E::GroupEvent> base = data;
        base->user(user(5, "علی"));
        return base;
    };
    auto result = [&](E::GroupJoiningStatus status) {
        auto d = std::make_shared<E::JoiningResultGroupEvent>();
        d->status = status;
        return with(d);
    };
    auto change = std::make_shared<E::ChangeRoleGroupEvent>();
    change->newGroupRole = Domain::Enums::GroupRole::CoLeader;
    // Built without with(): a kick has no general user here, and its sentence takes both names
    // from the kicker and the kicked user.
    auto kick = std::make_shared<E::KickGroupEvent>();
    kick->kickerUser = user(1, "مدیر گروه");
    kick->kickedUser = user(2, "رضا");
    struct Case {
        GroupEventType type;
        std::shared_ptr<E::GroupEvent> data;
        // Empty means the kind has no caption at all, which is different from an empty text.
        // Message is the one kind in the table that expects it.
        std::optional<std::string> caption;
    };
    const Case cases[] = {
        {GroupEventType::RequestJoining, with(std::make_shared<E::RequestJoiningGroupEvent>()), "علی درخواست عضویت داد"},
        {GroupEventType::JoiningResult, result(E::GroupJoiningStatus::Accepted), "درخواست پیوستن علی به گروه تایید شد"},
        {GroupEventType::JoiningResult, result(E::GroupJoiningStatus::Rejected), "درخواست پیوستن علی به گروه رد شد"},
        {GroupEventType::JoiningResult, result(E::GroupJoiningStatus::UserIsInGroup), "عضویت علی قبلا تایید شده"},
        {GroupEventType::JoiningResult, result(E::GroupJoiningStatus::UserIsInAnotherGroup), "علی در گروه دیگری است"},
        {GroupEventType::Join, with(std::make_shared<E::GroupEvent>()), "علی به گروه پیوست"},
        {GroupEventType::Left, with(std::make_shared<E::GroupEvent>()), "علی از گروه خارج شد"},
        {GroupEventType::Message, with(std::make_shared<E::MessageGroupEvent>()), std::nullopt},
        {GroupEventType::ChangedRole, with(change), "علی معاون شد"},
        {GroupEventType::Kicked, kick, "مدیر گروه، رضا را از گروه اخراج کرد"},
        {GroupEventType::RequestDonation, with(std::make_shared<E::RequestDonationGroupEvent>()), "علی درخواست سکه کرد"},
        {GroupEventType::GroupGameSearching, with(std::make_shared<E::GroupEvent>()), "علی جستجوی رقابت گروهی را آغاز کرد"},
        {GroupEventType::GroupGameStopSearching, with(std::make_shared<E::GroupEvent>()),
         "علی جستجوی رقابت گروهی را متوقف کرد"},
        {GroupEventType::GroupGameStarted, with(std::make_shared<E::GroupEvent>()), "رقابت گروهی آغاز شد"},
        {GroupEventType::Edited, with(std::make_shared<E::GroupEvent>()), "علی گروه را ویرایش کرد"},
    };
    // Stands in for the lookup by id and simply returns the name the event carries. In the live
    // chat the member row's name wins, as the push test shows.
    const auto name = [](std::int64_t, const std::optional<std::string>& n) { return n.value_or(""); };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Services::Models::Groups::GroupEventServiceOutput event;
        event.type = c.type;
        event.data = c.data;
        EXPECT_EQ(Views::GroupEventCaption(event, name), c.caption);
    }
}

TEST(GroupDonationProgress, TheBarTheAmountAndTheButtonFollowTheDonationsReceived) {
    // A request is full after two donations, so the target is twice the coins: 2 × 20 gives "/40"
    // and 2 × 15 gives "/30". The capacity is held between 0 and 2 before use, so 5 reads as
    // "40/40" and -1 as "0/40". The button shows the price of one donation whatever the progress.
    struct Case {
        std::int32_t capacity;
        std::int32_t coins;
        float progress;
        const char* amount;
        const char* button;
    };
    const Case cases[] = {
        {0, 20, 0.0f, "0/40", "20"}, {1, 20, 0.5f, "20/40", "20"}, {2, 20, 1.0f, "40/40", "20"},
        {5, 20, 1.0f, "40/40", "20"}, {-1, 20, 0.0f, "0/40", "20"}, {1, 15, 0.5f, "15/30", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        const auto p = Views::DonationProgressOf(c.capacity, c.coins);
        EXPECT_FLOAT_EQ(p.progress, c.progress);
        EXPECT_EQ(p.amountText, c.amount);
        EXPECT_EQ(p.donateButtonText, c.button);
    }
}

TEST(GroupDonationCountdown, CountsTotalHoursAndPutsMinutesOnlyWhenThereAreAny) {
    struct Case {
        // Fractions carry the seconds: 61.5 minutes is 3690 seconds, so 1 hour, 1 minute and 30
        // seconds. At 60.5 the minute part is left out, while seconds are written even when they
        // are 0, as for 2.0. The expected texts include the exact spacing, such as the leading
        // space once hours or minutes are present.
        double minutes;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "30 ثانیه"},
        {61.5, " 1 ساعت و 1 دقیقه و 30 ثانیه"},
        {60.5, " 1 ساعت و30 ثانیه"},
        {2.0, " 2 دقیقه و 0 ثانیه"},
        {26 * 60 + 5, " 26 ساعت و 5 دقیقه و 0 ثانیه"},  // a day and more: whole hours, no day dropped
    };
    // The last row, 26 × 60 + 5 = 1565 minutes, reads as 26 hours and 5 minutes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(GroupChatUI::RequestTimerText(c.minutes), c.text);
    }
}

TEST(GroupChatDelete, TheButtonShowsForOwnMessagesAndForSendersOfALowerRank) {
    using Domain::Enums::GroupRole;
    struct Case {
        bool own;
        // Empty when the player's role is unknown, which gives no right over another's message.
        // The rank must be strictly higher: a co-leader may delete a member's message but not
        // another co-leader's, while a plain member still gets the button on his own.
        std::optional<GroupRole> player;
        GroupRole sender;
        bool shown;
    };
    const Case cases[] = {
        {true, GroupRole::Member, GroupRole::Member, true},      {false, GroupRole::Member, GroupRole::Member, false},
        {false, GroupRole::CoLeader, GroupRole::Member, true},   {false, GroupRole::CoLeader, GroupRole::Leader, false},
        {false, GroupRole::CoLeader, GroupRole::CoLeader, false}, {false, GroupRole::Leader, GroupRole::CoLeader, true},
        {false, std::nullopt, GroupRole::Member, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sender));
        EXPECT_EQ(Views::MessageGroupEventView::CanDelete(c.own, c.player, c.sender), c.shown);
    }
}

TEST(GroupChatSend, OnlyATextWithSomethingButSpacesIsSent) {
    // Spaces, newlines and tabs count as nothing, and so do a missing text and a lone emoji.
    // Spaces around a real word do not stop it from being sent.
    struct Case {
        std::optional<std::string> text;
        bool sent;
    };
    const Case cases[] = {{std::nullopt, false}, {"", false}, {"   ", false}, {" \n\t", false},
                          {"😀", false},        {" سلام ", true}, {"a", true}};
    for (const auto& c : cases) {
        // The label keeps the missing text apart from the empty one when a row fails.
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(GroupChatUI::IsSendable(c.text), c.sent);
    }
}

TEST(GroupInfoMemberCount, EachStateWritesItsForm) {
    using Presentation::GroupViews::GroupInfoView;
    using Presentation::GroupViews::MemberCountState;
    EXPECT_EQ(GroupInfoView::MemberCountText(MemberCountState::MemberCount, 7), "7");
    EXPECT_EQ(GroupInfoView::MemberCountText(MemberCountState::MemberAndMaxMemberCount, 7), "7/50");
    // Starts with the slash because the online number is a text of its own, as the first test
    // reads it; together the two form "3/7" for three online of seven.
    EXPECT_EQ(GroupInfoView::MemberCountText(MemberCountState::OnlineMemberAndMemberCount, 7), "/7");
    // A value outside the named states gives an empty text.
    EXPECT_EQ(GroupInfoView::MemberCountText(static_cast<MemberCountState>(9), 7), "");
}

}  // namespace
}  // namespace Palquin

namespace Palquin {
namespace {

TEST(GroupBadgeTable, ANumberPastTheTableOrBelowZeroShowsTheFirstBadge) {
    const auto table = Presentation::GroupViews::GroupBadgeDescriptor::Packaged();
    ASSERT_FALSE(table.groupBadges.empty());
    // Signed like the ids, so that size - 1 and -1 can stand in one table. The valid range is 0 to
    // size - 1; size, size + 40 and -1 all fall back to the first badge.
    const auto size = static_cast<std::int32_t>(table.groupBadges.size());
    // The cases hold addresses inside this local table, so it must stay alive and unchanged
    // through the loop. Comparing addresses proves that the very same entry comes back, which
    // equal contents would not.
    const auto* first = &table.groupBadges.front();
    struct Case {
        std::int32_t id;
        const Presentation::GroupViews::GroupBadgeDescriptor::GroupBadge* badge;
    };
    const Case cases[] = {{0, first}, {1, &table.groupBadges[1]}, {size - 1, &table.groupBadges.back()},
                          {size, first}, {size + 40, first}, {-1, first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(&table.Get(c.id), c.badge);
    }
}

}  // namespace
}  // namespace Palquin

namespace Palquin {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own with the same
// set-up.
class GroupsChatActionsTest : public GroupsTabTest {};

TEST_F(GroupsChatActionsTest, ACoinRequestIsListedCountsDownAndABotMembersDonationArrivesOnTheHub) {
    OpenGroupsTab();
    auto* account = Resolve<Services::IAccountService>().data();
    // Read before the request, as the credited donation is measured against it.
    const auto coins = account->coins();
    ASSERT_EQ(ui.Press(chat()->requestCoinButton.Get()), UiDriver::PressResult::Pressed);
    // The request is the newest event and the donation changes it in place, so looking at the last
    // entry is enough. Until the request is listed, back() is a seeded event and the condition
    // just stays false.
    ASSERT_TRUE(RunUntilDelivered([&] {
        const auto& last = Listed().back();
        const auto* d = dynamic_cast<const Services::Models::Groups::Events::RequestDonationGroupEvent*>(last.data.get());
        return d && d->donationCapacity == 1;
    })) << "the bot member gave to the request";
    EXPECT_EQ(Sent("Groups/RequestDonation"), 1u);
    EXPECT_TRUE(account->lastRequestDonationDate().has_value());
    RunFrames(2);
    EXPECT_TRUE(chat()->requestTimerContainer.Get()->activeSelf()) << "the cooldown shows";
    EXPECT_FALSE(chat()->requestCoinButton.Get()->interactable());
    // The coin animation may hold the new balance for its flight.
    EXPECT_TRUE(RunUntilDelivered([&] { return account->coins() == coins + 10; }))
        << "a donation to the player's own request is credited: " << account->coins();
}

TEST_F(GroupsChatActionsTest, ThePlayerDeletesHisOwnLineAfterSayingYes) {
    OpenGroupsTab();
    Views::TextMessageGroupEventView* own = nullptr;
    // An active delete button is not proof enough, since a higher rank also sees it on others'
    // lines. The missing report button is what marks the line as the player's own.
    for (auto* cell : Cells())
        if (auto* t = dynamic_cast<Views::TextMessageGroupEventView*>(cell))
            if (t->deleteButton.Get()->gameObject()->activeSelf() && !t->reportButton) own = t;
    ASSERT_NE(own, nullptr);
    // Kept before the deletion, because the view may no longer stand for this event afterwards.
    const auto id = own->id();
    ASSERT_EQ(ui.Press(own->deleteButton.Get()), UiDriver::PressResult::Pressed);
    RunFrames(2);
    // The press alone deletes nothing yet; it opens a question, and the request goes out after
    // "Yes".
    EXPECT_EQ(TopDialogMessage(), "مطمئنی که می‌خوای پاک کنی؟");
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return Listed().size() == 2; }));
    for (const auto& e : Listed()) EXPECT_NE(e.id, id);
    EXPECT_EQ(Sent("Groups/DeleteMessage"), 1u);
}

// The group lives on its own: a member chats, asks for coins and is given some, a
// newcomer joins, is promoted and leaves, and a line is deleted, each pushed on the hub.
class GroupsScriptTest : public Testing::HomeSceneFixture {
protected:
    // Static, because its result is passed to the base constructor before the fixture object
    // exists.
    static Testing::LocalServer::LocalWorldOptions Scripted() {
        auto o = QuickWorld();
        // Short enough for the whole script to play out within the test's wait.
        o.groupScriptPeriod = std::chrono::milliseconds(150);
        return o;
    }
    GroupsScriptTest() : HomeSceneFixture(NoRewardDue(), Scripted()) {}
};

TEST_F(GroupsScriptTest, TheScriptedGroupsEventsReachTheChatLive) {
    SignInAndLoad();
    EnterHome();
    ASSERT_EQ(ui.Press("HomeCanvas/BottomBar/GroupsTabButton"), UiDriver::PressResult::Pressed);
    auto* tab = dynamic_cast<GroupContainerUI*>(home().groupContainerUI());
    ASSERT_TRUE(RunUntilDelivered([&] { return tab->groupUI->isOpen(); }));
    auto& groups = Resolve<Services::IGroupService>();
    // Gathers kinds across polls, since one look at the events shows just what is listed at that
    // moment and a deleted line is gone by the next.
    std::set<GroupEventType> seen;
    bool donated = false, deleted = false;
    std::size_t most = 0;
    // The condition also does the collecting: each poll adds to seen, donated, most and deleted,
    // and it turns true once all the expected kinds have been met, in whatever order.
    ASSERT_TRUE(RunUntilDelivered(
        [&] {
            const auto& group = groups.currentGroup();
            if (!group) return false;
            for (const auto& e : group->events) {
                seen.insert(e.type);
                if (const auto* d = dynamic_cast<const Services::Models::Groups::Events::RequestDonationGroupEvent*>(e.data.get()))
                    donated = donated || d->donationCapacity > 0;
            }
            // The peak is updated before the comparison, so a shorter list means that something
            // was removed. With a peak of 8, a later size of 7 sets deleted, and it stays set when
            // new events arrive.
            most = std::max(most, group->events.size());
            deleted = deleted || group->events.size() < most;
            return donated && deleted && seen.contains(GroupEventType::Join) &&
                   seen.contains(GroupEventType::ChangedRole) && seen.contains(GroupEventType::Left);
        }))
        << "kinds seen: " << seen.size();
    RunFrames(3);
    // Compares the chat's list with the service's events, after a few frames for the chat to catch
    // up.
    EXPECT_EQ(tab->groupUI->groupChatUI.Get()->scroller.Get()->data().size(), groups.currentGroup()->events.size());
}

}  // namespace
}  // namespace Palquin

namespace Palquin {
namespace {

class GroupsTabEdgesTest : public GroupsTabTest {};

// A negative online count from the server reads as none online; the header never shows it.
TEST_F(GroupsTabEdgesTest, ANegativeOnlineCountIsShownAsNoneOnline) {
    OpenGroupsTab();
    // Set straight on the current group object; the header picks it up in the frames that follow.
    groups().currentGroup()->onlineMemberCount(-5);
    RunFrames(2);
    auto* info = page()->groupInfoView.Get();
    EXPECT_EQ(info->onlineMemberCount(), 0);
    // Zero is shown as a number; the text is not hidden for it.
    EXPECT_TRUE(info->onlineMemberCountText.Get()->gameObject()->activeSelf());
    EXPECT_EQ(info->onlineMemberCountText.Get()->text(), "0");
}

// The description page steps aside before its next page and is asked to close again
// when that page closes: the second close leaves the tab's stack as it was.
class GroupDescriptionPageTest : public Testing::UiFixture {};

TEST_F(GroupDescriptionPageTest, ClosingItASecondTimeLeavesTheStackAlone) {
    auto* root = Platform::Engine::GameObject::Create("Root", canvas)->AddComponent<Palquin::Testing::PlainPage>();
    auto* next = Platform::Engine::GameObject::Create("Next", canvas)->AddComponent<Palquin::Testing::PlainPage>();
    auto* description = Presentation::HomePage::Groups::GroupDescription::GroupDescriptionUI::Build(canvas);
    // Tells the description page where its button leads. This comes before the press, which opens
    // that page.
    description->Link({.nextPage = next});
    root->Open(nullptr);
    description->Open(root);
    RunFrame();
    ASSERT_EQ(ui.Press(description->button.Get()), UiDriver::PressResult::Pressed);
    // The root and the next page. A depth of 3 would mean that the description page stayed on the
    // stack when it opened the next one.
    ASSERT_EQ(root->stack()->depth(), 2u);
    EXPECT_EQ(root->stack()->Peek(), next);
    next->Close();  // shows its parent, the closed description page, which closes again
    // Closing the next page took one entry off. Had the description page's second close taken
    // another, the root would be gone and the depth 0.
    EXPECT_EQ(root->stack()->depth(), 1u);
    EXPECT_TRUE(root->isHead());
    description->Close();
    EXPECT_EQ(root->stack()->depth(), 1u) << "a page that is not open takes nothing off the stack";
}

}  // namespace
}  // namespace Palquin
