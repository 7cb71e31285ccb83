// The league page opened from the home list: the ranked and real-time leagues,
// their periods, three past periods behind back and next, the countdown and the
// player's own row, against the local world. Also the period ends of the
// countdown as a table checked against ICU's Persian calendar.
#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Home/League/LeagueItemView.h"
#include "Presentation/HomePage/Home/League/LeagueScrollController.h"
#include "Presentation/HomePage/Home/League/LeagueTimer.h"
#include "Presentation/HomePage/Home/League/LeagueUI.h"
#include "Presentation/HomePage/Home/League/LeagueView.h"
#include "Services/Infrastructure/ServerTime.h"
#include "StandingsFixture.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using Core::Utils::DateTime;
using Domain::Enums::PageIndex;
using League::LeagueType;

// ---- period ends, against ICU

// 00:00 of a Persian date, read through ICU's own calendar rather than ours.
DateTime FromPersian(int year, int month, int day) {
    // ICU calls skip their work once status holds a failure, so this one variable runs through
    // creation and getTime and is checked once at the end.
    UErrorCode status = U_ZERO_ERROR;
    // The calendar is set to GMT, so midnight in it is midnight in the result. With the machine's
    // own zone, the expected ends would move by that zone's offset.
    std::unique_ptr<icu::Calendar> persian(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), status));
    // A new calendar holds the current moment. Without clear, the time of day would stay in it and
    // the result would not be 00:00.
    persian->clear();
    // ICU counts months from zero, so month 5 goes in as 4 while the day goes in as it stands.
    persian->set(year, month - 1, day);
    const UDate ms = persian->getTime(status);
    EXPECT_TRUE(U_SUCCESS(status));
    // UDate is a number of milliseconds since 1970 and a tick is 100 nanoseconds, so one
    // millisecond is 10,000 ticks. One day, 86,400,000 ms, becomes 864,000,000,000 ticks on top of
    // the epoch.
    return DateTime(DateTime::UnixEpochTicks + static_cast<std::int64_t>(ms) * 10'000);
}

class LeaguePeriodTest : public Testing::UiFixture {};

