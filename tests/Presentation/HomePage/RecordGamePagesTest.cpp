// The record game's subject, category, top users and category league pages,
// played from the home list against the local world.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MatchScreenFixture.h"
#include "Platform/Engine/Application.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueItemView.h"
#include "Presentation/HomePage/Home/League/LeagueScrollController.h"
#include "Presentation/HomePage/Home/League/LeagueTimer.h"
#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGamePages.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingScrollController.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingUI.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using Platform::UI::UiDriver;
using Domain::Enums::PageIndex;

// One recorded request to open a player's card. Of the values the page passes, the tests check
// these three and drop the rest.
struct UserCard {
    std::string title;
    std::int64_t userId;
    std::int32_t flags;
};

// Builds the pages on the home canvas and puts recorders in place of the user card and the sounds,
// while restarts are counted through the application service. Tests go in through real presses
// from the home list, and later steps depend on the page stack that the earlier ones left.
class RecordGamePagesTest : public Testing::MatchScreenFixture {
protected:
    void SetUp() override {
        OpenHome();
        // Takes the full argument list of the card link and leaves the unused parameters unnamed.
        auto card = [this](const std::string& title, std::int64_t id, const auto&, const auto&, std::int32_t,
                           std::int32_t, std::int32_t flags) { cards.push_back({title, id, flags}); };
        pages = RecordGame::RecordGamePages::Build(canvas, root->container(), {.openUserDialogBox = card});
        {
            // The home list's links are copied, the subject page is filled in and the set is
            // linked again, so its other buttons keep working.
            auto links = gameMenu->links();
            links.recordGameSubjectSelectionUI = pages.subjects;
            gameMenu->Link(std::move(links));
        }
        auto sound = [this](const std::string& s) { sounds.push_back(s); };
        pages.topUsers->playSound = sound;
        pages.league->playSound = sound;
        // The subscription is held in a member so that it lasts through the whole test and not
        // just through SetUp.
        restartWatch = Get<Presentation::Applications::IApplicationService>().onRestart().Subscribe([this] {
            ++restarts;
        });
    }

    // Waits until the runner's task is done and its progress box gone, and until no
    // transfer is under way (every frame runs behind the fixture's fence).
    void Settle() {
        auto& runner = Get<Presentation::ServiceRunners::ServiceRunner>();
        // The result of this wait is not checked: if it times out, the checks after Settle fail
        // instead. The frames before the fence let a finished task start its follow-up transfers,
        // and those after it let the pages take in the replies.
        RunUntil([&] { return runner.queue().count() == 0 && !runner.currentProgressBox(); }, 3000);
        RunFrames(3);
        fence.Await();  // every transfer answered; the next frames hand the replies over
        RunFrames(3);
    }
    // The ASSERT leaves this helper and not the calling test, so callers check for themselves that
    // the page is open before they rely on it.
    void OpenSubjects() {
        ASSERT_EQ(ui.Press("MainPanelView-0/Card/RecordGameButton"), UiDriver::PressResult::Pressed);
        Settle();
    }
    // The count runs from the start of the world, the opening of the home page included, so tests
    // note it before a step and compare the difference.
    std::size_t Requests(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    // A missing object reads as a marker and not as an empty string, because several checks expect
    // a text that is there but empty.
    static std::string TextOf(const std::string& path) {
        auto* t = UiDriver::FindComponent<Platform::UI::Text>(path);
        return t ? t->text() : "<missing>";
    }
    // An object under a hidden parent counts as hidden. A missing one does too, so a false result
    // does not tell hidden from absent.
    static bool Shown(const std::string& path) {
        auto* o = UiDriver::Find(path);
        return o && o->activeInHierarchy();
    }
    // Empty both when no dialog is open and when the top one has no message; where that matters,
    // tests check top() itself.
    std::string TopMessage() {
        auto* top = manager->top();
        return top ? top->message().value_or("") : "";
    }
    // The balance as the client holds it, which can differ from the world's until a reply has been
    // taken in.
    std::int32_t coins() { return Get<Services::IAccountService>().data()->coins(); }

    RecordGame::RecordGamePages pages;
    std::vector<UserCard> cards;
    std::vector<std::string> sounds;
    Platform::Engine::Subscription restartWatch;
    int restarts = 0;
};

TEST_F(RecordGamePagesTest, SubjectsAreTheGradesInOrderAndATileListsItsCategoriesInServerOrder) {
    OpenSubjects();
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf()) << "the list hides under the subject page";
    ASSERT_TRUE(pages.subjects->isOpen());
    // The world's categories: history 0, geography 5, science 0, sport 1.
    EXPECT_EQ(TextOf("Subject-0/Card/Title"), "عمومی");
    EXPECT_EQ(TextOf("Subject-1/Card/Title"), "قرآنی");
    // The number in a tile's name is the grade and not the position: this third tile is Subject-5.
    EXPECT_EQ(TextOf("Subject-5/Card/Title"), "ورسیلا ستاره‌ها");
    auto* grid = pages.subjects->recordGameGridPager;
    // Four categories give three tiles, since history and science share grade 0. Grades without a
    // category get no tile.
    ASSERT_EQ(grid->items().size(), 3u);
    EXPECT_EQ(grid->items()[0].grade, Domain::Enums::Grade::None);
    EXPECT_EQ(grid->items()[1].grade, Domain::Enums::Grade::A);
    EXPECT_EQ(grid->items()[2].grade, Domain::Enums::Grade::E);

