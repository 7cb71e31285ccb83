#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

namespace {
constexpr const char* deactiveGame = "DeactiveGame";

const Core::Logs::LoggerWrapper& Log() {
    static const Core::Logs::LoggerWrapper log("MiniGameChallengeGame", false);
    return log;
}
}  // namespace

void MiniGameChallengeGame::Injection(WebSocket::IRealtimeMiniGameHub& realtimeInformativeGameHub,
                                      Core::Json::IJsonService& jsonService, Audio::IMiniGameAudio& audio) {
    _realtimeInformativeGameHub = &realtimeInformativeGameHub;
    _jsonService = &jsonService;
    audio_ = &audio;
    if (timer) timer->InjectServices(audio);
}

bool MiniGameChallengeGame::StartGame(const RealTimeMiniGameModel& miniGame, std::int64_t gameId) {
    _miniGameModel = miniGame;
    _gameId = gameId;
    std::optional<std::string> refused;
    try {
        refused = ReadGameModel();
    } catch (const std::exception&) {
        refused = "the record could not be read";
    }
    if (refused) {
        // Skipped: no board, no countdown, nothing sent; the server's messages end the round.
        Log().e(fmt::format("mini-game {} of type {} skipped: {}", miniGame.index,
                            static_cast<int>(miniGame.miniGameType), *refused));
        isGameRun_ = false;
        if (timer) timer->Stop();
        CancelInvoke(deactiveGame);
        DeactiveGame();
        return false;
    }
    isGameRun_ = true;
    CancelInvoke(deactiveGame);
    ResetValues();
    SetValues();
    return true;
}

void MiniGameChallengeGame::AnswerResult() {
    isGameRun_ = false;
    StartTimeToDeactive();
}

void MiniGameChallengeGame::MiniGameTimeFinished() { StartTimeToDeactive(); }

void MiniGameChallengeGame::OnEndTime() { isGameRun_ = false; }

void MiniGameChallengeGame::StartTimeToDeactive() {
    CancelInvoke(deactiveGame);
    Invoke(deactiveGame, 1.0, [this] { DeactiveGame(); });
}

void MiniGameChallengeGame::DeactiveGame() { gameObject()->SetActive(false); }

void MiniGameChallengeGame::SendAnswer(bool rightAnswered) {
    // The protocol: the client judges the moves and the server trusts this one
    // boolean per decisive move; the moves themselves are never sent. Sent
    // without waiting; a lost send is ended by the server's round end. The game
    // text is never logged.
    if (_realtimeInformativeGameHub) _realtimeInformativeGameHub->Answer(_gameId, _miniGameModel.index, rightAnswered);
}

void MiniGameChallengeGame::PlaySound(const std::string& name) {
    if (audio_) audio_->Play(name);
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