// Two results are held to each row: the end that the static PeriodEnd computes and the span that
// the built timer stores. A wrong calendar rule shows in the first, a wrong subtraction or display
// only in the second.
TEST_F(LeaguePeriodTest, EachPeriodEndsWhereTheCalendarSaysAndTheRemainderIsTheSpanToIt) {
    struct Case {
        const char* name;
        LeagueType type;
        DateTime now;
        DateTime end;
        // Written out by hand instead of computed as end minus now, so a mistake in DateTime's own
        // subtraction cannot cancel itself out.
        std::chrono::seconds remaining;
    };
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    // The rows sit on the edges of a period, where an off-by-one would show. Noon on 1402/05/10 in
    // a month of 31 days leaves 22 days less 12 hours, which is 21 days and 12 hours. The first
    // season of a year has three months of 31 days, hence 93 days.
    const Case cases[] = {
        {"daily, midday", LeagueType::Daily, DateTime::FromParts(2024, 5, 1, 13, 0), DateTime::FromParts(2024, 5, 2),
         hours(11)},
        {"daily, last second", LeagueType::Daily, DateTime::FromParts(2024, 5, 1, 23, 59, 59),
         DateTime::FromParts(2024, 5, 2), seconds(1)},
        // 2024-05-04 is a Saturday: a week from Saturday ends on the next one.
        {"weekly, Saturday", LeagueType::Weekly, DateTime::FromParts(2024, 5, 4, 10, 0), DateTime::FromParts(2024, 5, 11),
         hours(6 * 24 + 14)},
        {"weekly, Sunday", LeagueType::Weekly, DateTime::FromParts(2024, 5, 5), DateTime::FromParts(2024, 5, 11),
         hours(6 * 24)},
        {"weekly, Monday", LeagueType::Weekly, DateTime::FromParts(2024, 5, 6), DateTime::FromParts(2024, 5, 11),
         hours(5 * 24)},
        {"weekly, Tuesday", LeagueType::Weekly, DateTime::FromParts(2024, 5, 7), DateTime::FromParts(2024, 5, 11),
         hours(4 * 24)},
        {"weekly, Wednesday", LeagueType::Weekly, DateTime::FromParts(2024, 5, 8), DateTime::FromParts(2024, 5, 11),
         hours(3 * 24)},
        {"weekly, Thursday", LeagueType::Weekly, DateTime::FromParts(2024, 5, 9), DateTime::FromParts(2024, 5, 11),
         hours(2 * 24)},
        {"weekly, Friday 23:59:30", LeagueType::Weekly, DateTime::FromParts(2024, 5, 10, 23, 59, 30),
         DateTime::FromParts(2024, 5, 11), seconds(30)},
        {"monthly, 1402/05/10", LeagueType::Monthly, FromPersian(1402, 5, 10) + hours(12), FromPersian(1402, 6, 1),
         hours(21 * 24 + 12)},
        {"monthly, first day of a month", LeagueType::Monthly, FromPersian(1402, 7, 1), FromPersian(1402, 8, 1),
         hours(30 * 24)},
        // 1402 is a common year: Esfand has 29 days. 1403 is a leap year: Esfand has 30.
        {"monthly, last of Esfand, common year", LeagueType::Monthly, FromPersian(1402, 12, 29) + hours(8),
         FromPersian(1403, 1, 1), hours(16)},
        {"monthly, last of Esfand, leap year", LeagueType::Monthly, FromPersian(1403, 12, 30) + hours(8),
         FromPersian(1404, 1, 1), hours(16)},
        {"monthly, 29 Esfand of a leap year", LeagueType::Monthly, FromPersian(1403, 12, 29), FromPersian(1404, 1, 1),
         hours(48)},
        {"seasonal, third month", LeagueType::Seasonly, FromPersian(1402, 3, 20), FromPersian(1402, 4, 1),
         hours(12 * 24)},
        {"seasonal, last season, leap year", LeagueType::Seasonly, FromPersian(1403, 10, 1), FromPersian(1404, 1, 1),
         hours((30 + 30 + 30) * 24)},
        {"seasonal, first moment of the year", LeagueType::Seasonly, FromPersian(1403, 1, 1), FromPersian(1403, 4, 1),
         hours(93 * 24)},
        {"seasonal, one minute before a season", LeagueType::Seasonly, FromPersian(1403, 7, 1) - minutes(1),
         FromPersian(1403, 7, 1), minutes(1)},
    };
    // One timer serves all rows, so each call has to replace both the span and the visibility left
    // by the row before. The step from the daily rows to the weekly ones proves that hidden days
    // come back.
    auto* timer = League::LeagueTimer::Build(canvas);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as ISO text so that a failure prints two readable dates.
        EXPECT_EQ(League::LeagueTimer::PeriodEnd(c.type, c.now).ToIsoString(), c.end.ToIsoString());
        timer->RemainderTime(c.type, c.now, {}, PageIndex::Page1);
        EXPECT_EQ(timer->timeSpan(), c.remaining);
        // A daily period never has more than 24 hours left, so its days figure and the dots beside
        // it are hidden. The longer periods keep both, even when less than a day remains, as on
        // Friday at 23:59:30.
        const bool days = c.type != LeagueType::Daily;
        EXPECT_EQ(timer->timerValues.days->gameObject()->activeSelf(), days);
        EXPECT_EQ(timer->timerValues.dots->gameObject()->activeSelf(), days);
    }
}

// ---- the page

class LeaguePageTest : public Testing::StandingsFixture {
protected:
    // The order matters: the home page comes first, then the league page is built on its canvas
    // and injected, and only then does the game menu get a link to it. OpenLeague goes through
    // that link.
    void SetUp() override {
        OpenHome();
        // Cards the page would open for a player are recorded in the list the tests read as cards.
        page = League::LeagueUI::Build(canvas, {.openUserDialogBox = RecordCards()});
        page->SetPlaySound([this](const std::string& s) { sounds.push_back(s); });
        root->container().Inject(*page);
        {
            // The links are copied, one entry is changed and the whole set is handed back, so the
            // game menu keeps its other links.
            auto links = gameMenu->links();
            links.leagueUI = page;
            gameMenu->Link(std::move(links));
        }
        // Restarts are only counted. The walk through the periods must leave the count at 0, while
        // a retry after a server failure must bring it to 1.
        restartWatch = Get<Presentation::Applications::IApplicationService>().onRestart().Subscribe([this] {
            ++restarts;
        });
    }
    // Goes through the home button and not a direct Open, so the link set up in SetUp is exercised
    // too. The ASSERT leaves only this helper; the calling test runs on after a failure.
    void OpenLeague() {
        Press("MainPanelView-0/Card/LeaugeButton");
        ASSERT_TRUE(page->isOpen());
    }
    League::LeagueView& rank() { return *page->rankLeague; }
    League::LeagueView& realtime() { return *page->realtimeLeague; }
    // Reads the controller's data and not the cells on screen, so two results can be compared row
    // by row and in order.
    static std::vector<std::int64_t> Ids(League::LeagueView& v) {
        std::vector<std::int64_t> ids;
        for (const auto& r : v.leagueScrollController->data()) ids.push_back(r.userId);
        return ids;
    }
    // Days, hours, minutes, seconds, in that order. Past periods give four "0" texts, whereas a
    // countdown blanked for a request gives empty ones, so the two states can be told apart.
    static std::vector<std::string> TimerTexts(League::LeagueView& v) {
        auto& t = v.leagueTimer->timerValues;
        return {t.days->text(), t.hours->text(), t.minutes->text(), t.seconds->text()};
    }
    // Both prefixes end in a slash because the tests append the child's path directly.
    const std::string rankPath = "LeagueUI/Leagues/RankLeague/";
    const std::string realtimePath = "LeagueUI/Leagues/RealtimeLeague/";

