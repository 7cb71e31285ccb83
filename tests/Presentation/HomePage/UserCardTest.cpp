// The user card and the profile dialog against the local world: the buttons each
// relation gets (the player himself, a friend, a stranger), adding a friend with
// the local refusals, a friendly match refused by the server, and the statistics
// shown in the profile dialog over the card.

#include "MatchScreenFixture.h"

#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IGameHelperService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Statistics/Stats/StatsUI.h"
#include "Services/IAccountService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Core::Dialogs::WarningMessageBox;
using Platform::UI::UiDriver;
using Presentation::HomePage::Dialogs::ProfileDialogBox;
using Presentation::HomePage::Dialogs::UserDialogBox;
using Presentation::HomePage::Statistics::Stats::CategoryInformation;

namespace {

// Drives the user card, the profile dialog and the statistics panel against the local world and
// checks what the player sees and which requests reach the server. The fixture signs in, keeps a
// pointer to the account data and offers helpers that open a card, spell its visible buttons as
// letters, find a warning box and count requests. Most tests open a card, press a button through
// UiDriver, run frames until the result shows, then compare dialogs and request counts. Tests
// change the friend list through the shared account data before they open the card, and request
// counts add up over a test.
constexpr std::int64_t stranger = 2002;  // سارا, a member of the world's group

class UserCardTest : public Testing::MatchScreenFixture {
protected:
    // Both dialog templates are registered with the manager before a test asks for a card by
    // template name. The account data is fetched after SignIn, and the assertion stops a test that
    // would otherwise write through a null pointer.
    void SetUp() override {
        UserDialogBox::Register(*manager);
        ProfileDialogBox::Register(*manager);
        SignIn();
        data = Get<Services::IAccountService>().data();
        ASSERT_NE(data, nullptr);
    }
    // Gets a card from the manager, injects the container and then opens it. The injection has to
    // come before the buttons are used: a card without it sends no request when pressed, as
    // ACardNeverInjectedAsksNothingFromItsButtons shows. One frame runs before the card is handed
    // back.
    UserDialogBox* OpenCard(std::int64_t id, int flags = UserDialogBox::BTN_ALL_BUTTONS) {
        auto* card = Core::Dialogs::DialogBoxManager::Get<UserDialogBox>(UserDialogBox::templateName);
        EXPECT_NE(card, nullptr);
        root->container().Inject(*card);
        card->Open(UserDialogBox::userDialogBoxTitle, id, "سارا", "1003", 6, 980, flags);
        RunFrame();
        return card;
    }
    // Spells the visible buttons in the fixed order A (add friend), R (friendly match), P
    // (profile), C (close), so one string comparison covers both presence and absence: "PC" also
    // says that A and R are hidden. An empty string means none of the four is visible.
    static std::string Shown(UserDialogBox* card) {
        std::string out;
        const std::pair<Platform::UI::Button*, char> buttons[] = {{card->addFriendButton.Get(), 'A'},
                                                                  {card->requestFriendlyGameButton.Get(), 'R'},
                                                                  {card->profileButton.Get(), 'P'},
                                                                  {card->cancelButton.Get(), 'C'}};
        // activeInHierarchy also takes the parents into account, so a button under a hidden
        // container counts as hidden.
        for (const auto& [b, letter] : buttons)
            if (b->gameObject()->activeInHierarchy()) out += letter;
        return out;
    }
    // Looks at the top dialog alone and returns null when there is none, when it is another kind
    // of dialog, or when the box is not open. A box covered by another dialog is therefore not
    // found.
    WarningMessageBox* Box() const {
        auto* box = dynamic_cast<WarningMessageBox*>(manager->top());
        return box && box->opened() ? box : nullptr;
    }
    bool WaitForBox() { return RunUntil([&] { return Box() != nullptr; }, 3000); }
    // Presses OK and waits until the box is destroyed. The weak pointer is needed because the box
    // goes away during the wait. The ASSERT lines leave this helper on failure, not the calling
    // test.
    void CloseBox() {
        Platform::Engine::Weak<WarningMessageBox> box = Box();
        ASSERT_TRUE(box);
        ASSERT_EQ(UiDriver::Press(box->okButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return box.IsGone(); }, 120));
    }
    // For a person to look at, when PALQUIN_SCREENSHOT_DIR asks for it.
    void ShootIfAsked(const std::string& name) {
        // Without the variable nothing is drawn and the test runs as usual. When no offscreen
        // window can be made, the picture is left out and the test still goes on.
        if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
        std::string error;
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, name));
        }
    }
    // Counts the requests the local server has recorded for a path under the world's API version.
    // The count is cumulative, so a later expectation includes the calls made earlier in the same
    // test.
    std::size_t Calls(const std::string& path) const {
        return world->server().RequestsTo("/api/v" + world->apiVersion() + "/" + path).size();
    }

    // Points into the account service's own data and is not owned here. Writing to friendIds
    // through it changes what the services see, which is how tests arrange friends without a
    // request.
    Services::Models::Startup::AccountDetailsServiceModel* data = nullptr;
};

}  // namespace

