// The real-time lobby and the matchmaking wait against the local world (no
// bots come in time, so the wait stays a wait): the table items and their
// reuse, the short lock of a freshly shown start button, the help text, the
// stop request on every close of the wait page, the help handler subscribed
// once, and a failed start with its retry.
#include <gtest/gtest.h>

#include "CompetitionFixture.h"

#include "Platform/UI/Input.h"
#include "Presentation/Debugging/DevelopmentBuild.h"
#include "Presentation/HomePage/Header/Header.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;
using Services::Models::RealtimeInformativeGame::ScoreClass;

// Each test starts from a closed lobby and opens it itself where it needs one. Requests are
// counted over the whole test, so a check made after several rounds compares with a running total.
class LobbyTest : public CompetitionFixture {
protected:
    // Starts from the quick world's options and moves the bots' delay to five minutes, far beyond
    // what a test here runs. It is static because the constructor calls it to make the base's
    // argument, before the base exists.
    static LocalServer::LocalWorldOptions NoMatchWorld() {
        auto o = QuickWorld();
        o.botDelay = std::chrono::minutes(5);
        return o;
    }
    LobbyTest() : CompetitionFixture(NoMatchWorld()) {}

    // Makes n tables with ids from 100 and indexes from 1: Tables(3) gives ids 100, 101 and 102.
    // The id tells which table an item view was last given.
    static std::vector<Lobby::Table> Tables(int n) {
        std::vector<Lobby::Table> out;
        for (int i = 0; i < n; ++i) {
            Lobby::Table t;
            t.id = 100 + i;
            t.index = i + 1;
            t.title = "میز " + std::to_string(i);
            t.playerCount = 3 + i;
            out.push_back(t);
        }
        return out;
    }
    static std::string Text(const std::string& path) { return UiDriver::ReadText(path); }
};

TEST_F(LobbyTest, TheTablesAreListedAndTheirItemsReused) {
    OpenLobby();
    ASSERT_EQ(lobby().itemViews().size(), 2u);
    const std::string first = "RealtimeMiniGameChallengeTypeItemView-0/Card/";
    EXPECT_EQ(Text(first + "Title"), "میز مبتدی");
    EXPECT_EQ(Text(first + "PlayerCount"), "3 نفره");
    EXPECT_EQ(Text(first + "RequiredCoin"), "10");
    EXPECT_EQ(Text(first + "Prize"), "50");
    EXPECT_EQ(UiDriver::FindComponent<Platform::UI::Text>(first + "InGamePlayerCount")->text(),
              "افراد آنلاین: <color=green> 0 </color>");
    EXPECT_EQ(Text("RealtimeMiniGameChallengeTypeItemView-1/Card/Title"), "میز حرفه‌ای");

    // The number of views is the size of the pool, hidden ones included, so it stays at 5 when
    // fewer tables are set.
    struct Case {
        int tables;
        std::size_t views;
    };
    std::vector<ItemView*> made;
    // The order of the cases matters: 5 grows the pool from the two views of the opening, 3 hides
    // two of them, the second 5 must bring those two back, and 1 leaves four hidden.
    for (const Case& c : {Case{5, 5}, Case{3, 5}, Case{5, 5}, Case{1, 5}}) {
        SCOPED_TRACE(c.tables);
        lobby().SetData(Tables(c.tables));
        lobby().UpdateUI();
        const auto& views = lobby().itemViews();
        ASSERT_EQ(views.size(), c.views);
        // The first pass records the pointers and so compares equal to itself; from the second
        // pass on, the check proves that the same objects come back in the same order.
        if (made.empty()) made = views;
        EXPECT_EQ(views, made) << "an item view was made anew or lost";
        for (std::size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->gameObject()->activeSelf(), static_cast<int>(i) < c.tables) << i;
            // Data is checked on the shown views alone; nothing is claimed about what a hidden
            // view still holds.
            if (static_cast<int>(i) < c.tables) { EXPECT_EQ(views[i]->data().id, 100 + static_cast<int>(i)); }
        }
    }
}

TEST_F(LobbyTest, AFreshlyShownStartButtonTakesNoTouchForItsFirstMoment) {
    OpenLobby();
    // Lets any lock from the opening run out, so that the one measured below starts at UpdateUI.
    RunFor(0.5);
    lobby().UpdateUI();  // the items are shown again
    const std::string start = "RealtimeMiniGameChallengeTypeItemView-0/Card/StartSearching";
    EXPECT_EQ(ui.Press(start), UiDriver::PressResult::NotInteractable);
    RunFor(0.1);
    EXPECT_EQ(ui.Press(start), UiDriver::PressResult::NotInteractable);
    // The presses fall at 0, 0.1 and 0.15 seconds after the items are shown, so the lock must end
    // between the last two.
    RunFor(0.05);
    EXPECT_EQ(ui.Press(start), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return search().isOpen(); }));
}