    League::LeagueUI* page = nullptr;
    std::vector<std::string> sounds;
    Platform::Engine::Subscription restartWatch;
    int restarts = 0;
};

TEST_F(LeaguePageTest, HomeOpensTheRankedLeagueAndBackWalksThreePeriodsWithTitlesAndButtons) {
    OpenLeague();
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf()) << "the game menu hides under the league";
    EXPECT_TRUE(rank().isShown());
    EXPECT_FALSE(realtime().isShown());
    EXPECT_EQ(LastQuery("Leagues/GetDailyTopUsers"), "Page=1");
    // The size of the first page is the yardstick for the later pages. It must exceed one, or the
    // page without the player's own row would be expected to be empty.
    const auto players = Ids(rank()).size();
    ASSERT_GT(players, 1u);
    EXPECT_TRUE(Shown(rankPath + "Self/SelfLeagueItemView"));
    EXPECT_TRUE(rank().leagueTimer->isTicking());
    // Nothing is newer than the current period, so only the way back is offered.
    EXPECT_FALSE(Shown(rankPath + "Periods/NextButton"));
    EXPECT_TRUE(Shown(rankPath + "Periods/BackButton"));
    Picture("league_page");

    struct Step {
        const char* press;
        PageIndex page;
        const char* title;
        bool next, back, own;
    };
    // The rows form one walk, 1-2-3-4-3-2-1, and each starts where the one before ended, so they
    // cannot be reordered. The titles read one, two and three days before; the current period has
    // none. Back disappears on Page4 and next on Page1.
    const Step steps[] = {
        {"BackButton", PageIndex::Page2, "یک روز قبل", true, true, true},
        {"BackButton", PageIndex::Page3, "دو روز قبل", true, true, true},
        // The player sat out the oldest period kept: no own row.
        {"BackButton", PageIndex::Page4, "سه روز قبل", true, false, false},
        {"NextButton", PageIndex::Page3, "دو روز قبل", true, true, true},
        {"NextButton", PageIndex::Page2, "یک روز قبل", true, true, true},
        {"NextButton", PageIndex::Page1, "", false, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " to " + s.title);
        Press(rankPath + "Periods/" + s.press);
        EXPECT_EQ(rank().pageIndex(), s.page);
        // The enum's number is sent as the page, so Page3 has to appear as "Page=3". Going forward
        // asks the server again as well, since each step expects its own page in the latest query.
        EXPECT_EQ(LastQuery("Leagues/GetDailyTopUsers"), "Page=" + std::to_string(static_cast<int>(s.page)));
        EXPECT_EQ(TextOf(rankPath + "Periods/Title"), s.title);
        EXPECT_EQ(Shown(rankPath + "Periods/NextButton"), s.next);
        EXPECT_EQ(Shown(rankPath + "Periods/BackButton"), s.back);
        EXPECT_EQ(Shown(rankPath + "Self/SelfLeagueItemView"), s.own);
        const bool current = s.page == PageIndex::Page1;
        EXPECT_EQ(rank().leagueTimer->isTicking(), current) << "only the current period counts down";
        if (!current) {
            // A finished period shows zeros instead of the last figures of the countdown.
            EXPECT_EQ(TimerTexts(rank()), (std::vector<std::string>{"0", "0", "0", "0"}));
        }
        // The table and the own row have to agree: where the player took no part, the list is
        // exactly one row shorter.
        EXPECT_EQ(Ids(rank()).size(), s.own ? players : players - 1);
    }
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(manager->top(), nullptr) << "no prompt on the way";
}

