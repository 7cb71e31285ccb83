#pragma once

// The real-time competition as a player reaches it: the home scene signed in
// to the local world (real HTTP, the game and mini-game hubs over WebSocket,
// virtual time), the home list's real-time button, the lobby and its pages.
//
//   class MyTest : public CompetitionFixture {};
//   OpenLobby();                       // the tables are listed
//   StartAtTable(0);                   // the wait page, then the match
//   ASSERT_TRUE(WaitForMatchPage());
//   PlayTriviaRound(true);             // the right option tapped
//
// The world plays its bots and rounds in real time; frames run with a short
// real pause while a test waits for it.

#include <boost/json.hpp>

#include <string>

#include "../HomeSceneFixture.h"
#include "Core/Page/PageStack.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/SignalR/HubConnection.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ConnectionRealtimeMiniGameHub.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/LeaderboardRealtimeMiniGameChallengeUI.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/RealtimeCompetitionUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeRewardUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeSearchUI.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeItemView.h"
#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeUI.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

namespace Palquin::Testing {

class CompetitionFixture : public HomeSceneFixture {
protected:
    using Lobby = Presentation::HomePage::Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeUI;
    using ItemView = Presentation::HomePage::Home::RealtimeMiniGameChallenge::RealtimeMiniGameChallengeTypeItemView;
    using MatchPage = Presentation::HomePage::Home::RealTimeCompetitionUI::RealtimeCompetitionUI;
    using PressResult = Platform::UI::UiDriver::PressResult;

    explicit CompetitionFixture(LocalServer::LocalWorldOptions options = MatchWorld())
        : HomeSceneFixture(LocalServer::DefaultTables(), options) {}

    // Bots found at once; each standings shows for a moment before the next mini-game.
    static LocalServer::LocalWorldOptions MatchWorld() {
        auto o = QuickWorld();
        o.botDelay = std::chrono::milliseconds(200);
        return o;
    }

    void SetUp() override {
        SignInAndLoad();
        EnterHome(/*standInGameList=*/false);
    }

    Lobby& lobby() {
        auto* menu = home().homeUI->gameMenu;
        return *dynamic_cast<Lobby*>(menu->realtimeMiniGameChallengeTypeUI());
    }
    MatchPage& match() { return *lobby().competitionUI; }
    auto& search() { return *lobby().searchUI; }
    Presentation::WebSocket::IRealtimeMiniGameHub& miniGameHub() {
        return Resolve<Presentation::WebSocket::IRealtimeMiniGameHub>();
    }
    bool MiniGameHubConnected() {
        auto* c = miniGameHub().connection();
        return c && c->state() == Platform::SignalR::HubConnectionState::Connected;
    }
    std::size_t Requests(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    // Times the page is on the home tab's stack.
    int OnStack(const Core::Page::Page& page) {
        auto* stack = home().homeUI->stack();
        int n = 0;
        if (!stack) return 0;
        for (const auto* p : *stack) n += p == static_cast<const Core::Page::IPage*>(&page) ? 1 : 0;
        return n;
    }

    // From the home list's real-time button to the listed tables.
    void OpenLobby() {
        ASSERT_TRUE(RunUntilReal([&] {
            auto* b = Platform::UI::UiDriver::FindComponent<Platform::UI::Button>("RealTimeGameButton");
            return b && Platform::UI::UiDriver::Check(b) == PressResult::Pressed;
        })) << "no real-time button on the home list";
        ASSERT_EQ(ui.Press("RealTimeGameButton"), PressResult::Pressed);
        ASSERT_TRUE(RunUntilReal([&] { return lobby().isOpen() && !lobby().itemViews().empty(); }))
            << "the lobby did not open";
    }

    // Presses the start button of table `i` once it takes touches.
    void StartAtTable(int i) {
        const std::string path = "RealtimeMiniGameChallengeTypeItemView-" + std::to_string(i) + "/Card/StartSearching";
        ASSERT_TRUE(RunUntilReal([&] { return ui.Press(path) == PressResult::Pressed; })) << "start not pressable";
    }

    bool WaitForMatchPage() {
        return RunUntilReal([&] { return match().isOpen() && MiniGameHubConnected(); });
    }

    // The trivia question on screen, looked up in the world's table.
    std::optional<LocalServer::QuestionRow> ShownQuestion() {
        const std::string text = Platform::UI::UiDriver::ReadText("Travia/Question/Text");
        for (const auto& q : LocalServer::DefaultTables().questions)
            if (q.question == text) return q;
        return std::nullopt;
    }

    // Waits for trivia mini-game `index`, taps the right option or a wrong one, and
    // waits for the standings that follow it.
    void PlayTriviaRound(std::int32_t index, bool right) {
        ASSERT_TRUE(RunUntilReal([&] {
            auto* t = match().travia;
            return t->gameObject()->activeInHierarchy() && t->isGameRun() && t->miniGameModel().index == index &&
                   ShownQuestion().has_value();
        })) << "mini-game " << index << " never started";
        const auto q = *ShownQuestion();
        const int correct = static_cast<int>(q.correct);
        const char letter = static_cast<char>('A' + (right ? correct : (correct + 1) % 4));
        const std::string option = std::string("Travia/Option") + letter;
        ASSERT_TRUE(RunUntilReal([&] { return ui.Press(option) == PressResult::Pressed; })) << option;
        ASSERT_TRUE(RunUntilReal([&] {
            auto* board = match().leaderboard;
            const auto& d = board->data();
            return board->gameObject()->activeSelf() && (d.miniGamesFinished || d.nextminiGameIndex == index + 1);
        })) << "no standings after mini-game " << index;
    }
};

}  // namespace Palquin::Testing
