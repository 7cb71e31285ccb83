#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

#include "Presentation/WebSocket/HubModelArgument.h"

namespace Palquin::Presentation::WebSocket {

using Models::InformativeGameLeaderboardModel;
using Models::RealTimeMiniGameModel;
using std::nullopt;

RealtimeMiniGameHub::RealtimeMiniGameHub(const ServerSettings& serverSettings,
                                         MainThreadDispatcher& mainThreadDispatcher,
                                         IUserTokenService& userTokenService)
    : Hub(hubName, serverSettings, mainThreadDispatcher, userTokenService) {}

void RealtimeMiniGameHub::RegisterEvents() {
    auto& c = *connection();
    c.On<InformativeGameLeaderboardModel>("LeaderboardUpdated", [this](InformativeGameLeaderboardModel model) {
        Dispatch(onLeaderboardUpdated, nullopt, std::move(model));
    });
    c.On<RealTimeMiniGameModel>("NewMiniGame",
                                [this](RealTimeMiniGameModel model) { Dispatch(onNewMiniGame, nullopt, model); });
    c.On<>("MiniGameTimeFinished", [this] { Dispatch(onMiniGameTimeFinished, nullopt); });
    c.On<>("Answered", [this] { Dispatch(onAnswerResult, nullopt); });
}

void RealtimeMiniGameHub::Answer(std::int64_t gameId, std::int32_t questionIndex, bool rightAnswered) {
    if (auto* c = connection()) c->Send("Answer", gameId, questionIndex, rightAnswered);
}

void RealtimeMiniGameHub::GetLeaderboard(std::int64_t gameId) {
    if (auto* c = connection()) c->Send("GetLeaderboard", gameId);
}

}  // namespace Palquin::Presentation::WebSocket