TEST_F(LobbyTest, TheHelpTextListsEachTablesScoresByRankWord) {
    Lobby::Table a;
    a.title = "میز مبتدی";
    // One score of each sign: a positive one gets a plus, zero gets no sign, and a negative one
    // keeps its own minus.
    a.Scores = {{1, 100}, {2, 0}, {3, -50}};
    Lobby::Table b;
    b.title = "میز حرفه‌ای";
    b.Scores = {{20, 5}, {21, 1}};
    EXPECT_EQ(Lobby::GetText(a.Scores), "نفر اول: +100\nنفر دوم: 0\nنفر سوم: -50\n");
    EXPECT_EQ(Lobby::GetText(b.Scores), "نفر بیستم: +5\nنفر 21: +1\n") << "a rank without a word shows its number";
    EXPECT_EQ(Lobby::HelpMessage({a, b}),
              "ورودی و جایزه نفر اول، روی میزها مشخص شده است\nامتیاز دهی نفرات میزها به صورت زیر است\n\n"
              "میز مبتدی\nنفر اول: +100\nنفر دوم: 0\nنفر سوم: -50\n\n"
              "میز حرفه‌ای\nنفر بیستم: +5\nنفر 21: +1\n\n");
}

// Each close of the wait page, by its button or the back key, stops the search and
// brings the lobby back; the lobby's help then opens one balloon per press.
TEST_F(LobbyTest, EveryCloseOfTheWaitStopsTheSearchAndTheHelpStaysSubscribedOnce) {
    int balloons = 0;
    std::string message;
    OpenLobby();
    // The links are copied, one is replaced and the whole set is linked again, so the lobby keeps
    // its other links.
    auto links = lobby().links();
    links.openHelpBalloon = [&](const std::string& title, const std::string& text) {
        ++balloons;
        message = text;
        EXPECT_EQ(title, "چالش اطلاعات");
    };
    lobby().Link(std::move(links));
    struct Case {
        const char* name;
        // An ASSERT inside this function leaves the function and not the test; a press that fails
        // there shows up again in the wait for the page to close.
        std::function<void()> close;
    };
    const Case cases[] = {
        {"stop button", [&] { ASSERT_EQ(ui.Press("RealtimeMiniGameChallengeSearchUI/Card/StopSearching"),
                                        UiDriver::PressResult::Pressed); }},
        {"back key", [&] { UiDriver::PressBack(); }},
    };
    // Requests counts from the start of the test, so round one waits for a total of 1 and round
    // two for 2. A second stop from one close would push the total past the awaited number.
    std::size_t stops = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAtTable(0);
        ASSERT_TRUE(RunUntilDelivered([&] { return search().isOpen(); }));
        EXPECT_FALSE(lobby().gameObject()->activeSelf());
        EXPECT_EQ(UiDriver::FindComponent<Platform::UI::Text>("RealtimeMiniGameChallengeSearchUI/Card/InSearchPlayerCount")
                      ->text(),
                  "تعداد افراد در حال جستجو: <color=green> 1 </color>");
        c.close();
        ASSERT_TRUE(RunUntilDelivered([&] { return !search().isOpen(); }));
        // The page closing and the stop reaching the world are awaited apart, since the page may
        // be gone before the request has arrived.
        ASSERT_TRUE(RunUntilDelivered([&] { return Requests("RealtimeMiniGames/StopSearching") == stops + 1; }));
        ++stops;
        EXPECT_TRUE(lobby().isOpen() && lobby().gameObject()->activeSelf());
        // Longer than the lock of a freshly shown start button, which is over by 0.15 seconds, so
        // the next round can start a search again.
        RunFor(0.2);
    }
    // The press is part of the wait, so it is tried again while the button still refuses it.
    ASSERT_TRUE(RunUntilDelivered([&] { return ui.Press("HomeCanvas/Header/Help") == UiDriver::PressResult::Pressed; }));
    // The lobby has been shown again twice by now; a handler added at each return would open more
    // than one balloon for this single press.
    EXPECT_EQ(balloons, 1) << "the help handler was subscribed more than once";
    EXPECT_NE(message.find("میز مبتدی\nنفر اول: +10\n"), std::string::npos) << message;

    // Closed, the lobby no longer answers the header's help.
    UiDriver::PressBack();
    ASSERT_TRUE(RunUntilDelivered([&] { return !lobby().isOpen(); }));
    // The event is raised directly, so the result depends on the subscription and not on whether
    // the button can be pressed.
    home().header()->onHelpButtonClick.Raise();
    EXPECT_EQ(balloons, 1);
}

