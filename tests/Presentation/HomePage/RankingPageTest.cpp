// The ranking and top question designers pages opened from the home list: top
// lists that grow by pages of 50 at their ends, nearby lists that jump to the
// player's row, the orderings and the user card, against the local world.
#include <gtest/gtest.h>

#include "Platform/UI/Dropdown.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/HomePage/Home/Ranking/RankingItemView.h"
#include "Presentation/HomePage/Home/Ranking/RankingListScrollController.h"
#include "Presentation/HomePage/Home/Ranking/RankingUI.h"
#include "Presentation/HomePage/Home/TopQuestionDesigners/TopQuestionDesignersUI.h"
#include "StandingsFixture.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using Platform::UI::UiDriver;
using Ranking::SubRankViewMode;

// Puts the ranking and designers pages on the home canvas and links them into the game menu, so
// that the tests open them with the menu's own buttons. Opened user cards and played sounds are
// recorded instead of shown or heard, and requests are counted at the local server.
class RankingPageTest : public Testing::StandingsFixture {
protected:
    void SetUp() override {
        OpenHome();
        page = Ranking::RankingUI::Build(canvas, {.openUserDialogBox = RecordCards()});
        page->playSound = [this](const std::string& s) { sounds.push_back(s); };
        // Injected before the page is linked into the menu, so its services are there by the time
        // a button can open it.
        root->container().Inject(*page);
        {
            // The current links are copied, one is changed and the whole set is linked again.
            // Linking a fresh set would lose the menu's other pages, including the one added just
            // before.
            auto links = gameMenu->links();
            links.rankingUI = page;
            gameMenu->Link(std::move(links));
        }
        designers = TopQuestionDesigners::TopQuestionDesignersUI::Build(canvas, {.openUserDialogBox = RecordCards()});
        designers->playSound = [this](const std::string& s) { sounds.push_back(s); };
        root->container().Inject(*designers);
        {
            auto links = gameMenu->links();
            links.topQuestionDesignersUI = designers;
            gameMenu->Link(std::move(links));
        }
    }
    void OpenRanking() {
        Press("MainPanelView-0/Card/RanksButton");
        ASSERT_TRUE(page->isOpen());
    }
    // Scrolls the list to its end, as a flick would, and waits for what that asked.
    template <class List>
    void ToTheEnd(List& list, bool settle = true) {
        // The position is set to the full scroll size in one go. With `settle` false the helper
        // returns after a single frame, while the request for the next page may still be on its
        // way.
        list.scroller->SetScrollPosition(list.scroller->scrollSize());
        RunFrame();
        if (settle) Settle();
    }
    // Picks an option of a drop-down as a person would: open it, press the option.
    void Choose(const std::string& dropdown, int option) {
        auto* face = UiDriver::Find(dropdown);
        ASSERT_NE(face, nullptr) << dropdown;
        ASSERT_TRUE(UiDriver::Tap(*face));
        // The options are pressed by their path inside the opened list, so the list gets two
        // frames to appear first.
        RunFrames(2);
        Press(dropdown + "/List/Option-" + std::to_string(option));
    }
    Ranking::UserRankingListScrollController& users() { return *page->UserScrollController; }
    Ranking::GroupRankingListScrollController& groups() { return *page->GroupScrollController; }

    Ranking::RankingUI* page = nullptr;
    TopQuestionDesigners::TopQuestionDesignersUI* designers = nullptr;
    std::vector<std::string> sounds;
    const std::string usersPath = "RankingUI/Pages/Users/";
    const std::string groupsPath = "RankingUI/Pages/Groups/";
};