    ASSERT_EQ(ui.Press("Subject-0/Card"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_TRUE(pages.categories->isOpen());
    // The covered page is still open; it is made invisible by its alpha, unlike the home list,
    // whose object is switched off.
    EXPECT_EQ(pages.subjects->canvasGroup->alpha, 0);
    EXPECT_EQ(TextOf("RecordGameItemView-0/Card/Name"), "تاریخ");
    EXPECT_EQ(TextOf("RecordGameItemView-1/Card/Name"), "علوم");
    // Geography and sport belong to other grades, so a third item here would mean that the filter
    // by grade is gone.
    EXPECT_EQ(UiDriver::Find("RecordGameItemView-2"), nullptr);

    // Back on the subjects the categories are asked for again.
    const auto asked = Requests("RecordGames/GetCategories");
    // The count is noted before the close, because the new fetch starts when the subject page
    // becomes the head again.
    pages.categories->Close();
    Settle();
    EXPECT_TRUE(pages.subjects->isHead());
    EXPECT_EQ(pages.subjects->canvasGroup->alpha, 1);
    EXPECT_EQ(Requests("RecordGames/GetCategories"), asked + 1);
}

TEST_F(RecordGamePagesTest, SubjectTilesFollowTheGradeTable) {
    struct Case {
        Domain::Enums::Grade grade;
        const char* title;
        bool icon;
        Platform::Engine::Color color;  // {0,0,0,0}: the editor list's entry
        const char* background;
    };
    // The last case is a grade outside the table: it must fall back to an empty title, no icon,
    // opaque black and the common background, and not fail. Grade F also lacks a title and an icon
    // but has its own colour and background.
    const Case cases[] = {
        {Domain::Enums::Grade::None, "عمومی", true, {0, 0, 0, 0}, "SubjectBackground"},
        {Domain::Enums::Grade::C, "ورسیلا فصل دوم", true, {0, 0, 0, 0}, "SubjectBackground"},
        {Domain::Enums::Grade::F, "", false, {1, 1, 1, 1}, "SubjectBackgroundHefz"},
        {static_cast<Domain::Enums::Grade>(9), "", false, {0, 0, 0, 1}, "SubjectBackground"},
    };
    // The tile comes straight from the template, so grades for which the world has no category can
    // be tried too.
    auto* tileObject = RecordGame::RecordGameSubjectSelectionItemView::MakeTemplate().Instantiate(canvas);
    auto* tile = tileObject->GetComponent<RecordGame::RecordGameSubjectSelectionItemView>();
    auto* page = pages.subjects;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        RecordGame::Subject s;
        s.title = page->GetSubjectTitle(c.grade);
        s.description = page->GetSubjectDescription(c.grade);
        s.icon = page->GetSubjectIcon(c.grade);
        s.color = page->GetSubjectColor(c.grade);
        s.grade = c.grade;
        EXPECT_EQ(*s.title, c.title);
        EXPECT_EQ(s.icon != nullptr, c.icon);
        // An expected alpha of 0 marks a colour that is not checked here. For the other two, red
        // and alpha are enough to tell white from black.
        if (c.color.a > 0) {
            EXPECT_EQ(s.color.r, c.color.r);
            EXPECT_EQ(s.color.a, c.color.a);
        }
        // The same tile is filled again in every round, so SetData must also undo the round
        // before: after grade F the background has to change back, and an icon switched off has to
        // come on when a subject has one.
        tile->SetData(s);
        EXPECT_EQ(tile->_bg->spriteName(), c.background);
        EXPECT_EQ(tile->_icon->enabled(), c.icon);
    }
}

TEST_F(RecordGamePagesTest, StartingAGameChargesOnceAndTheCategoryPageStaysUntilTheGameEnds) {
    OpenSubjects();
    ASSERT_EQ(ui.Press("Subject-0/Card"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    const auto before = coins();
    const auto price = Get<Services::IStartupService>().gameData()->settings.recordGameCoins;
    // With a price of 0 the balance checks below would pass even if nothing, or twice the price,
    // had been charged.
    ASSERT_GT(price, 0);

    // A double tap: the second press arrives while the first game is being made.
    ASSERT_EQ(ui.Press("RecordGameItemView-1/Card/StartGameButton"), UiDriver::PressResult::Pressed);
    // Ignoring what covers the button takes the press to its handler, so the page's own guard
    // against a second start is tested and not just the box lying over it.
    ASSERT_EQ(ui.Press("RecordGameItemView-1/Card/StartGameButton", UiDriver::Cover::Ignore),
              UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_EQ(Requests("RecordGames/NewRecordGame"), 1u);
    EXPECT_EQ(coins(), before - price);
    // Client and world must agree: a charge made on one side alone would pass one of these two
    // checks and fail the other.
    EXPECT_EQ(world->Player(world->mainPlayerId())->coins, before - price);
    auto* start = pages.start;
    ASSERT_TRUE(start->isOpen());
    EXPECT_GT(start->gameId(), 0);
    EXPECT_EQ(TextOf("ReadyRecordGameUI/Category/CategoryCard/Title"), "علوم");
    EXPECT_EQ(pages.categories->canvasGroup->alpha, 0);
    // The page counts as playing from the moment the game is made, before the start button is
    // pressed. While this is set, Close does nothing.
    EXPECT_TRUE(pages.categories->isPlaying);

    // Started: the play page covers the category page, which cannot be left during the game.
    ASSERT_EQ(ui.Press(start->startButton), UiDriver::PressResult::Pressed);
    // The play page opens some frames after the press, so it is awaited before Settle looks at the
    // transfers.
    ASSERT_TRUE(RunUntil([&] { return pages.play->isOpen(); }, 3000));
    Settle();
    EXPECT_FALSE(start->isOpen());
    pages.categories->Close();
    RunFrames(2);
    EXPECT_TRUE(pages.categories->isOpen()) << "no leaving during a game";

    // A wrong answer ends it; the end dialog's end button brings the category page back.
    Domain::Enums::MultipleChoice right{};
    // Takes the right answer of the first question in category 3, the category of the game just
    // started, so that a wrong one can be chosen for certain.
    for (const auto& q : Testing::LocalServer::DefaultTables().questions) {
        if (q.categoryId == 3) {
            right = q.correct;
            break;
        }
    }
    for (auto* option : pages.play->options) {
        if (option->key() == right) continue;
        ASSERT_EQ(ui.Press(option->button), UiDriver::PressResult::Pressed);
        // One wrong answer is enough to end the game, so the loop stops at the first option that
        // is not the right one.
        break;
    }
    ASSERT_TRUE(RunUntil([&] { return pages.play->recordGameDialogBox() != nullptr; }, 3000));
    Settle();
    auto* end = pages.play->recordGameDialogBox();
    // Ending from the dialog closes the play page and clears isPlaying on the category page;
    // without that, the Close a few lines below would be refused.
    ASSERT_EQ(ui.Press(end->cancellButton), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_FALSE(pages.play->isOpen());
    EXPECT_FALSE(pages.categories->isPlaying);
    EXPECT_EQ(pages.categories->canvasGroup->alpha, 1);
    pages.categories->Close();
    Settle();
    EXPECT_FALSE(pages.categories->isOpen());
    EXPECT_TRUE(pages.subjects->isHead());
}

TEST_F(RecordGamePagesTest, LeavingTheStartPageLetsTheCategoryPageClose) {
    OpenSubjects();
    ASSERT_EQ(ui.Press("Subject-0/Card"), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_EQ(ui.Press("RecordGameItemView-0/Card/StartGameButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(pages.start->isOpen());
    pages.start->Close();  // the back key
    Settle();
    EXPECT_TRUE(pages.categories->isOpen());
    // The second way out of the playing state: a game was made but never started, and leaving its
    // start page must release the category page as the end of a game does.
    EXPECT_FALSE(pages.categories->isPlaying);
    EXPECT_EQ(pages.categories->canvasGroup->alpha, 1);
    // This close goes through, where the same call during a game was refused.
    pages.categories->Close();
    Settle();
    EXPECT_FALSE(pages.categories->isOpen());
}

TEST_F(RecordGamePagesTest, FailedFetchesOfferRetryOrQuit) {
    Testing::LocalServer::RouteFault fault;
    fault.status = 500;
    fault.times = 1;
    // Set before the page opens, because the opening itself sends the request that should fail. It
    // fails once.
    world->SetFault("RecordGames/GetCategories", fault);
    OpenSubjects();
    EXPECT_NE(TopMessage().find("تلاش مجدد؟"), std::string::npos) << TopMessage();
    ASSERT_EQ(ui.Press(manager->top()->gameObject()->FindChild("Form/Yes")->GetComponent<Platform::UI::Button>()),
              UiDriver::PressResult::Pressed);
    RunFrames(3);
    EXPECT_EQ(restarts, 1) << "the internet was reachable: retry restarts";
}

TEST_F(RecordGamePagesTest, TopUsersKeepTheServerOrderWithMedalsAndOpenOtherPlayersCards) {
    OpenSubjects();
    ASSERT_EQ(ui.Press("RecordGameSubjectSelectionUI/TopUsersButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_TRUE(pages.topUsers->isOpen());
    const auto& rows = pages.topUsers->scrollController->data();
    // Best runs: سارا 21, رایان 12, کاوه 7, the player 4.
    ASSERT_EQ(rows.size(), 4u);
    // The first and last rows are compared by id, which ties the order to the players and not just
    // to the number of rows.
    EXPECT_EQ(rows[0].UserId, 2002);
    EXPECT_EQ(rows[3].UserId, world->mainPlayerId());
    EXPECT_TRUE(rows[3].IsMyUser);
    // The first three places have their own medal and the fourth gets the empty one. The rank text
    // counts from 1 while the row names count from 0.
    const char* medals[] = {"MedalGold", "MedalSilver", "MedalBronze", "MedalEmpty"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto row = "RecordGameRankingItemView-" + std::to_string(i);
        EXPECT_EQ(TextOf(row + "/Card/Rank/Index"), std::to_string(i + 1));
        EXPECT_EQ(UiDriver::FindComponent<Platform::UI::Image>(row + "/Card/Rank")->spriteName(), medals[i]);
    }
    EXPECT_EQ(TextOf("RecordGameRankingItemView-0/Card/UserInfo/Score/Value"), "21");

    // The button of the own row takes the press, so it is the handler that must recognise the
    // player and do nothing.
    ASSERT_EQ(ui.Press("RecordGameRankingItemView-3/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_TRUE(cards.empty()) << "the own row opens nothing";
    ASSERT_EQ(ui.Press("RecordGameRankingItemView-1/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].title, "کاربر");
    EXPECT_EQ(cards[0].userId, 2001);
    EXPECT_EQ(cards[0].flags, 15);
    // One sound for two presses: the press on the own row was silent as well.
    EXPECT_EQ(sounds, std::vector<std::string>{"AudioClick"});

    // The end of the list asks for nothing more; a new opening asks again.
    const auto asked = Requests("RecordGames/GetTopUsers");
    // The list can ask for more rows at its end, as its own tests below show; this page must send
    // no request when that happens.
    pages.topUsers->scrollController->ScrollerScrolled(pages.topUsers->scrollController->scroller, 1, 0);
    RunFrames(3);
    EXPECT_EQ(Requests("RecordGames/GetTopUsers"), asked);
    pages.topUsers->Close();
    Settle();
    // The page is opened with the subject page as its parent, as the button does, so that closing
    // it leads back there.
    pages.topUsers->Open(pages.subjects);
    Settle();
    EXPECT_EQ(Requests("RecordGames/GetTopUsers"), asked + 1);

    // A 404 keeps the rows without a message.
    Testing::LocalServer::RouteFault notFound;
    notFound.status = 404;
    notFound.times = 1;
    world->SetFault("RecordGames/GetTopUsers", notFound);
    pages.topUsers->Close();
    Settle();
    pages.topUsers->Open(pages.subjects);
    Settle();
    // The four rows are those of the opening before. The league page differs: a period that is not
    // found empties its list.
    EXPECT_EQ(pages.topUsers->scrollController->data().size(), 4u);
    EXPECT_EQ(manager->top(), nullptr);
}

class RecordGameLeagueTest : public RecordGamePagesTest {
protected:
    // Item 0 of the first subject is history, whose id is the CategoryId=1 in the queries checked
    // below.
    void OpenLeagueOfHistory() {
        OpenSubjects();
        ASSERT_EQ(ui.Press("Subject-0/Card"), UiDriver::PressResult::Pressed);
        RunFrames(3);
        ASSERT_EQ(ui.Press("RecordGameItemView-0/Card/RankingButton"), UiDriver::PressResult::Pressed);
        Settle();
        ASSERT_TRUE(pages.league->isOpen());
    }
    League::RecordGameLeagueUI& league() { return *pages.league; }
    // The user ids in the order of the rows; an empty result means that the league's list is
    // empty.
    std::vector<std::int64_t> Rows() {
        std::vector<std::int64_t> ids;
        for (const auto& r : league().leagueScrollController->data()) ids.push_back(r.userId);
        return ids;
    }
    // The query of the newest request to the route, or an empty string if there was none.
    std::string LastQuery(const std::string& path) {
        auto asked = world->server().RequestsTo("/api/v2/" + path);
        return asked.empty() ? "" : asked.back().query;
    }
    bool Ticking() { return league().leagueTimer->isTicking(); }
};

TEST_F(RecordGameLeagueTest, PagesGoBackThreePeriodsWithTitlesButtonsAndTheOwnRow) {
    OpenLeagueOfHistory();
    EXPECT_EQ(TextOf("RecordGameLeagueUI/PageTitle"), "تاریخ");
    EXPECT_EQ(LastQuery("Leagues/GetRecordGameDailyTopUsers"), "Page=1&CategoryId=1");
    // Setting the first tab and the first period while opening must not each send a request of
    // their own.
    EXPECT_EQ(Requests("Leagues/GetRecordGameDailyTopUsers"), 1u) << "one request on opening";
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_TRUE(Shown("SelfLeagueItemView"));
    // The own row reads as the table's rows do: the overall score in the widget, the league score beside it.
    EXPECT_EQ(TextOf("SelfLeagueItemView/Card/UserInfo/Score/Value"),
              std::to_string(world->Player(world->mainPlayerId())->score));
    // The player's rank, last of the four rows.
    EXPECT_EQ(TextOf("SelfLeagueItemView/Card/Number"), "4");
    EXPECT_EQ(TextOf("RecordGameLeagueUI/Periods/Title"), "");
    EXPECT_TRUE(Shown("RecordGameLeagueUI/Periods/BackButton"));
    // Page 1 is the current period, so there is nothing newer to go to, and its title is empty.
    EXPECT_FALSE(Shown("RecordGameLeagueUI/Periods/NextButton"));
    EXPECT_TRUE(Ticking());
    EXPECT_FALSE(Shown("LeagueTimer/Days")) << "a daily league has no days box";

    struct Step {
        const char* button;
        PageIndex page;
        const char* title;
        bool back, next;
    };
    // Goes from page 1 to 2, to 3 and back to 2. Page 2 is reached from both sides and must look
    // the same each time, so title and buttons follow the page and not the button pressed.
    const Step steps[] = {
        {"BackButton", PageIndex::Page2, "یک روز قبل", true, true},
        {"BackButton", PageIndex::Page3, "دو روز قبل", true, true},
        {"NextButton", PageIndex::Page2, "یک روز قبل", true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.title);
        ASSERT_EQ(ui.Press(std::string("RecordGameLeagueUI/Periods/") + s.button), UiDriver::PressResult::Pressed);
        Settle();
        EXPECT_EQ(league().pageIndex(), s.page);
        EXPECT_EQ(LastQuery("Leagues/GetRecordGameDailyTopUsers"),
                  "Page=" + std::to_string(static_cast<int>(s.page)) + "&CategoryId=1");
        EXPECT_EQ(Rows().size(), 3u) << "the player sat the past periods out";
        // The own row depends on the player being in the fetched list: three rows without the
        // player leave nothing to show in it.
        EXPECT_FALSE(Shown("SelfLeagueItemView"));
        EXPECT_EQ(TextOf("RecordGameLeagueUI/Periods/Title"), s.title);
        EXPECT_EQ(Shown("RecordGameLeagueUI/Periods/BackButton"), s.back);
        EXPECT_EQ(Shown("RecordGameLeagueUI/Periods/NextButton"), s.next);
        // A past period has no time left: the countdown stops and shows zeros, where the current
        // one ticks.
        EXPECT_FALSE(Ticking());
        EXPECT_EQ(TextOf("LeagueTimer/Hours"), "0");
    }

    // Page 4 of the world is "not found": an empty league, no message, the period kept.
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Periods/BackButton"), UiDriver::PressResult::Pressed);
    Settle();
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Periods/BackButton"), UiDriver::PressResult::Pressed);
    Settle();
    // Starting from page 2, the first press leads to page 3 and the second asks for page 4. The
    // request is sent, but as the reply is "not found" the page index stays at 3.
    EXPECT_EQ(LastQuery("Leagues/GetRecordGameDailyTopUsers"), "Page=4&CategoryId=1");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(manager->top(), nullptr);
    EXPECT_EQ(league().pageIndex(), PageIndex::Page3);

    // Another tab starts at its current period, with a days box.
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Tabs/WeeklyTab"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_EQ(league().leagueType(), League::LeagueType::Weekly);
    // The index was 3 under the daily tab; a tab change resets it, or the weekly league would open
    // on an old period.
    EXPECT_EQ(league().pageIndex(), PageIndex::Page1);
    EXPECT_EQ(LastQuery("Leagues/GetRecordGameWeeklyTopUsers"), "Page=1&CategoryId=1");
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_TRUE(Shown("LeagueTimer/Days"));
    EXPECT_TRUE(Ticking());

    // Another player's row opens the card; the own row does nothing.
    ASSERT_EQ(ui.Press("LeagueItemView-0/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].userId, 2002);
    EXPECT_EQ(cards[0].flags, 15);
    // Row 3 is the player's own. The count of cards stays at 1, the card opened from row 0.
    ASSERT_EQ(ui.Press("LeagueItemView-3/Card"), UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_EQ(cards.size(), 1u);

    // Closing clears the countdown, the own row and the title.
    league().Close();
    Settle();
    EXPECT_TRUE(pages.categories->isHead());
    EXPECT_EQ(pages.categories->canvasGroup->alpha, 1);
}

TEST_F(RecordGameLeagueTest, AFetchWithoutInternetIsAskedAgainOnRetryAndOtherFailuresRestart) {
    using Platform::Engine::Application;
    using Platform::Engine::NetworkReachability;
    OpenLeagueOfHistory();
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Tabs/WeeklyTab"), UiDriver::PressResult::Pressed);
    Settle();
    // Noted after the tab's own fetch has settled, so any later request is a new one.
    const auto asked = Requests("Leagues/GetRecordGameWeeklyTopUsers");

    // The reachability is static state of the application and not of this page. It is put back
    // before the retry is pressed, since the retry has to find the internet there.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Periods/BackButton"), UiDriver::PressResult::Pressed);
    Settle();
    EXPECT_EQ(TopMessage(), "ارتباط با اینترنت نداری\nتلاش مجدد؟");
    EXPECT_TRUE(Rows().empty()) << "the list was emptied before asking";
    // The page looks at the reachability before sending, so the world sees no request at all, not
    // a failed one.
    EXPECT_EQ(Requests("Leagues/GetRecordGameWeeklyTopUsers"), asked) << "nothing sent without internet";
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_EQ(ui.Press(manager->top()->gameObject()->FindChild("Form/Yes")->GetComponent<Platform::UI::Button>()),
              UiDriver::PressResult::Pressed);
    Settle();
    // The retry repeats the fetch that was stopped, for page 2, and does not fall back to the
    // current period.
    EXPECT_EQ(LastQuery("Leagues/GetRecordGameWeeklyTopUsers"), "Page=2&CategoryId=1");
    EXPECT_EQ(league().pageIndex(), PageIndex::Page2);
    EXPECT_EQ(TextOf("RecordGameLeagueUI/Periods/Title"), "یک هفته قبل");
    // Without internet the retry stays on the page and repeats the fetch; the failure below, with
    // internet, ends in a restart for the same button.
    EXPECT_EQ(restarts, 0);

    Testing::LocalServer::RouteFault broken;
    broken.status = 500;
    broken.times = 1;
    world->SetFault("Leagues/GetRecordGameWeeklyTopUsers", broken);
    ASSERT_EQ(ui.Press("RecordGameLeagueUI/Periods/NextButton"), UiDriver::PressResult::Pressed);
    Settle();
    // Checked before the next line goes through the pointer: without a dialog the test stops here
    // and does not crash.
    ASSERT_NE(manager->top(), nullptr);
    ASSERT_EQ(ui.Press(manager->top()->gameObject()->FindChild("Form/Yes")->GetComponent<Platform::UI::Button>()),
              UiDriver::PressResult::Pressed);
    RunFrames(3);
    EXPECT_EQ(restarts, 1) << "with the internet there, retry restarts the app";
}

TEST_F(RecordGameLeagueTest, TheHelpListsTheNinePrizesInDayWeekMonthOrder) {
    OpenLeagueOfHistory();
    const auto& s = Get<Services::IStartupService>().gameData()->settings;
    const std::string text = league().HelpText();
    // Runs in step with the list of lines below: entry i is the prize that line i must name, so
    // both must keep the same order.
    const std::int32_t prizes[] = {s.dayFirstUserCoinReward,   s.daySecondUserCoinReward,   s.dayThirdUserCoinReward,
                                   s.weekFirstUserCoinReward,  s.weekSecondUserCoinReward,  s.weekThirdUserCoinReward,
                                   s.monthFirstUserCoinReward, s.monthSecondUserCoinReward, s.monthThirdUserCoinReward};
    const char* lines[] = {"نفر اول لیگ روزانه ",  "نفر دوم لیگ روزانه ",  "نفر سوم لیگ روزانه ",
                           "نفر اول لیگ هفتگی ",   "نفر دوم لیگ هفتگی ",   "نفر سوم لیگ هفتگی ",
                           "نفر اول لیگ ماهانه ", "نفر دوم لیگ ماهانه ", "نفر سوم لیگ ماهانه "};
    std::size_t at = 0;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(lines[i]);
        const auto line = std::string(lines[i]) + std::to_string(prizes[i]) + " سکه";
        // The search starts where the line before was found, so a line that stands too early in
        // the text is not found. Starting at that very place is enough, as no two lines begin
        // alike.
        const auto found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found;
    }
}

// ---- the top users list's paging contract

class TopUsersListTest : public Testing::UiFixture {
protected:
    // Built while the fixture is being constructed, after its base, so the canvas must be ready in
    // the base's constructor and not first in SetUp.
    RecordGameRanking::RecordGameRankingScrollController* list =
        RecordGameRanking::RecordGameRankingScrollController::Build(canvas);
    // Rows(20, 20) carries on where Rows(0, 20) ends: the numbers go from 21 to 40 while the value
    // beside them falls from 80 to 61.
    static std::vector<RecordGameRanking::RankModel> Rows(int from, int count) {
        std::vector<RecordGameRanking::RankModel> rows;
        for (int i = from; i < from + count; ++i) rows.push_back({"1,2,3", "player", false, 1, i + 1, 100 - i, i + 1});
        return rows;
    }
    // The size is read at each call, so the end is the right one even after rows were added. The
    // scroll takes effect in the frame that follows.
    void ToTheEnd() {
        list->scroller->SetScrollPosition(list->scroller->scrollSize());
        RunFrame();
    }
};

TEST_F(TopUsersListTest, TheEndOfTheListAsksOnceUntilMoreRowsArrive) {
    std::vector<int> asked;
    list->action = [&](int rows) { asked.push_back(rows); };
    list->SetData(Rows(0, 20));
    // The list needs frames to lay out its rows before its end can be scrolled to.
    RunFrames(2);
    ToTheEnd();
    // Reaching the end again while the first request is open must not ask a second time;
    // loadingNew holds that back until AddData clears it.
    ToTheEnd();
    EXPECT_EQ(asked, std::vector<int>{20}) << "one request per end reached";
    EXPECT_TRUE(list->loadingNew());

    list->AddData(Rows(20, 20));
    RunFrames(2);
    EXPECT_FALSE(list->loadingNew());
    ASSERT_EQ(list->data().size(), 40u);
    // Indexes count from 0, so 20 is the first row of the second batch: the view stays where the
    // reader was and does not jump to the top.
    EXPECT_EQ(list->scroller->startDataIndex(), 20) << "the first new row at the top";
    ToTheEnd();
    // The argument is the number of rows already held, 40 after the second batch, and the end can
    // ask again once rows have arrived.
    EXPECT_EQ(asked, (std::vector<int>{20, 40}));
}

// ---- the countdown

class LeagueTimerTest : public Testing::UiFixture {
protected:
    using DateTime = Core::Utils::DateTime;
    League::LeagueTimer* timer = League::LeagueTimer::Build(canvas);
    std::string Text(Platform::UI::Text* t) { return t->text(); }
};

TEST_F(LeagueTimerTest, PeriodEndsFollowTheWeekAndThePersianCalendar) {
    struct Case {
        const char* name;
        League::LeagueType type;
        DateTime now;
        DateTime end;
    };
    // The period's end is the first moment of the next period. The week begins on Saturday: on a
    // Saturday the end is seven days on and not the same day, while half a minute before midnight
    // on Friday it is the next day.
    const Case cases[] = {
        {"daily", League::LeagueType::Daily, DateTime::FromParts(2024, 5, 1, 13, 0), DateTime::FromParts(2024, 5, 2)},
        {"weekly on a Saturday", League::LeagueType::Weekly, DateTime::FromParts(2024, 5, 4, 10, 0),
         DateTime::FromParts(2024, 5, 11)},
        {"weekly on a Friday", League::LeagueType::Weekly, DateTime::FromParts(2024, 5, 3, 23, 59, 30),
         DateTime::FromParts(2024, 5, 4)},
        // 1402/12/29 is the last day of the year; 1403/01/01 is 2024-03-20.
        {"monthly, last month", League::LeagueType::Monthly, DateTime::FromParts(2024, 3, 19, 8, 0),
         DateTime::FromParts(2024, 3, 20)},
        {"seasonal, last season", League::LeagueType::Seasonly, DateTime::FromParts(2024, 1, 5),
         DateTime::FromParts(2024, 3, 20)},
        // 1402/03/20 is in the third month; 1402/04/01 is 2023-06-22.
        {"seasonal, third month", League::LeagueType::Seasonly, DateTime::FromParts(2023, 6, 10),
         DateTime::FromParts(2023, 6, 22)},
        // 1402/05/10: the month ends with 1402/06/01, 2023-08-23.
        {"monthly, fifth month", League::LeagueType::Monthly, DateTime::FromParts(2023, 8, 1, 12, 0),
         DateTime::FromParts(2023, 8, 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as text, so that a failure shows two readable dates.
        EXPECT_EQ(League::LeagueTimer::PeriodEnd(c.type, c.now).ToIsoString(), c.end.ToIsoString());
    }
    timer->RemainderTime(League::LeagueType::Weekly, DateTime::FromParts(2024, 5, 4, 10, 0), {}, PageIndex::Page1);
    // From Saturday 10:00 to the next Saturday at 00:00 is 6 days and 14 hours.
    EXPECT_EQ(timer->timeSpan(), std::chrono::hours(6 * 24 + 14));
}

TEST_F(LeagueTimerTest, PageOneTicksToZeroAndStopsOlderPagesShowZeros) {
    auto& v = timer->timerValues;
    // Two seconds before midnight, so the daily count starts at 2 and the test sees it run out.
    // The current time is passed in, which keeps the test off the real clock.
    timer->RemainderTime(League::LeagueType::Daily, DateTime::FromParts(2024, 5, 3, 23, 59, 58), {},
                         PageIndex::Page1);
    RunFrame();
    EXPECT_EQ(Text(v.seconds), "2");
    EXPECT_FALSE(v.days->gameObject()->activeSelf());
    RunFor(1.05);
    EXPECT_EQ(Text(v.seconds), "1");
    // With the time before, a little over three seconds have passed, more than the two that were
    // left: the count must stop at 0 and not go below it.
    RunFor(2.1);
    EXPECT_EQ(Text(v.seconds), "0");
    EXPECT_FALSE(timer->isTicking()) << "zero stops the count";

    timer->RemainderTime(League::LeagueType::Monthly, DateTime::FromParts(2024, 5, 3, 10, 0), {}, PageIndex::Page3);
    RunFor(2);
    EXPECT_FALSE(timer->isTicking());
    // The days box follows the league type, not the page: the daily league above hid it, and a
    // monthly one must bring it back even on an old page.
    EXPECT_TRUE(v.days->gameObject()->activeSelf());
    for (auto* t : {v.days, v.hours, v.minutes, v.seconds}) EXPECT_EQ(Text(t), "0");
    timer->HiddenValues();
    // HiddenValues empties the texts, which differs from the zeros that an old period shows.
    for (auto* t : {v.days, v.hours, v.minutes, v.seconds}) EXPECT_EQ(Text(t), "");
}

}  // namespace
