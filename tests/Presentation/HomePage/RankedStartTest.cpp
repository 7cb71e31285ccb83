// Starting a ranked match from the home list against the local world: the
// turn-length popup, the match page on the new match, and past the server's
// running-matches limit the two paid ways out (one extra match, unlimited
// play), each charged once and refused without enough coins; the
// table-selection page creating its carousel page's match.

#include "MatchScreenFixture.h"

#include "Core/Dialogs/SinglePlayPopup.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Dialogs/FullGameDialogBox.h"
#include "Presentation/HomePage/Dialogs/MatchDialogs.h"
#include "Presentation/Utilities/PageItem.h"
#include "Presentation/HomePage/Home/TableSelection/TableSelectionUI.h"
#include "Presentation/Utilities/PagePager.h"
#include "Services/Infrastructure/ServerTime.h"
#include "support/PlainPage.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Presentation::HomePage;
using Core::Dialogs::SinglePlayPopup;
using Dialogs::FullGameDialogBox;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;

namespace {

// The default world with only its limit on running ranked matches changed. With 0, RankedStartTest
// makes its matches without being stopped; with 1, FullTest's player is already past the limit.
Testing::LocalServer::WorldTables Limited(int maxRunning) {
    auto t = Testing::LocalServer::DefaultTables();
    t.maxRunningRankedMatches = maxRunning;
    return t;
}

// Works on three windows over the home list: the turn-length popup, the dialog for a full set of
// matches and the warning box. Outcomes are checked on the client and in the requests and balances
// of the local world.
class RankedStartTest : public Testing::MatchScreenFixture {
protected:
    // The limit is part of the tables handed to the base fixture, so it has to be chosen at
    // construction. The match dialogs are registered on the manager before any test asks for one.
    explicit RankedStartTest(int maxRunning = 0) : MatchScreenFixture(Limited(maxRunning)) {
        Dialogs::RegisterMatchDialogs(*manager);
    }

    // Gives null for a window that is missing or present but hidden. popup(), full() and box()
    // search again on each call, so a test never holds on to a window that has since closed.
    template <class D>
    D* Shown(const char* name) {
        auto* d = UiDriver::FindComponent<D>(name);
        return d && d->gameObject()->activeInHierarchy() ? d : nullptr;
    }
    SinglePlayPopup* popup() { return Shown<SinglePlayPopup>(SinglePlayPopup::templateName); }
    FullGameDialogBox* full() { return Shown<FullGameDialogBox>(FullGameDialogBox::templateName); }
    Core::Dialogs::WarningMessageBox* box() { return Shown<Core::Dialogs::WarningMessageBox>("WarningMessageBox"); }

    std::vector<Testing::LoopbackRequest> Sent(const std::string& operation) {
        return world->server().RequestsTo("/api/v2/TurnBasedGames/" + operation);
    }
    // The balance the client holds, while WorldCoins is the one the server keeps. They can differ,
    // as some tests set only the client's, so a charge is checked on each side separately.
    std::int32_t Coins() { return Get<Services::IAccountService>().data()->coins(); }
    std::int32_t WorldCoins() { return world->Player(world->mainPlayerId())->coins; }
    // Refers to the live game data. Tests that load the data again or spend coins take a copy
    // first, so their expected prices stay the same throughout.
    const Services::Models::Startup::SettingsServiceModel& Settings() {
        return Get<Services::IStartupService>().gameData()->settings;
    }

