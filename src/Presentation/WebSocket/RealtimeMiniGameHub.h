#pragma once

// The channel of one real-time competition match ("realtimeMiniGame"): each
// mini-game, answer confirmations, round ends and the leaderboard; the client
// reports each answer. Connected only while a match is played.

#include "Presentation/WebSocket/Hub.h"
#include "Presentation/WebSocket/Models/HubModels.h"

#include <cstdint>

namespace Palquin::Presentation::WebSocket {

class IRealtimeMiniGameHub : public virtual IHub {
public:
    template <typename... Args>
    using Event = Platform::Engine::Event<Args...>;

    Event<Models::RealTimeMiniGameModel> onNewMiniGame;
    Event<> onMiniGameTimeFinished;
    Event<> onAnswerResult;
    Event<Models::InformativeGameLeaderboardModel> onLeaderboardUpdated;

    // Fire and forget; a failure (not connected) is only logged.
    virtual void Answer(std::int64_t gameId, std::int32_t questionIndex, bool rightAnswered) = 0;
    virtual void GetLeaderboard(std::int64_t gameId) = 0;
};

class RealtimeMiniGameHub final : public Hub, public IRealtimeMiniGameHub {
public:
    static constexpr const char* hubName = "realtimeMiniGame";

    RealtimeMiniGameHub(const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
                        IUserTokenService& userTokenService);

    void Answer(std::int64_t gameId, std::int32_t questionIndex, bool rightAnswered) override;
    void GetLeaderboard(std::int64_t gameId) override;

protected:
    void RegisterEvents() override;
};

}  // namespace Palquin::Presentation::WebSocket