TEST_F(UserCardTest, TheButtonsFollowTheRelationAndTheFlags) {
    const std::int64_t me = Get<Services::IAccountService>().userId();
    // Makes 2001 a friend in the player's local data before the first card is opened.
    data->friendIds.push_back(2001);
    struct Case {
        const char* relation;
        std::int64_t id;
        int flags;
        const char* shown;
    };
    // The flags say which buttons are asked for, and the player's own card then drops add and
    // request: flags 3 ask for just those two, so nothing is left and the string is empty. The
    // friend row passes 14, that is 2 + 4 + 8, which lacks the 1 contained in 3.
    const Case cases[] = {
        {"self, all buttons", me, UserDialogBox::BTN_ALL_BUTTONS, "PC"},
        {"self, add and request only", me, 3, ""},
        {"friend, from the friend list", 2001, 14, "RPC"},
        {"stranger, all buttons", stranger, UserDialogBox::BTN_ALL_BUTTONS, "ARPC"},
        {"stranger, profile only", stranger, UserDialogBox::BTN_PROFILE, "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        // Held weakly because the card is destroyed some frames after Close; IsGone below turns
        // true at that point.
        Platform::Engine::Weak<UserDialogBox> card = OpenCard(c.id, c.flags);
        EXPECT_EQ(Shown(card.Get()), c.shown);
        if (c.id == stranger && c.flags == UserDialogBox::BTN_ALL_BUTTONS) ShootIfAsked("user_card");
        EXPECT_EQ(card->title(), std::optional<std::string>("کاربر"));
        card->Close();
        // Waits for the card to be gone so the next row does not start with the previous one still
        // closing.
        ASSERT_TRUE(RunUntil([&] { return card.IsGone(); }, 120));
    }

    // Only the id known: no user view, every button but the player's own two.
    auto* card = Core::Dialogs::DialogBoxManager::Get<UserDialogBox>(UserDialogBox::templateName);
    root->container().Inject(*card);
    // Leaves out name, level and flags, so the defaults of Open apply. The expectations below pin
    // them: no display name, level 0 and all four buttons for a stranger.
    card->Open(UserDialogBox::userDialogBoxTitle, stranger);
    RunFrame();
    EXPECT_FALSE(card->userInfoView->gameObject()->activeSelf());
    EXPECT_EQ(Shown(card), "ARPC");
    EXPECT_EQ(card->userDisplayName, std::nullopt);
    EXPECT_EQ(card->userLevel, 0);
}

TEST_F(UserCardTest, AddingAFriendClosesTheCardThenReportsAndTheLocalRefusalsSendNothing) {
    Platform::Engine::Weak<UserDialogBox> card = OpenCard(stranger);
    bool done = false;
    // The listener checks the order itself: when the event arrives the card must already be
    // closed, yet still exist, since it is read through the weak pointer.
    auto subscription = card->onAddFriendDone.AddListener([&] {
        done = true;
        EXPECT_FALSE(card->opened()) << "reported once the card has closed";
    });
    ASSERT_EQ(UiDriver::Press(card->addFriendButton.Get()), UiDriver::PressResult::Pressed);
    // The chosen button is recorded by the press itself, before any frame runs and before the
    // server has answered.
    EXPECT_EQ(card->selectedButton(), UserDialogBox::BTN_ADD_FRIEND);
    // The reply needs frames to arrive, so the test polls the flag rather than expecting the
    // result right after the press.
    ASSERT_TRUE(RunUntil([&] { return done; }, 3000));
    EXPECT_EQ(Calls("Users/AddFriend"), 1u);
    // The world's seeded friends first, then the one added.
    EXPECT_EQ(world->Player(world->mainPlayerId())->friends, (std::vector<std::int64_t>{2001, 2003, stranger}));
    // The friend is known on the player's side as well as in the world. The first refusal below
    // depends on this.
    EXPECT_TRUE(Get<Services::IFriendHelperService>().IsFriend(stranger));

    // The rows run in order and share state. The first arranges nothing, because the friend was
    // added above; the second replaces the whole list.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* text;
    };
    const Case cases[] = {
        {"already a friend", [] {}, "این کاربر در لیست دوستات هست"},
        {"fifty friends",
         [&] {
             data->friendIds.clear();
             for (std::int64_t id = 1; id <= 50; ++id) data->friendIds.push_back(id + 100000);
         },
         "بیشتر از این نمی‌تونی به لیست دوستات اضافه کنی"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fifty ids are 100001 to 100050, so the stranger is no longer among them and the
        // refusal can come from the size of the list alone.
        c.arrange();
        auto* again = OpenCard(stranger);
        ASSERT_EQ(UiDriver::Press(again->addFriendButton.Get()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(WaitForBox());
        EXPECT_EQ(Box()->message(), std::optional<std::string>(c.text));
        EXPECT_FALSE(Box()->yesButton->gameObject()->activeSelf()) << "no retry";
        CloseBox();
        // A refusal closes just the box. The card remains usable and has to be closed by hand
        // before the next row.
        EXPECT_TRUE(again->opened()) << "the card stays";
        again->Close();
        RunFrames(2);
    }
    // Still the single call from the first part: both refusals were decided without asking the
    // server.
    EXPECT_EQ(Calls("Users/AddFriend"), 1u);

    // 49 friends: the request goes out.
    data->friendIds.pop_back();
    // After pop_back the list holds 100001 to 100049, one below the limit, and 2003 is not in it,
    // so neither local refusal applies.
    auto* last = OpenCard(2003);
    ASSERT_EQ(UiDriver::Press(last->addFriendButton.Get()), UiDriver::PressResult::Pressed);
    // Waits for the second request to be recorded, not for its outcome; the point is that 49
    // friends do not block it.
    ASSERT_TRUE(RunUntil([&] { return Calls("Users/AddFriend") == 2u; }, 3000));
}

TEST_F(UserCardTest, AFriendlyMatchRefusedByTheServerShowsItsOwnTextAndTheCardStays) {
    Platform::Engine::Weak<UserDialogBox> card = OpenCard(stranger);
    bool done = false;
    auto subscription = card->onRequestFriendlyGameDone.AddListener([&] { done = true; });
    ASSERT_EQ(UiDriver::Press(card->requestFriendlyGameButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return done; }, 3000)) << "the first request is taken";
    // By now the card may be destroyed or merely closed. IsGone is tested first so that a
    // destroyed card is not read.
    EXPECT_TRUE(card.IsGone() || !card->opened());

    // The server refuses the next one as still pending, in its own words.
    world->SetFault("TurnBasedGames/RequestFriendlyGame",
                    {.resultCode = 21, .message = "درخواست قبلی شما هنوز بی پاسخ مانده", .times = 1});
    // The fault is set for one call, so it meets the request sent from this second card. The first
    // request had already been accepted.
    Platform::Engine::Weak<UserDialogBox> second = OpenCard(stranger);
    ASSERT_EQ(UiDriver::Press(second->requestFriendlyGameButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(Box()->message(), std::optional<std::string>("درخواست قبلی شما هنوز بی پاسخ مانده"))
        << "the server's text as it came";
    EXPECT_FALSE(Box()->yesButton->gameObject()->activeSelf()) << "no retry";
    CloseBox();
    EXPECT_TRUE(second->opened());
    // Both requests count, the accepted and the refused one: this refusal comes from the server,
    // unlike the local friend refusals, which add no call.
    EXPECT_EQ(Calls("TurnBasedGames/RequestFriendlyGame"), 2u);
}

TEST_F(UserCardTest, TheProfileOpensOverTheCardWithTheStatisticsAndTheBackKeyClosesIt) {
    Platform::Engine::Weak<UserDialogBox> card = OpenCard(stranger);
    ASSERT_EQ(UiDriver::Press(card->profileButton.Get()), UiDriver::PressResult::Pressed);
    // The profile does not appear at once, so this waits until the top dialog is a
    // ProfileDialogBox and is open. The cast gives null while the card is still on top.
    ASSERT_TRUE(RunUntil([&] {
        auto* top = dynamic_cast<ProfileDialogBox*>(manager->top());
        return top && top->opened();
    }, 3000));
    Platform::Engine::Weak<ProfileDialogBox> profile = dynamic_cast<ProfileDialogBox*>(manager->top());
    EXPECT_TRUE(card->opened()) << "the card stays underneath";
    ShootIfAsked("profile_dialog");
    EXPECT_TRUE(profile->cancelButton->gameObject()->activeSelf());
    auto* stats = profile->statsUI.Get();
    EXPECT_EQ(stats->UserId(), stranger);
    // The total is compared with its parts rather than with a fixed number, so it holds for
    // whatever record the world gives this user.
    EXPECT_EQ(stats->NumberOfAllGames(), stats->Wins() + stats->Draws() + stats->Losses());
    ASSERT_EQ(stats->categories().size(), 4u) << "one row per category";
    EXPECT_EQ(stats->categories()[0]->CategoryName(), "تاریخ");
    EXPECT_EQ(stats->categories()[0]->PercentText->text(), "-") << "no answers";
    EXPECT_FALSE(stats->WithoutGroup->activeSelf()) << "she is in a group";
    EXPECT_EQ(stats->GroupInfoView->displayName(), "دانایان");
    EXPECT_EQ(Calls("Users/GetStats"), 1u);

    EXPECT_TRUE(Back()) << "the back key closes the profile";
    ASSERT_TRUE(RunUntil([&] { return profile.IsGone(); }, 120));
    EXPECT_EQ(profile.IsGone(), true);
    // The back key acted on the top dialog alone: the profile is gone and the card below is still
    // open.
    EXPECT_TRUE(card->opened());
}

// A card made by the manager but never injected (a caller that forgot the container)
// asks nothing and stays as it was: no crash, no request, no prompt.
TEST_F(UserCardTest, ACardNeverInjectedAsksNothingFromItsButtons) {
    // A row pairs a button with the request it would normally send. The lambdas capture nothing,
    // so they convert to plain function pointers.
    struct Case {
        const char* name;
        Platform::UI::Button* (*button)(UserDialogBox&);
        const char* path;
    };
    const Case cases[] = {
        {"the statistics", [](UserDialogBox& c) { return c.profileButton.Get(); }, "Users/GetStats"},
        {"a friendly match", [](UserDialogBox& c) { return c.requestFriendlyGameButton.Get(); },
         "TurnBasedGames/RequestFriendlyGame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken straight from the manager instead of through OpenCard, because OpenCard would
        // inject the container.
        Platform::Engine::Weak<UserDialogBox> card =
            Core::Dialogs::DialogBoxManager::Get<UserDialogBox>(UserDialogBox::templateName);
        ASSERT_TRUE(card);
        card->Open(UserDialogBox::userDialogBoxTitle, stranger, "سارا", "1003", 6, 980, UserDialogBox::BTN_ALL_BUTTONS);
        RunFrame();
        // The press itself must succeed. This shows that the button is live and that it is its
        // handler that does nothing.
        ASSERT_EQ(UiDriver::Press(c.button(*card.Get())), UiDriver::PressResult::Pressed);
        // A few frames give a request or a dialog time to appear, so the checks below do not pass
        // merely because they ran too early.
        RunFrames(5);
        EXPECT_EQ(Calls(c.path), 0u);
        EXPECT_EQ(manager->top(), card.Get()) << "no prompt, no profile over it";
        EXPECT_TRUE(card->opened());
        card->Close();
        ASSERT_TRUE(RunUntil([&] { return card.IsGone(); }, 120));
    }
}

TEST_F(UserCardTest, EachButtonAndTheBackKeyPlayTheClick) {
    AddAudio();
    struct Case {
        const char* press;
        std::function<void(UserDialogBox*)> act;
    };
    // Builds an action from a pointer to a member, so one helper serves all four buttons. The
    // button is looked up when the action runs, since every row opens a new card.
    auto press = [](Platform::Engine::Weak<Platform::UI::Button> UserDialogBox::*button) {
        return [button](UserDialogBox* card) {
            ASSERT_EQ(UiDriver::Press((card->*button).Get()), UiDriver::PressResult::Pressed);
        };
    };
    const Case cases[] = {
        {"add friend", press(&UserDialogBox::addFriendButton)},
        {"friendly match", press(&UserDialogBox::requestFriendlyGameButton)},
        {"profile", press(&UserDialogBox::profileButton)},
        {"close", press(&UserDialogBox::cancelButton)},
        {"back key", [](UserDialogBox*) { UiDriver::PressBack(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        auto* card = OpenCard(stranger);
        // Throws away what was heard so far, including sounds from opening the card. The call
        // after the press then has to return exactly one click.
        Heard();
        c.act(card);
        RunFrames(2);
        EXPECT_EQ(Heard(), std::vector<std::string>{"AudioClick"});
        // Some presses start a request, so the row waits for that to finish before it clears the
        // dialogs.
        ASSERT_TRUE(RunUntil([&] { return Idle(); }, 3000));
        // A press may leave the card, a profile or a box open. The top is read again on each pass,
        // so stacked dialogs are closed from the top down and the next row starts with none.
        while (manager->top()) {
            manager->top()->Close();
            RunFrames(3);
        }
    }
}

TEST_F(UserCardTest, TheBackKeyClosesTheCardOnlyWithItsCloseButton) {
    // The card shows the profile button and no close button.
    Platform::Engine::Weak<UserDialogBox> card = OpenCard(stranger, UserDialogBox::BTN_PROFILE);
    Back();
    RunFrames(3);
    EXPECT_TRUE(card->opened()) << "no close button, no back key";
    // The flags are changed on the open card, and the same card then reacts to the back key. The
    // rule therefore follows the current flags, not those given at opening.
    card->buttonFlags(UserDialogBox::BTN_ALL_BUTTONS);
    Back();
    ASSERT_TRUE(RunUntil([&] { return card.IsGone(); }, 120));
}

TEST(CategoryInformation, PercentIsTheRoundedShareWithHalvesToEven) {
    struct Case {
        int correct, incorrect, percent;
    };
    // 1 of 8 is 12.5 and goes down to the even 12, while 3 of 8 is 37.5 and goes up to the even
    // 38. With no answers the result is -1, which is distinct from 0 of 5 giving 0. The last row
    // adds two largest ints, so the sum needs a wider type than int.
    const Case cases[] = {{0, 0, -1}, {0, 5, 0}, {1, 7, 12}, {3, 5, 38}, {1, 1, 50}, {2, 1, 67}, {9, 0, 100},
                          {2147483647, 2147483647, 50}};
    for (const auto& c : cases) {
        // The cast keeps the printed total from overflowing too: in the last row it is 4294967294.
        SCOPED_TRACE(::testing::Message() << c.correct << " of " << c.correct + static_cast<long long>(c.incorrect));
        EXPECT_EQ(CategoryInformation::GetPercent(c.correct, c.incorrect), c.percent);
    }
}

TEST_F(UserCardTest, TheStatisticsPanelFillsAddsRowsAndResets) {
    using Presentation::HomePage::Statistics::Stats::StatsUI;
    // The panel is built on a bare holder without a dialog around it, then injected like the
    // dialogs, so UpdateUI can be tested with hand-made data.
    auto* holder = Platform::Engine::GameObject::Create("StatsHolder", canvas);
    holder->rectTransform().sizeDelta = {900, 1100};
    auto* stats = StatsUI::Build(holder);
    root->container().Inject(*stats);
    Services::Models::Users::UserStatsServiceOutput output;
    output.id = 2003;
    output.displayName = "کاوه";
    output.wins = 2;
    output.draws = 1;
    output.losses = 4;
    Services::Models::Users::StatsModel history;
    // The category is optional and has to be created before its title can be set.
    history.category.emplace();
    history.category->title = "تاریخ";
    history.correctAnswers = 1;
    history.incorrectAnswers = 7;
    output.details = {history};
    // No group is set in this output, so the panel shows its no-group part and hides the group
    // view.
    stats->UpdateUI(output);
    EXPECT_EQ(stats->NumberOfAllGames(), 7) << "wins + draws + losses";
    EXPECT_EQ(stats->NumberOfAllGamesText->text(), "7");
    EXPECT_TRUE(stats->WithoutGroup->activeSelf());
    EXPECT_FALSE(stats->GroupInfoView->gameObject()->activeSelf());
    ASSERT_EQ(stats->categories().size(), 1u);
    // 1 correct of 8 answers is 12.5 percent, shown as 12 by the half-to-even rule.
    EXPECT_EQ(stats->categories()[0]->PercentText->text(), "12%");
    EXPECT_TRUE(stats->ParentContainer->activeSelf());

    // UpdateUI appends and does not clear, so the one row becomes two. A caller that refills the
    // panel needs ResetValues first.
    stats->UpdateUI(output);
    EXPECT_EQ(stats->categories().size(), 2u) << "a second fill adds to the rows";
    stats->ResetValues();
    EXPECT_TRUE(stats->categories().empty());
    EXPECT_FALSE(stats->ParentContainer->activeSelf());
    EXPECT_FALSE(stats->WinsText->gameObject()->activeSelf());
    // After a reset the panel is back in its waiting state: rows and totals are hidden and the
    // loading object is shown.
    EXPECT_TRUE(stats->loadingObjects[0]->activeSelf());
}

TEST_F(UserCardTest, AFriendlyMatchAskedOfABotIsTakenALittleLaterAndShowsAmongTheMatches) {
    auto& games = Get<Services::IGameHelperService>();
    // Searches the player's games for a friendly match with the stranger on either side. A missing
    // list counts as empty, and null games or users are skipped.
    const auto friendlyWithStranger = [&] {
        for (const auto& m : games.games().value_or(std::vector<Services::GamePtr>{}))
            if (m && m->type == Domain::Enums::GameType::FriendlyMatch &&
                ((m->firstUser && m->firstUser->id == stranger) || (m->secondUser && m->secondUser->id == stranger)))
                return true;
        return false;
    };
    // Guards the starting point: a match already present would make the final check pass without
    // the request doing anything.
    ASSERT_FALSE(friendlyWithStranger());
    Platform::Engine::Weak<UserDialogBox> card = OpenCard(stranger);
    ASSERT_EQ(UiDriver::Press(card->requestFriendlyGameButton.Get()), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return card.IsGone() || !card->opened(); }, 3000)) << "the request was taken";
    RunFor(0.5);  // the bot answers at once in this world
    // The game data is loaded again before the list is searched, since the bot's acceptance
    // happens on the server's side.
    ReloadGameData();
    EXPECT_TRUE(friendlyWithStranger()) << "the bot took the request and the match is among the player's";
}