    // The main panel's ranked button, until the popup's turn buttons are wired.
    void OpenPopup() {
        gameMenu->OnTableSelectionClick();
        ASSERT_TRUE(RunUntil([&] { return popup() && !Sent("GetTurnDurations").empty(); }, 300));
        RunFrames(5);
    }
    void PressTurn(bool fast) {
        auto* p = popup();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(ui.Press(fast ? p->fastPlayBtn : p->longPlayBtn), UiDriver::PressResult::Pressed);
    }
    // With the default of 0 this accepts whichever match is open, provided its id is not 0.
    // Passing an id asks for a match other than that one.
    bool MatchPageShows(std::int64_t notId = 0) {
        return gameStatus->isOpen() && gameStatus->game() && gameStatus->game()->id != notId;
    }
    // The events page asks for a mission's match over itself, as it does: itself and the list hidden.
    Core::Page::Page* AskFromTheEventsPage() {
        OpenHome();
        auto* events = GameObject::Create("EventPageUI", canvas)->AddComponent<Palquin::Testing::PlainPage>();
        events->Open(gameMenu);
        gameMenu->Hide();
        // Asks for a 60-minute match for mission task 77 with the events page as its parent. That
        // page is opened and the list hidden first, so a match page opened over the wrong parent
        // can be told apart.
        gameMenu->NewRankedMatch(60, events, 77);
        return events;
    }
    // Returns the whole body of the last request to the operation, or an empty string when there
    // was none. The tests search it for the turn duration and for the mission id alike.
    std::string LastTurnDuration(const std::string& operation) {
        auto sent = Sent(operation);
        return sent.empty() ? "" : sent.back().body;
    }
};

class FullTest : public RankedStartTest {
protected:
    // The seeded player runs more ranked matches than one.
    FullTest() : RankedStartTest(1) {}

    // An ASSERT failing in here does not stop the test that called it, so the tests check
    // HasFatalFailure() before they use full(), which may be null in that case.
    void ReachFull(bool fast = false) {
        OpenHome();
        OpenPopup();
        PressTurn(fast);
        ASSERT_TRUE(RunUntil([&] { return full() != nullptr; }, 300)) << UiDriver::Dump();
    }
};

}  // namespace

// The fast button stands for 60 minutes and the long one for 480. Each is checked in the body of
// the request it sends, and the first also through the match page that opens.
TEST_F(RankedStartTest, TheTurnButtonsAskForSixtyAndFourHundredEightyMinutesAndOpenTheNewMatch) {
    OpenHome();
    OpenPopup();
    EXPECT_EQ(popup()->title(), std::optional<std::string>("رقابت امتیازی"));
    PressTurn(true);
    ASSERT_TRUE(RunUntil([&] { return MatchPageShows(); }, 300));
    EXPECT_NE(LastTurnDuration("NewRankedGame").find("\"turnDuration\":60"), std::string::npos)
        << LastTurnDuration("NewRankedGame");
    RunFrames(2);
    EXPECT_EQ(popup(), nullptr) << "the popup closes once the match is made";
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf()) << "the list hides under the match page";
    EXPECT_EQ(gameStatus->game()->type, Domain::Enums::GameType::RankedMatch);

    // The long table: 480 minutes, though the server's list says otherwise too.
    gameStatus->Close();
    RunFrame();
    OpenPopup();
    PressTurn(false);
    // Both requests are counted since the start of the test, so the second match is the one that
    // brings the number to 2, and its body is then the last.
    ASSERT_TRUE(RunUntil([&] { return Sent("NewRankedGame").size() == 2; }, 300));
    EXPECT_NE(LastTurnDuration("NewRankedGame").find("\"turnDuration\":480"), std::string::npos);
}

