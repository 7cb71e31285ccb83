#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"

namespace Palquin::Presentation::WebSocket {

RealtimeInformativeGameHubBinder::RealtimeInformativeGameHubBinder(HubCloseHandler& hubCloseHandler,
                                                                   IRealtimeMiniGameHub& realtimeMiniGameHub)
    : _hubCloseHandler(hubCloseHandler), _realtimeInformativeGameHub(realtimeMiniGameHub) {}

void RealtimeInformativeGameHubBinder::Bind() {
    if (isBound()) return;
    auto& h = _realtimeInformativeGameHub;
    subscriptions_.push_back(h.onLeaderboardUpdated.Subscribe([this](const Models::InformativeGameLeaderboardModel& m) {
        if (_competitionUI) _competitionUI->LeaderboardUpdated(m);
    }));
    subscriptions_.push_back(h.onNewMiniGame.Subscribe([this](const Models::RealTimeMiniGameModel& m) {
        if (_competitionUI) _competitionUI->NewMiniGame(m);
    }));
    subscriptions_.push_back(h.onMiniGameTimeFinished.Subscribe([this] {
        if (_competitionUI) _competitionUI->MiniGameTimeFinished();
    }));
    subscriptions_.push_back(h.onAnswerResult.Subscribe([this] {
        if (_competitionUI) _competitionUI->AnswerResult();
    }));
}

void RealtimeInformativeGameHubBinder::Unbind() { subscriptions_.clear(); }

}  // namespace Palquin::Presentation::WebSocket
