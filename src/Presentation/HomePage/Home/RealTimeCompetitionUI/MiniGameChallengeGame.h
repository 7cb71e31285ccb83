#pragma once

// Base of the real-time mini-game views. The match page shows a view and calls
// `StartGame` with the hub's "NewMiniGame" message; the view reads its own
// record from the message's game text, lets the player play against its
// countdown, judges the moves on the device and reports one boolean per
// decisive move with the hub's "Answer". The server's "Answered"
// (`AnswerResult`) and "MiniGameTimeFinished" end the round on the device.
//
//   view->Injection(miniGameHub, jsonService, audio);
//   view->gameObject()->SetActive(true);
//   view->StartGame(message, gameId);      // false: the record did not read; the view stays hidden
//
// A game text that does not read as the record of its kind, or a record that
// does not fit the board (see each game), is logged without the text itself
// and that mini-game is skipped; nothing here throws to the hub handler.
// Main thread only.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "Core/Json/IJsonService.h"
#include "Core/Logs/LoggerWrapper.h"
#include "Platform/Engine/Component.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/MiniGames/MiniGameChallengeTimer.h"
#include "Presentation/WebSocket/Models/HubModels.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class MiniGameChallengeGame : public Platform::Engine::Component {
public:
    using RealTimeMiniGameModel = WebSocket::Models::RealTimeMiniGameModel;

    MiniGames::MiniGameChallengeTimer* timer = nullptr;

    // Also gives the timer the audio. (No game reads the account, so it is not asked for.)
    void Injection(WebSocket::IRealtimeMiniGameHub& realtimeInformativeGameHub, Core::Json::IJsonService& jsonService,
                   Audio::IMiniGameAudio& audio);

    // True when the mini-game runs; false when its record was refused (logged, view hidden).
    bool StartGame(const RealTimeMiniGameModel& miniGame, std::int64_t gameId);
    bool isGameRun() const { return isGameRun_; }

    virtual void AnswerResult();
    virtual void MiniGameTimeFinished();
    virtual void OnEndTime();

    void StartTimeToDeactive();
    void DeactiveGame();

    const RealTimeMiniGameModel& miniGameModel() const { return _miniGameModel; }
    // For the pieces of a view (cards, buttons) that play the game's sounds.
    void PlaySound(const std::string& name);
    std::int64_t gameId() const { return _gameId; }

protected:
    virtual void ResetValues() = 0;
    virtual void SetValues() = 0;
    // Reads this game's record from the message's game text; the reason, never
    // quoting the text, when it cannot serve.
    virtual std::optional<std::string> ReadGameModel() = 0;

    // The one verdict of a decisive move, for this match and mini-game.
    void SendAnswer(bool rightAnswered);
    void SetGameRun(bool value) { isGameRun_ = value; }

    // Parses the game text as T into `record`; the reason when it does not read.
    template <class T>
    std::optional<std::string> ParseRecord(std::optional<T>& record) const;

    RealTimeMiniGameModel _miniGameModel;
    std::int64_t _gameId = 0;
    Core::Json::IJsonService* _jsonService = nullptr;
    WebSocket::IRealtimeMiniGameHub* _realtimeInformativeGameHub = nullptr;
    Audio::IMiniGameAudio* audio_ = nullptr;

private:
    bool isGameRun_ = false;
};

template <class T>
std::optional<std::string> MiniGameChallengeGame::ParseRecord(std::optional<T>& record) const {
    record.reset();
    if (!_jsonService) return "no JSON service";
    try {
        record = _jsonService->Deserialize<T>(_miniGameModel.gameJson);
    } catch (const std::exception&) {
        // The reader's message may quote the text; only the fact is told.
        return "the game text does not read as its record";
    }
    if (!record) return "the game text is empty";
    return std::nullopt;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
