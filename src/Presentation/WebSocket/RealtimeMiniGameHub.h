#pragma once

// The channel of one real-time competition match ("realtimeMiniGame"): each
// mini-game, answer confirmations, round ends and the leaderboard; the client
// reports each answer. Connected only while a match is played.

#include "Presentation/WebSocket/Hub.h"
#include "Presentation/WebSocket/Models/HubModels.h"

#include <cstdint>
#include <optional>

namespace Palquin::Presentation::WebSocket {

class IRealtimeMiniGameHub : public virtual IHub {
public:
    template <typename... Args>
    using Event = Platform::Engine::Event<Args...>;

    Event<Models::RealTimeMiniGameModel> onNewMiniGame;
    Event<> onMiniGameTimeFinished;
    Event<> onAnswerResult;
    Event<Models::InformativeGameLeaderboardModel> onLeaderboardUpdated;

    // Sent at once while connected. Given while the hub is not connected, the
    // answer is held and sent once it is connected again, if the same round (the
    // mini-game of that index) is still running by the messages heard so far; a
    // later round or the round's end drops it. A held answer is sent once at most.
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
    bool hasHeldAnswer() const { return held_.has_value(); }

protected:
    void RegisterEvents() override;
    void OnConnected() override;

private:
    struct HeldAnswer {
        std::int64_t gameId;
        std::int32_t questionIndex;
        bool rightAnswered;
    };
    void SendHeldAnswer();

    std::optional<HeldAnswer> held_;
    std::optional<std::int32_t> runningRound_;  // the mini-game whose end has not been heard
};

}  // namespace Palquin::Presentation::WebSocket