// The own row below the table and the player's row inside it are drawn from the same figures, so
// the texts of the one are checked against the data of the other.
TEST_F(LeaguePageTest, OwnRowReadsAsTheTableRowsAndOnlyOtherPlayersOpenTheCard) {
    OpenLeague();
    const auto me = world->mainPlayerId();
    const auto& rows = rank().leagueScrollController->data();
    // Found by user id and not by isMyUser, so the flag can be checked on its own afterwards.
    auto mine = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.userId == me; });
    ASSERT_NE(mine, rows.end());
    EXPECT_TRUE(mine->isMyUser);
    // The figure the world sends for the day's league (its score over ten), not only the
    // app's own copy of it: a wire name the app reads wrongly shows here.
    EXPECT_EQ(mine->leagueScore, world->Player(me)->score / 10);
    EXPECT_EQ(TextOf(rankPath + "Self/SelfLeagueItemView/Card/Number"), std::to_string(mine->leagueScore));
    EXPECT_EQ(TextOf(rankPath + "Self/SelfLeagueItemView/Card/UserInfo/Score/Value"), std::to_string(mine->score));
    EXPECT_EQ(TextOf(rankPath + "Self/SelfLeagueItemView/Card/Rank/Index"), std::to_string(mine->rank));

    auto* scroller = rank().leagueScrollController->scroller;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Nothing is scrolled here, so a cell has to exist for each index at once; a longer list
        // in the world could break this step.
        auto* cell = dynamic_cast<League::LeagueItemView*>(scroller->GetCellViewAtDataIndex(i));
        ASSERT_NE(cell, nullptr);
        // The player's own row must accept the press too. What sets it apart is that no card
        // follows, which the count after the loop shows.
        ASSERT_EQ(ui.Press(cell->button), Platform::UI::UiDriver::PressResult::Pressed);
    }
    // Every row but the player's own opened a card with all four buttons.
    ASSERT_EQ(cards.size(), rows.size() - 1);
    for (const auto& c : cards) {
        EXPECT_NE(c.userId, me);
        EXPECT_EQ(c.title, "کاربر");
        // 15 is 8 + 4 + 2 + 1, one bit for each of the four buttons.
        EXPECT_EQ(c.flags, 15);
    }
    // A sound goes with each opened card, so pressing the own row stays silent.
    EXPECT_EQ(sounds.size(), cards.size());
}

