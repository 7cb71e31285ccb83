#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

#include "Platform/SignalR/HubConnection.h"
#include "Presentation/WebSocket/HubModelArgument.h"

namespace Palquin::Presentation::WebSocket {

using Models::InformativeGameLeaderboardModel;
using Models::RealTimeMiniGameModel;
using std::nullopt;

RealtimeMiniGameHub::RealtimeMiniGameHub(const ServerSettings& serverSettings,
                                         MainThreadDispatcher& mainThreadDispatcher,
                                         IUserTokenService& userTokenService)
    : Hub(hubName, serverSettings, mainThreadDispatcher, userTokenService) {}

void RealtimeMiniGameHub::OnConnected() { SendHeldAnswer(); }

void RealtimeMiniGameHub::RegisterEvents() {
    auto& c = *connection();
    c.On<InformativeGameLeaderboardModel>("LeaderboardUpdated", [this](InformativeGameLeaderboardModel model) {
        Dispatch(onLeaderboardUpdated, nullopt, std::move(model));
    });
    c.On<RealTimeMiniGameModel>("NewMiniGame", [this](RealTimeMiniGameModel model) {
        // A later round: an answer held for an earlier one is no longer sent.
        if (held_ && held_->questionIndex != model.index) held_.reset();
        runningRound_ = model.index;
        Dispatch(onNewMiniGame, nullopt, model);
    });
    c.On<>("MiniGameTimeFinished", [this] {
        held_.reset();
        runningRound_.reset();
        Dispatch(onMiniGameTimeFinished, nullopt);
    });
    c.On<>("Answered", [this] { Dispatch(onAnswerResult, nullopt); });
}

void RealtimeMiniGameHub::Answer(std::int64_t gameId, std::int32_t questionIndex, bool rightAnswered) {
    auto* c = connection();
    if (c && c->state() == Platform::SignalR::HubConnectionState::Connected) {
        c->Send("Answer", gameId, questionIndex, rightAnswered);
        return;
    }
    // The connection is down or coming back: kept for the reconnect (one answer a round).
    held_ = HeldAnswer{gameId, questionIndex, rightAnswered};
}

void RealtimeMiniGameHub::SendHeldAnswer() {
    if (!held_) return;
    const HeldAnswer answer = *held_;
    held_.reset();  // once at most, whatever becomes of this send
    if (runningRound_ != answer.questionIndex) return;
    if (auto* c = connection()) c->Send("Answer", answer.gameId, answer.questionIndex, answer.rightAnswered);
}

void RealtimeMiniGameHub::GetLeaderboard(std::int64_t gameId) {
    if (auto* c = connection()) c->Send("GetLeaderboard", gameId);
}

}  // namespace Palquin::Presentation::WebSocket