// Takes the paid single match at the edge of its price: a balance equal to the price is refused
// without a request, and a larger one is charged exactly once.
TEST_F(FullTest, TheExtraMatchIsChargedOnceAndRefusedWithoutEnoughCoins) {
    ReachFull();
    ASSERT_FALSE(HasFatalFailure());
    const auto s = Settings();
    EXPECT_EQ(full()->title(), std::optional<std::string>("رقابت"));
    EXPECT_EQ(full()->message(),
              std::optional<std::string>("بیش از این نمی‌تونی رقابت کنی\nمی‌تونی با " + std::to_string(s.turnBasedGameCoins) +
                                         " سکه رقابت بی‌نهایت رو به مدت " + std::to_string(s.turnBasedGameHours) +
                                         " ساعت فعال کنی یا با " + std::to_string(s.additionalGameCoin) +
                                         " سکه یک رقابت جدید شروع کنی"));
    EXPECT_TRUE(full()->unlimitedButton->gameObject()->activeSelf());
    EXPECT_TRUE(full()->singleGameButton->gameObject()->activeSelf());
    EXPECT_TRUE(full()->cancelButton->gameObject()->activeSelf());

    // A balance equal to the price is refused before anything is sent.
    Get<Services::IAccountService>().data()->coins(s.additionalGameCoin);
    ASSERT_EQ(ui.Press(full()->singleGameButton), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), std::optional<std::string>("سکه کافی نداری"));
    EXPECT_TRUE(Sent("NewRankedGameByCoin").empty());
    EXPECT_EQ(popup(), nullptr) << "a paid way out closes the popup";
    box()->Close();
    RunFrames(2);

    // One coin more: the extra match is made, the price taken once on each side.
    ReloadGameData();
    // Both balances are read after the reload and before paying, so each side's fall is measured
    // from its own start and a second charge would show on either of them.
    const auto coins = Coins();
    const auto worldCoins = WorldCoins();
    ASSERT_GT(coins, s.additionalGameCoin);
    OpenPopup();
    PressTurn(false);
    ASSERT_TRUE(RunUntil([&] { return full() != nullptr; }, 300));
    ASSERT_EQ(ui.Press(full()->singleGameButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return MatchPageShows(); }, 300));
    RunFrames(3);
    EXPECT_EQ(Sent("NewRankedGameByCoin").size(), 1u);
    EXPECT_NE(LastTurnDuration("NewRankedGameByCoin").find("\"turnDuration\":480"), std::string::npos);
    EXPECT_EQ(Coins(), coins - s.additionalGameCoin);
    EXPECT_EQ(WorldCoins(), worldCoins - s.additionalGameCoin);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(gameMenu->gameObject()->activeSelf());
}

TEST_F(FullTest, UnlimitedPlayIsBoughtOnceOnTheServerClockAndTheMatchAskedAgain) {
    // The server's clock runs five hours ahead of the device's.
    world->SetServerTime(world->Now() + std::chrono::hours(5));
    ReachFull(true);
    ASSERT_FALSE(HasFatalFailure());
    const auto s = Settings();
    const auto worldCoins = WorldCoins();
    ASSERT_EQ(ui.Press(full()->unlimitedButton), UiDriver::PressResult::Pressed);
    // The wait is longer than elsewhere because two requests follow each other: the purchase, and
    // then the match asked for again with the same 60 minutes.
    ASSERT_TRUE(RunUntil([&] { return MatchPageShows(); }, 600)) << UiDriver::Dump();
    EXPECT_EQ(Sent("ActiveUnlimitedGame").size(), 1u);
    // The first was refused at the limit and led to the dialog; the second follows the purchase
    // without the player pressing a turn button again.
    EXPECT_EQ(Sent("NewRankedGame").size(), 2u) << "asked again once after buying";
    EXPECT_NE(LastTurnDuration("NewRankedGame").find("\"turnDuration\":60"), std::string::npos);
    EXPECT_EQ(WorldCoins(), worldCoins - s.turnBasedGameCoins);
    const auto until = Get<Services::IStartupService>().gameData()->accountDetails->unlitmitedTurnBasedGameUntilDate;
    ASSERT_TRUE(until.has_value());
    const auto expected = Services::Infrastructure::ServerTime::now() + std::chrono::hours(s.turnBasedGameHours);
    // A minute of tolerance covers the time the test takes. An end date worked out on the device's
    // clock would be off by five hours, or 18,000 seconds, and fail clearly.
    EXPECT_LT(std::abs(std::chrono::duration_cast<std::chrono::seconds>(*until - expected).count()), 60)
        << "ends on the server clock, not the device's";
}