TEST_F(LeaguePageTest, TheRealtimeTabSwitchesLeaguesAndItsSeasonTitlesItsPastPeriods) {
    OpenLeague();
    Press("LeagueUI/LeagueTabs/RealtimeLeagueTab");
    EXPECT_FALSE(rank().isShown()) << "the ranked league's canvas is off";
    EXPECT_TRUE(realtime().isShown());
    EXPECT_EQ(LastQuery("Leagues/GetRealtimeMiniGameDailyTopUsers"), "Page=1");

    struct Case {
        const char* tab;
        const char* path;
        const char* pastTitle;
    };
    // Daily has no row because the tab opens on it, as the query above shows. The titles read one
    // week before, one month before and previous season.
    const Case cases[] = {
        {"WeeklyTab", "Leagues/GetRealtimeMiniGameWeeklyTopUsers", "یک هفته قبل"},
        {"MonthlyTab", "Leagues/GetRealtimeMiniGameMonthlyTopUsers", "یک ماه قبل"},
        {"SeasonlyTab", "Leagues/GetRealtimeMiniGameSeasonalTopUsers", "فصل قبل"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Press(realtimePath + "Tabs/" + c.tab);
        EXPECT_EQ(LastQuery(c.path), "Page=1");
        // Each round ends on page 2 of its tab, so from the second round on this proves that
        // changing the tab returns to page 1.
        EXPECT_EQ(realtime().pageIndex(), PageIndex::Page1);
        EXPECT_TRUE(realtime().leagueTimer->isTicking());
        EXPECT_EQ(realtime().leagueTimer->timerValues.days->gameObject()->activeSelf(), true);
        Press(realtimePath + "Periods/BackButton");
        EXPECT_EQ(LastQuery(c.path), "Page=2");
        EXPECT_EQ(TextOf(realtimePath + "Periods/Title"), c.pastTitle);
        if (std::string(c.tab) == "SeasonlyTab") Picture("league_realtime_past_season");
        EXPECT_EQ(TimerTexts(realtime()), (std::vector<std::string>{"0", "0", "0", "0"}));
    }
    // Back on the ranked league, its selected period is asked for again from page 1.
    const auto before = Requests("Leagues/GetDailyTopUsers");
    Press("LeagueUI/LeagueTabs/RankLeagueTab");
    EXPECT_TRUE(rank().isShown());
    EXPECT_FALSE(realtime().isShown());
    EXPECT_EQ(Requests("Leagues/GetDailyTopUsers"), before + 1);
}

// A 404 means the period has no table and is passed over quietly; a 500 is a real failure and
// brings a prompt. Both are provoked on the same request, so only the status differs.
TEST_F(LeaguePageTest, NotFoundKeepsTheRowsAndTheButtonsWhileOtherFailuresOfferRetry) {
    OpenLeague();
    Press(rankPath + "Tabs/WeeklyTab");
    const auto rows = Ids(rank());
    ASSERT_FALSE(rows.empty());
    Testing::LocalServer::RouteFault empty;
    empty.status = 404;
    // The fault is used up by one request, so the next press on back meets only the fault set for
    // it.
    empty.times = 1;
    // Set after the weekly tab has loaded. Set earlier, the tab's own request would use up the
    // fault and there would be no rows to keep.
    world->SetFault("Leagues/GetWeeklyTopUsers", empty);
    Press(rankPath + "Periods/BackButton");
    EXPECT_EQ(Ids(rank()), rows) << "the old rows stay";
    EXPECT_EQ(rank().pageIndex(), PageIndex::Page1) << "the page follows a reply only";
    EXPECT_EQ(TextOf(rankPath + "Periods/Title"), "");
    EXPECT_EQ(TimerTexts(rank())[0], "") << "the countdown was blanked before the request";
    EXPECT_FALSE(Shown(rankPath + "Periods/NextButton"));
    EXPECT_TRUE(Shown(rankPath + "Periods/BackButton"));
    EXPECT_EQ(manager->top(), nullptr) << "no message for an empty answer";

    Testing::LocalServer::RouteFault broken;
    broken.status = 500;
    broken.times = 1;
    world->SetFault("Leagues/GetWeeklyTopUsers", broken);
    // The page is still Page1 after the 404, so this press asks for the same older period again.
    Press(rankPath + "Periods/BackButton");
    EXPECT_NE(TopMessage().find("تلاش مجدد؟"), std::string::npos) << TopMessage();
    ASSERT_NE(manager->top(), nullptr);
    Press(manager->top()->gameObject()->FindChild("Form/Yes")->GetComponent<Platform::UI::Button>());
    EXPECT_EQ(restarts, 1) << "a reachable server that failed restarts the app on retry";
}

TEST_F(LeaguePageTest, LeavingAndReopeningAsksForNothingAndTheHelpShowsThePrizes) {
    OpenLeague();
    page->OnHelpButtonClick();
    EXPECT_NE(page->HelpText().find("نفر اول لیگ روزانه"), std::string::npos);
    // A placeholder left in the text would mean the prizes were never put in.
    EXPECT_EQ(page->HelpText().find("{0}"), std::string::npos) << "the prizes are filled in";
    // The length of the request log now serves as the index of the first request made after
    // closing.
    const auto asked = world->server().Requests().size();
    page->Close();
    Settle();
    EXPECT_TRUE(gameMenu->isHead());
    EXPECT_FALSE(page->gameObject()->activeSelf());
    Press("MainPanelView-0/Card/LeaugeButton");
    EXPECT_TRUE(page->isOpen());
    EXPECT_TRUE(rank().isShown());
    std::size_t leagueAsks = 0;
    const auto all = world->server().Requests();
    // Only league paths count, so other requests made on returning home do not disturb the result.
    // Switching between the two league tabs does load again; closing and reopening the page must
    // not.
    for (std::size_t i = asked; i < all.size(); ++i)
        if (all[i].path.find("/Leagues/") != std::string::npos) ++leagueAsks;
    EXPECT_EQ(leagueAsks, 0u) << "the leagues keep what they showed";
}

}  // namespace
