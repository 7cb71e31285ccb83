// The statistics tab of the home scene, reached by its bottom button: the player's
// statistics and the game history with each outcome, their reload rules and their
// failures, against the local world.
#include <gtest/gtest.h>

#include "HomeSceneFixture.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Statistics/History/HistoryItemView.h"
#include "Presentation/HomePage/Statistics/History/HistoryScrollController.h"
#include "Presentation/HomePage/Statistics/History/HistoryUI.h"
#include "Presentation/HomePage/Statistics/StatisticsUI.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/HomePage/Statistics/Stats/StatsUI.h"
#include "Presentation/ServiceRunners/BackgroundRetry.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "support/OffscreenShot.h"

namespace {

using namespace Palquin;
using Platform::UI::UiDriver;
using Presentation::HomePage::Statistics::StatisticsUI;
using Presentation::HomePage::Statistics::History::HistoryItemView;

// Drives the statistics tab by button presses in a signed-in home scene, then compares what it
// shows with the panel's data, the archived games and the requests the local server recorded.
// SetUp signs in before it enters home; the tests then open the tab with Press and use Answered to
// wait until a load has reached the server and its transfer has ended, and only then read texts.
// Faults set on the world turn the same path into a failing load. The retry delays are also
// checked on their own, without a scene.
class StatisticsTabTest : public Testing::HomeSceneFixture {
protected:
    void SetUp() override {
        SignInAndLoad();
        EnterHome(/*standInGameList=*/false);
    }
    // Gives a running total, so a second load is awaited as 2 and not as one more.
    std::size_t Requests(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    // Presses and waits until the tab change it started has ended.
    void Press(const std::string& path, UiDriver::Cover cover = UiDriver::Cover::Refuse) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and may report further failures that follow from this one.
        ASSERT_EQ(ui.Press(path, cover), UiDriver::PressResult::Pressed) << path;
        // Gives the press time to start the tab change; checked at once, the condition below could
        // hold before anything had moved.
        RunFrames(3);
        ASSERT_TRUE(RunUntil(
            [&] {
                // Having no selected button counts as being at rest. Both the page and the button
                // must have finished moving.
                auto* selected = home().bottomNavigation()->selected();
                return !home().pageNavigation()->isInTransition() && !(selected && selected->inTransition);
            },
            600));
        RunFrames(3);
    }
    // Until the requests to `path` reach `count` and their answers are in.
    bool Answered(const std::string& path, std::size_t count) {
        // The order matters: with no request sent yet there are no active transfers either, so the
        // second wait alone could pass too early. The last frames let the replies reach the views,
        // and the comma keeps the result a bool. Since `>=` lets extra requests through, tests
        // that need an exact number compare Requests themselves.
        return RunUntilDelivered([&] { return Requests(path) >= count; }) &&
               RunUntilDelivered([&] { return root->httpClient().activeTransfers() == 0; }) && (RunFrames(3), true);
    }
    // The result is dereferenced unchecked, so this is for use while the home scene holds the tab.
    StatisticsUI& tab() { return *UiDriver::FindComponent<StatisticsUI>("StatisticsTab"); }
    static std::string TextOf(const std::string& path) {
        auto* t = UiDriver::FindComponent<Platform::UI::Text>(path);
        // Tells a text that is not there from one that is empty when a comparison fails.
        return t ? t->text() : "<missing>";
    }
    void Picture(const std::string& name) {
        std::string error;
        // Opened on the first picture and kept for the later ones. Where no window can be opened
        // the picture is skipped and the test does not fail.
        if (!window) window = Testing::OpenOffscreenWindow(&error);
        if (!window) return;
        // NOTE: the home tab is drawn over the others until the shell hides the tab it leaves.
        auto* homeTab = UiDriver::Find("HomeCanvas/Pages/HomeTab");
        if (homeTab) homeTab->SetActive(false);
        RunFrame();
        EXPECT_TRUE(Testing::Shoot(*window, name));
        // Put back so that the steps after a picture meet the same scene as on a machine that
        // cannot draw.
        if (homeTab) homeTab->SetActive(true);
    }
    const std::string stats = "StatisticsTab/Pages/Stats/";
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(StatisticsTabTest, TheTabShowsThePlayersCountsAndLoadsAgainOnlyTenSecondsAfterASuccess) {
    Press("StatisticsTabButton");
    ASSERT_TRUE(Answered("Users/GetStats", 1));
    EXPECT_TRUE(tab().isStatsUIActive());
    auto& panel = *tab().statsUI;
    EXPECT_EQ(panel.UserId(), world->mainPlayerId());
    // Holds only if each game is counted under exactly one of the three outcomes.
    EXPECT_EQ(panel.NumberOfAllGames(), panel.Wins() + panel.Draws() + panel.Losses());
    EXPECT_EQ(TextOf(stats + "Counts/WinsPlace/Wins"), std::to_string(panel.Wins()));
    EXPECT_FALSE(panel.categories().empty()) << "one accuracy row per category";
    for (auto* row : panel.categories()) {
        // Zero is written as a dash: 0 reads "-", while 40 would read "40%".
        const bool none = row->Percent() == 0;
        EXPECT_EQ(UiDriver::ReadText(*row->PercentText.Get()->gameObject()),
                  none ? "-" : std::to_string(row->Percent()) + "%");
    }
    Picture("statistics_stats");

    // Home and back within ten seconds: the card is refreshed, nothing is asked.
    Press("HomeTabButton");
    Press("StatisticsTabButton");
    // Leaves time for an unwanted request to go out before the count is read.
    RunFrames(5);
    EXPECT_EQ(Requests("Users/GetStats"), 1u);
    // One second past the limit, so that the next opening of the tab is clearly due for a load.
    RunFor(Presentation::HomePage::Statistics::Stats::StatsUI::reloadSeconds + 1);
    Press("HomeTabButton");
    Press("StatisticsTabButton");
    EXPECT_TRUE(Answered("Users/GetStats", 2)) << "ten seconds after the success the tab loads again";
}

TEST_F(StatisticsTabTest, TheHistoryReadsEachOutcomeAndOpensOtherPlayersCards) {
    Press("StatisticsTabButton");
    // NOTE: the home tab still lies over the other tabs until the shell hides the tab it leaves.
    Press("StatisticsTab/Tabs/HistoryTab", UiDriver::Cover::Ignore);
    ASSERT_TRUE(Answered("TurnBasedGames/GetGameHistories", 1));
    EXPECT_TRUE(tab().isHistoryUIActive());
    auto& list = *tab().historyUI->historyScrollController;
    const auto& entries = list.data();
    // Seven archived games are read below; with fewer, the first index would be negative.
    ASSERT_GE(entries.size(), 7u);
    EXPECT_FALSE(UiDriver::Find("StatisticsTab/Pages/History/EmptyMark")->activeSelf());
    Picture("statistics_history");

    // The world's archive ends every history, oldest last.
    struct Case {
        const char* name;
        const char* result;
        bool points;  // both players' points shown, else the time-up mark
        bool friendly;
        bool opponent;
    };
    const Case cases[] = {
        {"ranked win", "بردی", true, false, true},
        {"ranked loss", "باختی", true, false, true},
        {"friendly tie", "مساوی", true, true, true},
        {"starter timed out", "باختی", false, false, true},
        {"other timed out, player started", "بردی", false, false, true},
        {"starter timed out, player did not start", "بردی", false, true, true},
        {"opponent gone", "بردی", true, false, false},
    };
    // Newer games may stand before the archive, so the rows are counted from the end: with 9
    // entries `first` is 2 and the cases cover rows 2 to 8. The cases must therefore stay in the
    // archive's order.
    const int first = static_cast<int>(entries.size()) - 7;
    for (int i = 0; i < 7; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const int index = first + i;
        // The row is scrolled to and given two frames before its cell is fetched, and the cell is
        // fetched anew for each row.
        list.scroller->JumpToDataIndex(index);
        RunFrames(2);
        auto* cell = dynamic_cast<HistoryItemView*>(list.scroller->GetCellViewAtDataIndex(index));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Result.Value->text(), c.result);
        const auto colour = cell->Result.Color->color;
        // Green and red dark enough to read on the row.
        if (std::string(c.result) == "بردی") { EXPECT_EQ(colour, Presentation::Theme::Palette::successText); }
        if (std::string(c.result) == "باختی") { EXPECT_EQ(colour, Presentation::Theme::Palette::dangerText); }
        // Unlike a win or a loss, a tie takes its colour from the cell itself and not from the
        // theme.
        if (std::string(c.result) == "مساوی") { EXPECT_EQ(colour, cell->Tie); }
        EXPECT_EQ(cell->UserPoint.Object->activeSelf(), c.points);
        // The points and the time-up mark exclude each other: a row shows one or the other.
        EXPECT_EQ(cell->TimeIsUp.Object->activeSelf(), !c.points);
        if (!c.points) { EXPECT_EQ(cell->TimeIsUp.Value->text(), "اتمام وقت"); }
        EXPECT_EQ(cell->FriendlyObject->activeSelf(), c.friendly);
        EXPECT_EQ(cell->GoldObject->activeSelf(), !c.friendly);

        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        ASSERT_NE(dialogs, nullptr);
        ASSERT_EQ(ui.Press(cell->button, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
        RunFrames(3);
        auto* card = UiDriver::Find("UserDialogBox");
        // A card that was never made and one that is hidden both count as not opened.
        EXPECT_EQ(card && card->activeInHierarchy(), c.opponent) << "only a row with another player opens the card";
        if (card && card->activeInHierarchy()) {
            // Each card is closed before the next row is pressed. The last row expects no card, so
            // one left open by the row before would fail it.
            EXPECT_EQ(PressOnTopDialog("CancelPlace/Cancel"), UiDriver::PressResult::Pressed);
            RunFrames(10);
        }
        // With no opponent to name, the row shows a waiting text in the name's place.
        if (!c.opponent) { EXPECT_EQ(cell->userInfoView->displayNameView.displayNameText->text(), "در انتظار حریف"); }
    }
}

TEST_F(StatisticsTabTest, AFailingLoadWaitsLongerEachTimeAndThenAsks) {
    Testing::LocalServer::RouteFault broken;
    broken.status = 500;
    // Set before the tab is opened, so that its very first load already fails.
    world->SetFault("Users/GetStats", broken);
    Press("StatisticsTabButton");
    ASSERT_TRUE(Answered("Users/GetStats", 1));
    RunFrames(5);
    EXPECT_EQ(Requests("Users/GetStats"), 1u) << "a failure is not sent again at once";
    EXPECT_FALSE(TopDialogShows("Yes"));
    // Each check moves the clock on by half a second, which lets the retry delays run out. Delays
    // of 1, 2, 4 and 8 seconds add up to 15, or about thirty checks.
    ASSERT_TRUE(RunUntilDelivered([&] {
        RunFor(0.5);
        return TopDialogShows("Yes");
    })) << "after four tries the player is asked";
    const auto asked = Requests("Users/GetStats");
    // The first load plus one request for each retry.
    EXPECT_EQ(asked, 1u + Presentation::ServiceRunners::BackgroundRetry::maxRetries);
    // Far longer than the longest delay of 8 seconds, so a retry still running behind the prompt
    // would show in the count.
    RunFor(30);
    EXPECT_EQ(Requests("Users/GetStats"), asked) << "nothing is sent while the prompt is up";
    // Cleared before the answer, since the load that "Yes" starts has to succeed.
    world->ClearFaults();
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(Answered("Users/GetStats", asked + 1));
    EXPECT_EQ(tab().statsUI->UserId(), world->mainPlayerId());
    EXPECT_TRUE(UiDriver::Find(stats + "Counts/WinsPlace/Wins")->activeSelf());
}

TEST(BackgroundRetryTest, WaitsDoubleFromOneSecondUpToEightThenStopForAPrompt) {
    Presentation::ServiceRunners::BackgroundRetry retry;
    std::vector<std::optional<double>> waits;
    // Two calls more than there are delays, to show that the empty result stays until Reset and
    // the row does not start again by itself.
    for (int i = 0; i < 6; ++i) waits.push_back(retry.NextDelay());
    EXPECT_EQ(waits, (std::vector<std::optional<double>>{1.0, 2.0, 4.0, 8.0, std::nullopt, std::nullopt}));
    retry.Reset();
    EXPECT_EQ(retry.NextDelay(), 1.0) << "a success starts over";
}

}  // namespace