TEST_F(FullTest, UnlimitedPlayNeedsMoreCoinsThanItsPriceAndItsPromptButtonsDoWhatTheySay) {
    ReachFull();
    ASSERT_FALSE(HasFatalFailure());
    const auto s = Settings();
    // The same strict rule as for the single match: a balance equal to the price does not buy
    // unlimited play, and nothing is sent.
    Get<Services::IAccountService>().data()->coins(s.turnBasedGameCoins);
    ASSERT_EQ(ui.Press(full()->unlimitedButton), UiDriver::PressResult::Pressed);
    RunFrames(3);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->message(), std::optional<std::string>("سکه کافی نداری"));
    EXPECT_TRUE(Sent("ActiveUnlimitedGame").empty());
    box()->Close();
    RunFrames(2);

    // A failed purchase: retry with the internet reachable starts the app over, quit quits.
    Get<Services::IAccountService>().data()->coins(s.turnBasedGameCoins + 1);
    int restarts = 0;
    auto watch = Get<Presentation::Applications::IApplicationService>().onRestart().Subscribe([&] { ++restarts; });
    world->SetFault("TurnBasedGames/ActiveUnlimitedGame", {.status = 500});
    // The fault has to last for both rounds, since each makes its own failed purchase. The
    // callback passed in is for a successful one and fails the test if it is called.
    for (const char* button : {"Yes", "No"}) {
        SCOPED_TRACE(button);
        gameMenu->ActiveUnlimitedGame([] { ADD_FAILURE() << "not activated"; });
        ASSERT_TRUE(RunUntil([&] { return box() != nullptr; }, 300));
        auto* pressed = box()->gameObject()->FindChild(std::string("Form/") + button);
        ASSERT_EQ(ui.Press(pressed->GetComponent<Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        RunFrames(3);
    }
    // One restart after both rounds means "Yes" caused it and "No" did not; "No" shows its effect
    // in the quit request instead.
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(Platform::Engine::Application::quitRequested());
}

TEST_F(FullTest, TheBackKeyCancelsTheFullGamesDialogAndLeavesThePopupOpen) {
    ReachFull();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Back());
    RunFrames(3);
    EXPECT_EQ(full(), nullptr);
    EXPECT_NE(popup(), nullptr);
    EXPECT_TRUE(Sent("NewRankedGameByCoin").empty());
    EXPECT_TRUE(Sent("ActiveUnlimitedGame").empty());
    // Without the cancel button the back key does nothing.
    PressTurn(true);
    ASSERT_TRUE(RunUntil([&] { return full() != nullptr; }, 300));
    // The two flags are combined without the one for cancel, so that button goes away. The back
    // key acts as cancel, and with nothing to cancel it has to leave the dialog open.
    full()->SetButtons(FullGameDialogBox::BTN_UNLIMITED_GAME | FullGameDialogBox::BTN_SINGLE_GAME);
    EXPECT_FALSE(full()->cancelButton->gameObject()->activeSelf());
    Back();  // the dialog in front takes the key and stays
    RunFrames(2);
    EXPECT_NE(full(), nullptr);
}

TEST_F(RankedStartTest, TheTableSelectionPageCreatesTheMatchOfThePageShown) {
    OpenHome();
    auto* page = Home::TableSelection::TableSelectionUI::Build(canvas, {.gameStatusUI = gameStatus});
    root->container().Inject(*page);
    // Three durations have a title of their own and 45 has none. The texts given here are not what
    // the pages show: a title is looked up by its duration, so the last page keeps the template's
    // empty one.
    page->SetTrunDurations({{60, "یک ساعت"}, {240, "چهار ساعت"}, {480, "هشت ساعت"}, {45, "بی‌نام"}});
    page->Open(gameMenu);
    RunFrames(3);
    ASSERT_EQ(page->pager->panelCount(), 4);
    auto title = [&](int i) {
        return page->pager->content()->GetChild(static_cast<std::size_t>(i))->GetComponent<Presentation::Utilities::PageItem>()->titleText->text();
    };
    EXPECT_EQ(title(1), Presentation::Utilities::PageItem::TitleFor(240).value());
    EXPECT_EQ(title(3), "") << "a duration without a title keeps the template's";
    EXPECT_EQ(page->turnDuration(), 60);

    // Snapped to the 240-minute table, its button asks for 240.
    auto* button = page->GetButtonAtIndex(1);
    RunFor(1);
    EXPECT_EQ(page->turnDuration(), 240);
    ASSERT_EQ(ui.Press(button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return MatchPageShows(); }, 300));
    EXPECT_NE(LastTurnDuration("NewRankedGame").find("\"turnDuration\":240"), std::string::npos);
    EXPECT_FALSE(page->gameObject()->activeSelf()) << "the page hides under the match page";
    // The match was started from this page, so the page and not the home list is its parent.
    EXPECT_EQ(gameStatus->parent(), page);
}