TEST_F(RankingPageTest, TheTopPlayersGrowByPagesAtTheirEndsUpToFourPages) {
    OpenRanking();
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf());
    EXPECT_EQ(LastQuery("Leaderboards/GetTopUsersOrderedByScore"), "Page=1") << "by score at first";
    ASSERT_EQ(users().data().size(), 50u);
    EXPECT_TRUE(Shown(usersPath + "Rows/UserRankingList"));
    Picture("ranking_players_top");

    struct Step {
        std::size_t rows;   // after reaching the end
        const char* asked;  // the page asked for, none when empty
    };
    // Pages of 50 give 100 and 150 rows, and the fourth brings the last 30, for 180. The final
    // step reaches the end once more and must ask for nothing.
    const Step steps[] = {{100, "Page=2"}, {150, "Page=3"}, {180, "Page=4"}, {180, ""}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.rows);
        const auto before = Requests("Leaderboards/GetTopUsersOrderedByScore");
        // The row count before the step is also the index of the first new row. With 50 rows, the
        // row at index 50 must have rank 51, so a page put in the wrong place or added twice would
        // show.
        const auto had = static_cast<int>(users().data().size());
        ToTheEnd(users(), false);
        // Leaves the end and returns to it before anything has settled, so the list reaches its
        // end twice while one request is open.
        users().scroller->SetScrollPosition(0);
        ToTheEnd(users());  // a second end before the rows arrive asks nothing more
        // An empty `asked` starts with the terminating zero and counts as no request.
        EXPECT_EQ(Requests("Leaderboards/GetTopUsersOrderedByScore"), before + (*s.asked ? 1 : 0));
        if (*s.asked) { EXPECT_EQ(LastQuery("Leaderboards/GetTopUsersOrderedByScore"), s.asked); }
        ASSERT_EQ(users().data().size(), s.rows);
        if (*s.asked) {
            EXPECT_EQ(users().data()[static_cast<std::size_t>(had)].Rank, had + 1) << "appended in order";
        }
        EXPECT_FALSE(users().loadingNew()) << "the end is taken again after rows or after nothing was asked";
    }
}

TEST_F(RankingPageTest, AFailedPageIsAskedAgainOnlyThroughTheRetryAndTheListKeepsItsNextEnd) {
    OpenRanking();
    // One 404 for the next page, which the list takes as a page without rows.
    Testing::LocalServer::RouteFault empty;
    empty.status = 404;
    empty.times = 1;
    world->SetFault("Leaderboards/GetTopUsersOrderedByScore", empty);
    ToTheEnd(users());
    EXPECT_EQ(users().data().size(), 50u) << "an empty page changes nothing";
    EXPECT_FALSE(users().loadingNew()) << "the failed page leaves the list's end open";
    const auto asked = Requests("Leaderboards/GetTopUsersOrderedByScore");
    // The fault is used up, so a request would succeed now. The unchanged count shows that the
    // list remembers having asked for page 2 and does not ask again by itself.
    ToTheEnd(users());
    EXPECT_EQ(Requests("Leaderboards/GetTopUsersOrderedByScore"), asked) << "page 2 was asked for once";

    // A new page 1 (the other ordering and back) starts the record of pages again.
    Press(usersPath + "Tabs/FirstTab");
    EXPECT_EQ(LastQuery("Leaderboards/GetTopUsersOrderedByLevel"), "Page=1");
    EXPECT_EQ(users().data().front().userRankViewMode, Ranking::UserRankViewMode::Level);
    // Page 2 is asked for again under the other ordering, although page 2 of the first one was
    // already used up: the record belongs to the list begun with the new page 1.
    ToTheEnd(users());
    EXPECT_EQ(LastQuery("Leaderboards/GetTopUsersOrderedByLevel"), "Page=2");
    EXPECT_EQ(users().data().size(), 100u);
}