// (A 503 or a lost connection keeps the request for the replay at the next start, and
// the store refuses any other replayed request meanwhile: a 500 is used here.)
TEST_F(LobbyTest, AFailedStartOffersRetryOrQuitAndRetrySendsItAgain) {
    OpenLobby();
    // The fault serves one request, so the first start fails and the retry meets a working route.
    world->SetFault("RealtimeMiniGames/StartSearching", {.status = 500, .times = 1});
    StartAtTable(1);
    ASSERT_TRUE(RunUntilDelivered([&] { return TopDialogShows("Yes"); })) << "no retry-or-quit prompt";
    EXPECT_FALSE(search().isOpen());
    ASSERT_EQ(PressOnTopDialog("Yes"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntilDelivered([&] { return search().isOpen(); })) << "the retry did not start the search";
    // The world counts the failed request too: one failed start and one retry make 2.
    EXPECT_EQ(Requests("RealtimeMiniGames/StartSearching"), 2u);
}

// The mini-game hub connection the lobby owns, outside a match.
class HubConnectionTest : public LobbyTest {
protected:
    Presentation::HomePage::Home::RealTimeCompetitionUI::ConnectionRealtimeMiniGameHub& connection() {
        return *lobby().connectionRealtimeInformativeGameHub;
    }
    Presentation::WebSocket::HubCloseHandler& closeHandler() { return Resolve<Presentation::WebSocket::HubCloseHandler>(); }
};

TEST_F(HubConnectionTest, TwoConnectsWhileTheFirstIsUnderWayMakeOneConnectionAndRunTheActionOnce) {
    int first = 0, second = 0;
    // Both calls are made before a frame runs, so the second finds the first still under way.
    connection().Conncet([&] { ++first; });
    connection().Conncet([&] { ++second; });
    // The sum is awaited because the test leaves open which of the two actions runs; the extra
    // time afterwards gives a late second one the chance to show.
    ASSERT_TRUE(RunUntilDelivered([&] { return MiniGameHubConnected() && first + second > 0; }));
    RunForDelivered(0.1);
    EXPECT_EQ(first + second, 1) << "the connect action ran more than once";
    EXPECT_EQ(world->miniGameHub().Connections().size(), 1u);
    EXPECT_EQ(miniGameHub().onConnect.SubscriberCount(), 1u);
    EXPECT_EQ(miniGameHub().onClose.SubscriberCount(), 2u) << "the connection's handler and the close handler's";
    EXPECT_TRUE(closeHandler().IsRegistered(miniGameHub()));

    connection().Disconnect();
    ASSERT_TRUE(RunUntilDelivered([&] { return !MiniGameHubConnected(); }));
    EXPECT_FALSE(closeHandler().IsRegistered(miniGameHub()));
    // The connection takes its own handler off as well, so a later connect does not add a second
    // one to the hub.
    EXPECT_EQ(miniGameHub().onConnect.SubscriberCount(), 0u);
}

TEST_F(HubConnectionTest, DisconnectingAHubThatNeverConnectedOnlyUnregistersIt) {
    // Registered by hand, since no connect has run that would have done it.
    closeHandler().Add(miniGameHub());
    connection().Disconnect();
    RunForDelivered(0.1);
    EXPECT_FALSE(closeHandler().IsRegistered(miniGameHub()));
    EXPECT_TRUE(world->miniGameHub().NegotiateRequests().empty());
}

// The development key starts the connect again; a release build has no such key.
TEST_F(HubConnectionTest, TheDevelopmentKeyReconnectsTheHubInDevelopmentBuildsOnly) {
    int connects = 0;
    connection().Conncet([&] { ++connects; });
    ASSERT_TRUE(RunUntilDelivered([&] { return connects == 1; }));
    bool closed = false;
    // Waiting for the client's own close event makes sure the key is pressed after the client has
    // noticed the loss, not just after the server has sent it.
    auto closeNotice = miniGameHub().onClose.Subscribe([&](auto&, const auto&) { closed = true; });
    ASSERT_TRUE(world->miniGameHub().SendClose());
    ASSERT_TRUE(RunUntilDelivered([&] { return closed; }));
    Platform::UI::Input::QueueKeyPress(Platform::UI::KeyCode::G);
    // Outside a template both branches are still compiled, so each must build in either kind of
    // build.
    if constexpr (Presentation::Debugging::developmentBuild) {
        // The test passes its action once, yet the count reaches 2: the key's connect runs the
        // action given earlier.
        ASSERT_TRUE(RunUntilDelivered([&] { return connects == 2 && MiniGameHubConnected(); }));
        // While connected the key changes nothing.
        Platform::UI::Input::QueueKeyPress(Platform::UI::KeyCode::G);
        RunForDelivered(0.2);
        // The world's list keeps the closed connection, so 2 means the first one and its
        // replacement; a third would come from the second key press.
        EXPECT_EQ(world->miniGameHub().Connections().size(), 2u);
    } else {
        RunForDelivered(0.5);
        EXPECT_EQ(connects, 1);
    }
}

}  // namespace
}  // namespace Palquin::Testing
