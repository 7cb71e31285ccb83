#pragma once

// The page of a running real-time match: the seven mini-game views and the
// standings between them. Each "NewMiniGame" shows the view of its type and
// starts it; the server's answer confirmation and round end go to that view
// and hide it a second later; each "LeaderboardUpdated" shows the standings,
// and the final standings end the match (the hub is let go, the finish button
// shows). While the match runs neither the back key nor a close leaves it.
//
//   page->Init(gameId, [connection] { connection->Disconnect(); });
//   page->RegisterOnClickFinishButton({});
//   page->Open(lobby);
//   page->NewMiniGame(message);     // from the mini-game hub binder
//
// A mini-game whose record its view refuses (`StartGame` false) is a skipped
// round: nothing is shown for it and its answer and round-end messages reach
// no view. When the hub closes for good before the final standings
// (`HubClosed`), the match ends as the final standings would end it, so the
// player is not held on a page no message will reach again.
// Main thread only; the scene owns the page and its views.

#include <cstdint>
#include <functional>
#include <optional>

#include "Core/Json/IJsonService.h"
#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

namespace Palquin::Platform::UI {
class Button;
class Canvas;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
}

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class LeaderboardRealtimeMiniGameChallengeUI;
class MiniGameChallengeGame;

class RealtimeCompetitionUI : public Core::Page::Page, public WebSocket::IRealtimeCompetitionUI {
public:
    PALQUIN_PAGE_NAME(RealtimeCompetitionUI)
    using RealTimeMiniGameModel = WebSocket::Models::RealTimeMiniGameModel;
    using LeaderboardModel = WebSocket::Models::InformativeGameLeaderboardModel;

    static constexpr const char* deactiveGameName = "DeactiveGame";
    static constexpr double deactiveDelay = 1.0;
    static constexpr const char* gameBackgroundMusic = "AudioGameBackgroundMusic";

    Platform::UI::Button* finishButton = nullptr;
    MiniGameChallengeGame* travia = nullptr;
    MiniGameChallengeGame* threeAddends = nullptr;
    MiniGameChallengeGame* makingWord = nullptr;
    MiniGameChallengeGame* symmetry = nullptr;
    MiniGameChallengeGame* memoryMatch = nullptr;
    MiniGameChallengeGame* memoryMatrix = nullptr;
    MiniGameChallengeGame* memoryWheel = nullptr;
    LeaderboardRealtimeMiniGameChallengeUI* leaderboard = nullptr;
    // A notice over the top of the views while the match runs and its hub is not
    // connected: the player's answer waits for the connection, and is told so.
    Platform::Engine::GameObject* reconnecting = nullptr;
    static constexpr const char* reconnectingText = "ارتباط با سرور در حال برقراری دوباره است…";
    // The mini-games' sounds; set before injection (silent when unset).
    Audio::IMiniGameAudio* audio = nullptr;

    // Injects the seven views and the standings.
    void InjectServices(Platform::DI::DiContainer& diContainer, WebSocket::IRealtimeMiniGameHub& realtimeMiniGameHub,
                        Core::Json::IJsonService& jsonService, Services::IAccountService& accountService);

    void Init(std::int64_t gameId, std::function<void()> onFinished);
    void RegisterOnClickFinishButton(std::function<void()> onClick);

    // The mini-game hub's four messages.
    void NewMiniGame(const RealTimeMiniGameModel& miniGame) override;
    void AnswerResult() override;
    void MiniGameTimeFinished() override;
    void LeaderboardUpdated(const LeaderboardModel& data) override;

    // The hub closed and will not come back: no final standings can arrive.
    void HubClosed();

    void PlayGameBackgroundMusic();
    void StartTimeToDeactive();
    void DeactiveGame();

    void OnOpen(bool initial) override;

    bool isPlaying() const { return _isPlaying; }
    std::int64_t gameId() const { return _gameId; }
    // The view of a mini-game type; null outside 0 to 6.
    MiniGameChallengeGame* ViewOf(Domain::Enums::MiniGameType type) const;

    // The page under `parent` with its views, standings, finish button and the
    // pictures the picture games show; closed (its canvas off).
    static RealtimeCompetitionUI* Build(Platform::Engine::GameObject* parent);

protected:
    void CloseQuery() override;
    void OnClose() override;
    void Update() override;

private:
    void EndMatch();

    Platform::UI::Canvas* _canvas = nullptr;
    WebSocket::IRealtimeMiniGameHub* _realtimeMiniGameHub = nullptr;
    std::int64_t _gameId = 0;
    bool _isPlaying = false;
    std::function<void()> _onFinished;
    std::optional<RealTimeMiniGameModel> _miniGameModel;
    // The stored mini-game's view started it (its record was read).
    bool miniGameStarted_ = false;
    Platform::Engine::Subscription finishClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