TEST_F(RankedStartTest, AMissionMatchOpensOverThePageThatAskedForIt) {
    auto* events = AskFromTheEventsPage();
    ASSERT_TRUE(RunUntil([&] { return MatchPageShows(); }, 300));
    EXPECT_NE(LastTurnDuration("NewRankedGame").find("\"missionTaskId\":77"), std::string::npos)
        << LastTurnDuration("NewRankedGame");
    EXPECT_EQ(gameStatus->parent(), events);
}

// A mission match refused at the limit can still be made with coins, but as an ordinary one: the
// request leaves out mission task 77, and the match page opens over the home list instead of the
// events page.
TEST_F(FullTest, TheExtraMatchOfARefusedMissionMatchIsMadeWithoutTheMissionOverTheList) {
    AskFromTheEventsPage();
    ASSERT_TRUE(RunUntil([&] { return full() != nullptr; }, 300));
    ASSERT_EQ(ui.Press(full()->singleGameButton), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return MatchPageShows(); }, 300));
    EXPECT_EQ(LastTurnDuration("NewRankedGameByCoin").find("missionTaskId\":77"), std::string::npos)
        << LastTurnDuration("NewRankedGameByCoin");
    EXPECT_EQ(gameStatus->parent(), gameMenu);
}

// A reply that says the match was made but carries no match is a failure like any
// other: the general error prompt with its retry, no match page, nothing thrown.
TEST_F(FullTest, AMatchReplyWithoutAMatchShowsTheGeneralErrorPrompt) {
    struct Case {
        const char* name;
        const char* route;
        bool byCoin;
    };
    // The two routes that can make a match. The second is reached only past the limit: the
    // ordinary request is refused first, and the fault waits on the request made with coins.
    const Case cases[] = {
        {"a new ranked match", "TurnBasedGames/NewRankedGame", false},
        {"the extra match bought with coins", "TurnBasedGames/NewRankedGameByCoin", true},
    };
    OpenHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A result code of 0 reports success, yet the reply has no match in it. The client
        // therefore has to check for the match itself and not only for the code.
        world->SetFault(c.route, {.resultCode = 0});
        OpenPopup();
        PressTurn(false);
        if (c.byCoin) {
            ASSERT_TRUE(RunUntil([&] { return full() != nullptr; }, 300));
            // One coin above the price, so that the client's own check lets the request through
            // and the faulty reply is what gets tested.
            Get<Services::IAccountService>().data()->coins(Settings().additionalGameCoin + 1);
            ASSERT_EQ(ui.Press(full()->singleGameButton), UiDriver::PressResult::Pressed);
        }
        ASSERT_TRUE(RunUntil([&] { return box() != nullptr; }, 300)) << UiDriver::Dump();
        EXPECT_EQ(box()->message(), std::optional<std::string>("متاسفانه خطایی رخ داده\nتلاش مجدد؟"));
        EXPECT_FALSE(MatchPageShows());
        world->ClearFaults();
        box()->Close();
        RunFrames(3);
        // Either window may still be open behind the prompt, depending on the route. Closing what
        // is left gives the next round a bare home list to open its popup from.
        if (auto* p = popup()) p->Close();
        if (auto* f = full()) f->Close();
        RunFrames(3);
    }
}