TEST_F(RankingPageTest, NearbyJumpsToThePlayersRowAndItsEndAsksNothing) {
    OpenRanking();
    Choose(usersPath + "Dropdown", 1);
    EXPECT_EQ(page->UserSubRankViewMode, SubRankViewMode::NearbyUsers);
    EXPECT_EQ(Requests("Leaderboards/GetNearbyUsersOrderedByScore"), 1u);
    const auto& rows = users().data();
    ASSERT_FALSE(rows.empty());
    // Stays at -1 when no row has the player's id, and the assertion below then stops the test
    // before it is used as an index.
    int own = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].UserId == world->mainPlayerId()) own = static_cast<int>(i);
    ASSERT_GE(own, 0);
    EXPECT_TRUE(rows[static_cast<std::size_t>(own)].IsMyUser);
    RunFrames(2);
    // At the top of the view, as far as the list can scroll.
    EXPECT_LE(users().scroller->startDataIndex(), own);
    // The player's row has to lie between the first and last rows in view. The next check, a first
    // row above 0, shows that the list really moved and did not just happen to have the row at its
    // top.
    EXPECT_GE(users().scroller->endDataIndex(), own);
    EXPECT_GT(users().scroller->startDataIndex(), 0);
    Picture("ranking_players_nearby");

    // Counts requests of every kind, so a page asked for on some other route would be noticed too.
    const auto asked = world->server().Requests().size();
    ToTheEnd(users());
    EXPECT_EQ(world->server().Requests().size(), asked) << "a nearby list has no further pages";
    EXPECT_FALSE(users().loadingNew());

    // Back to the top: page 1 again, and its end still reaches the page.
    Choose(usersPath + "Dropdown", 0);
    ASSERT_EQ(users().data().size(), 50u);
    ToTheEnd(users());
    EXPECT_EQ(users().data().size(), 100u);
}

TEST_F(RankingPageTest, OnlyOtherPlayersRowsOpenTheCardAndTheOwnRowHasItsOwnBackground) {
    OpenRanking();
    Choose(usersPath + "Dropdown", 1);
    const auto& rows = users().data();
    std::size_t others = 0;
    // The rows wholly in view (those at the edges may be cut by the list's edge).
    for (int i = users().scroller->startDataIndex() + 1; i < users().scroller->endDataIndex(); ++i) {
        auto* cell = dynamic_cast<Ranking::RankingItemView*>(users().scroller->GetCellViewAtDataIndex(i));
        ASSERT_NE(cell, nullptr);
        const bool mine = rows[static_cast<std::size_t>(i)].IsMyUser;
        // Finding the prefix at position 0 means the sprite's name starts with it. This must hold
        // for the player's own row and for no other.
        EXPECT_EQ(cell->background->spriteName().rfind("OwnRow", 0) == 0, mine) << i;
        EXPECT_FALSE(cell->confirmedQuestionText->gameObject()->activeSelf()) << "no question count by score";
        // The button on the player's own row accepts the press as well; the difference is that no
        // card is recorded for it. The number of cards must therefore equal the number of other
        // players' rows pressed.
        ASSERT_EQ(ui.Press(cell->button), UiDriver::PressResult::Pressed);
        if (!mine) ++others;
    }
    ASSERT_EQ(cards.size(), others);
    for (const auto& c : cards) {
        EXPECT_NE(c.userId, world->mainPlayerId());
        EXPECT_EQ(c.flags, 15);
    }
}

