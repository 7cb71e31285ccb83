#pragma once

// The real-time competition as a player reaches it: the home scene signed in
// to the local world (real HTTP, the game and mini-game hubs over WebSocket,
// virtual time), the home list's real-time button, the lobby and its pages.
//
//   class MyTest : public CompetitionFixture {};
//   OpenLobby();                       // the tables are listed
//   StartAtTable(0);                   // the wait page, then the match
//   ASSERT_TRUE(WaitForMatchPage());
//   PlayRound(0, true);                // the right option tapped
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
#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"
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
        : HomeSceneFixture(NoRewardDue(), options) {}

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
        auto* menu = home().homeUI()->gameMenu();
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
        auto* stack = home().homeUI()->stack();
        int n = 0;
        if (!stack) return 0;
        for (const auto* p : *stack) n += p == static_cast<const Core::Page::IPage*>(&page) ? 1 : 0;
        return n;
    }

    // From the home list's real-time button to the listed tables.
    void OpenLobby() {
        ASSERT_TRUE(RunUntilDelivered([&] {
            auto* b = Platform::UI::UiDriver::FindComponent<Platform::UI::Button>("RealTimeGameButton");
            return b && Platform::UI::UiDriver::Check(b) == PressResult::Pressed;
        })) << "no real-time button on the home list";
        ASSERT_EQ(ui.Press("RealTimeGameButton"), PressResult::Pressed);
        ASSERT_TRUE(RunUntilDelivered([&] { return lobby().isOpen() && !lobby().itemViews().empty(); }))
            << "the lobby did not open";
    }

    // Presses the start button of table `i` once it takes touches.
    void StartAtTable(int i) {
        const std::string path = "RealtimeMiniGameChallengeTypeItemView-" + std::to_string(i) + "/Card/StartSearching";
        ASSERT_TRUE(RunUntilDelivered([&] { return ui.Press(path) == PressResult::Pressed; })) << "start not pressable";
    }

    // Presses OK on the result popup the reward page shows, and waits until the page has closed.
    void DismissReward() {
        auto& reward = *lobby().realtimeInformativeChallengeRewardUI;
        Platform::UI::Button* ok = nullptr;
        for (auto* popup : {reward.rewardPopup, reward.loseRewardPopup, reward.tieRewardPopup})
            if (popup->gameObject()->activeInHierarchy()) ok = popup->OkButton;
        ASSERT_NE(ok, nullptr) << "no result popup shown";
        ASSERT_TRUE(RunUntilDelivered([&] { return ui.Press(ok) == PressResult::Pressed; }));
        ASSERT_TRUE(RunUntilDelivered([&] { return !reward.isOpen(); })) << "the reward page stayed open";
    }

    bool WaitForMatchPage() {
        return RunUntilDelivered([&] { return match().isOpen() && MiniGameHubConnected(); });
    }

    // The trivia question on screen, looked up in the world's table.
    std::optional<LocalServer::QuestionRow> ShownQuestion() {
        const std::string text = Platform::UI::UiDriver::ReadText("Travia/Question/Text");
        for (const auto& q : LocalServer::DefaultTables().questions)
            if (q.question == text) return q;
        return std::nullopt;
    }

    // Waits for mini-game `index` (trivia or three addends, as the world deals them), plays it
    // right or wrong as a player would, and waits for the standings that follow it.
    void PlayRound(std::int32_t index, bool right) {
        using Domain::Enums::MiniGameType;
        auto* shown = static_cast<Presentation::HomePage::Home::RealTimeCompetitionUI::MiniGameChallengeGame*>(nullptr);
        ASSERT_TRUE(RunUntilDelivered([&] {
            for (auto type : {MiniGameType::Trivia, MiniGameType::ThreeAddends}) {
                auto* v = match().ViewOf(type);
                if (v->gameObject()->activeInHierarchy() && v->isGameRun() && v->miniGameModel().index == index)
                    shown = v;
            }
            return shown && (shown != match().travia || ShownQuestion().has_value());
        })) << "mini-game " << index << " never started";
        std::vector<std::string> taps;
        if (shown == match().travia) {
            const int correct = static_cast<int>(ShownQuestion()->correct);
            taps.push_back(std::string("Travia/Option") + static_cast<char>('A' + (right ? correct : (correct + 1) % 4)));
        } else {
            // The world's board: 2 + 3 + 5 make its 10; 3 + 5 + 7 do not.
            for (int unit : right ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2, 3})
                taps.push_back("ThreeAddends/Unit" + std::to_string(unit));
        }
        for (const auto& tap : taps)
            ASSERT_TRUE(RunUntilDelivered([&] { return ui.Press(tap) == PressResult::Pressed; })) << tap;
        ASSERT_TRUE(RunUntilDelivered([&] {
            auto* board = match().leaderboard;
            const auto& d = board->data();
            return board->gameObject()->activeSelf() && (d.miniGamesFinished || d.nextminiGameIndex == index + 1);
        })) << "no standings after mini-game " << index;
    }
};

}  // namespace Palquin::Testing
