#pragma once

// The per-user push channel ("game"): match updates and turn time-outs, chat,
// group decisions, inbox and report notices, the player's figures, the server
// clock and the real-time competition's signals. Sends "UniqueId" (the device's
// identifier) with every connect, beside the access token.
//
//   Subscription s = gameHub.onGameUpdated.Subscribe([](std::int64_t gameId) { ... });
//   gameHub.PrivateMessageWereSeen(messageId);   // fire and forget

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/AccountEnums.h"
#include "Presentation/WebSocket/Hub.h"
#include "Presentation/WebSocket/Models/HubModels.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Presentation::WebSocket {

class IGameHub : public virtual IHub {
public:
    template <typename... Args>
    using Event = Platform::Engine::Event<Args...>;

    Event<> onDisconnect;
    Event<std::int64_t> onFinishedFriendlyGameTimeForLoser;
    Event<std::int64_t> onFinishedFriendlyGameTimeForWinner;
    Event<std::int64_t> onFinishedRankedGameTimeForLoser;
    Event<std::int64_t> onFinishedRankedGameTimeForWinner;
    Event<std::int64_t, std::string> onGameMessage;
    Event<std::int64_t> onGameUpdated;
    Event<> onInboxMessage;
    Event<> onJoinedGroup;
    Event<> onKickedFromGroup;
    Event<std::int64_t, std::int64_t, std::string> onPrivateMessageReceived;  // sender, message id, text
    Event<std::int64_t> onRejectFriendlyMatch;
    Event<Domain::Enums::ReportType> onReportReplied;
    Event<Core::Utils::DateTime> onUpdateTime;
    Event<Models::UserDetailsModel> onUserDetailsUpdated;
    // (received score, experience, prize coins or none)
    Event<std::int32_t, std::int32_t, std::optional<std::int32_t>> onRealtimeMiniGameFinished;
    Event<std::int64_t> onRealtimeMiniGameHubConnectionNeeded;
    Event<std::int32_t> onRealtimeMiniGameInSearchPlayerCountUpdated;

    virtual void PrivateMessageWereSeen(std::int64_t messageId) = 0;
};

class GameHub final : public Hub, public IGameHub {
public:
    static constexpr const char* hubName = "game";
    static constexpr const char* uniqueIdHeader = "UniqueId";
    // The dispatcher key of the clock push, which the clock-change guard filters.
    static constexpr const char* updateTimeKey = "OnUpdateTime";

    GameHub(const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
            IUserTokenService& userTokenService);

    // Another player asks for a friendly match; shown as the request dialog.
    Event<Models::RequestFriendlyMatchModel> onRequestFriendlyMatch;

    void PrivateMessageWereSeen(std::int64_t messageId) override;

protected:
    void OnHubInitializing(Platform::SignalR::HttpConnectionOptions& options) override;
    void RegisterEvents() override;
};

}  // namespace Palquin::Presentation::WebSocket