TEST_F(RankingPageTest, GroupsAreByWinsFirstGrowByPagesAndMarkTheOwnGroupOnlyNearby) {
    OpenRanking();
    Press("RankingUI/SubPages/GroupsTab");
    EXPECT_EQ(LastQuery("Leaderboards/GetTopGroupsOrderedByWin"), "Page=1");
    ASSERT_EQ(groups().data().size(), 50u);
    for (const auto& g : groups().data()) EXPECT_FALSE(g.IsMyGroup) << "top lists do not mark the player's group";
    Picture("ranking_groups_top");
    // The first end brings 100 rows and the second 120. The third finds a last page that was not
    // full and changes nothing.
    ToTheEnd(groups());
    ToTheEnd(groups());
    ToTheEnd(groups());
    EXPECT_EQ(groups().data().size(), 120u);
    const auto asked = Requests("Leaderboards/GetTopGroupsOrderedByWin");
    ToTheEnd(groups());
    EXPECT_EQ(Requests("Leaderboards/GetTopGroupsOrderedByWin"), asked) << "120 rows is no page boundary";
    // Reads the number drawn in the first row in view and compares it with that row's data,
    // wherever the list stands after the scrolling.
    EXPECT_EQ(UiDriver::ReadText(*groups().scroller->GetCellViewAtDataIndex(groups().scroller->startDataIndex())
                                      ->gameObject()
                                      ->FindChild("Card/Wins/Value")),
              std::to_string(groups().data()[static_cast<std::size_t>(groups().scroller->startDataIndex())].Wins));

    Press(groupsPath + "Tabs/FirstTab");
    EXPECT_EQ(LastQuery("Leaderboards/GetTopGroupsOrderedByScore"), "Page=1");
    Choose(groupsPath + "Dropdown", 1);
    EXPECT_EQ(Requests("Leaderboards/GetNearbyGroupsOrderedByScore"), 1u);
    // Counted over all rows, so both a missing mark and a second one would fail.
    int marked = 0;
    for (const auto& g : groups().data()) marked += g.IsMyGroup ? 1 : 0;
    EXPECT_EQ(marked, 1) << "the player's group is marked in the nearby list";
    // Back on the players' sub-page, its list is asked for again from page 1.
    const auto before = Requests("Leaderboards/GetTopUsersOrderedByScore");
    // Switching the sub-page counts as a new start for the players' list, so one request goes out
    // even though its rows had been loaded before.
    Press("RankingUI/SubPages/UsersTab");
    EXPECT_EQ(Requests("Leaderboards/GetTopUsersOrderedByScore"), before + 1);
}

TEST_F(RankingPageTest, TopQuestionDesignersShowTheirCountsAndReloadOnEveryOpening) {
    Press("MainPanelView-0/Card/TopQustionDesignersButton");
    ASSERT_TRUE(designers->isOpen());
    EXPECT_EQ(LastQuery("Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount"), "Page=1");
    const auto& rows = designers->UserScrollController->data();
    ASSERT_EQ(rows.size(), 50u);
    // Cells exist for rows in view, and row 0 is there because the page has just been opened at
    // the top.
    auto* first = dynamic_cast<Ranking::RankingItemView*>(designers->UserScrollController->scroller->GetCellViewAtDataIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->confirmedQuestionText->gameObject()->activeSelf());
    EXPECT_EQ(first->confirmedQuestionText->text(), "سوال: " + std::to_string(rows[0].ConfirmedQuestion));
    Picture("top_question_designers");
    const auto asked = Requests("Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount");
    // The same scrolling makes the ranking page ask for page 2. Here the request count must stay
    // as it was.
    ToTheEnd(*designers->UserScrollController);
    EXPECT_EQ(Requests("Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount"), asked) << "never extended";

    Choose("TopQuestionDesignersUI/Dropdown", 1);
    EXPECT_EQ(Requests("Leaderboards/GetNearbyUsersOrderedByConfirmedQuestionCount"), 1u);
    const auto& near = designers->UserScrollController->data();
    int own = -1;
    for (std::size_t i = 0; i < near.size(); ++i)
        if (near[i].IsMyUser) own = static_cast<int>(i);
    ASSERT_GE(own, 0);
    // Two frames for the jump to the player's row to take effect before the visible range is read.
    RunFrames(2);
    EXPECT_LE(designers->UserScrollController->scroller->startDataIndex(), own);
    EXPECT_GE(designers->UserScrollController->scroller->endDataIndex(), own);

    // The drop-down is left on the nearby list. Opening the page again must send a second nearby
    // request, which shows that the choice outlives the closing while the rows are loaded anew.
    designers->Close();
    Settle();
    EXPECT_TRUE(gameMenu->isHead());
    Press("MainPanelView-0/Card/TopQustionDesignersButton");
    EXPECT_EQ(Requests("Leaderboards/GetNearbyUsersOrderedByConfirmedQuestionCount"), 2u)
        << "every opening reloads, with the drop-down's choice";
}

}  // namespace
