#include "Presentation/WebSocket/GameHub.h"

#include "Platform/Engine/Application.h"
#include "Presentation/WebSocket/HubModelArgument.h"

namespace Palquin::Presentation::WebSocket {

using Core::Utils::DateTime;
using Domain::Enums::ReportType;
using Models::RequestFriendlyMatchModel;
using Models::UserDetailsModel;
using std::int32_t;
using std::int64_t;
using std::nullopt;

GameHub::GameHub(const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
                 IUserTokenService& userTokenService)
    : Hub(hubName, serverSettings, mainThreadDispatcher, userTokenService) {}

void GameHub::OnHubInitializing(Platform::SignalR::HttpConnectionOptions& options) {
    options.headers.emplace_back(uniqueIdHeader, Platform::Engine::Application::deviceUniqueIdentifier());
}

void GameHub::RegisterEvents() {
    auto& c = *connection();
    c.On<>("Disconnect", [this] { Dispatch(onDisconnect, nullopt); });
    c.On<int64_t>("GameUpdated", [this](int64_t gameId) { Dispatch(onGameUpdated, nullopt, gameId); });
    c.On<>("JoinedTheGroup", [this] { Dispatch(onJoinedGroup, nullopt); });
    c.On<>("KickedFromGroup", [this] { Dispatch(onKickedFromGroup, nullopt); });
    c.On<>("NewInboxMessageNotified", [this] { Dispatch(onInboxMessage, nullopt); });
    c.On<int64_t>("RejectFriendlyMatch", [this](int64_t userId) { Dispatch(onRejectFriendlyMatch, nullopt, userId); });
    c.On<DateTime>("TimeUpdated", [this](DateTime time) { Dispatch(onUpdateTime, updateTimeKey, time); });
    c.On<ReportType>("ReportReplied", [this](ReportType type) { Dispatch(onReportReplied, nullopt, type); });
    c.On<>("FriendlyGameRequested", [] {});
    c.On<RequestFriendlyMatchModel>("RequestFriendlyMatch", [this](RequestFriendlyMatchModel model) {
        Dispatch(onRequestFriendlyMatch, nullopt, std::move(model));
    });
    c.On<int64_t, int64_t, std::string>(
        "PrivateMessageReceived", [this](int64_t senderUserId, int64_t messageId, std::string message) {
            Dispatch(onPrivateMessageReceived, nullopt, senderUserId, messageId, std::move(message));
        });
    c.On<int64_t, std::string>("GameMessage", [this](int64_t gameId, std::string message) {
        Dispatch(onGameMessage, nullopt, gameId, std::move(message));
    });
    c.On<int64_t>("FinishedFriendlyGameTimeForWinner",
                  [this](int64_t gameId) { Dispatch(onFinishedFriendlyGameTimeForWinner, nullopt, gameId); });
    c.On<int64_t>("FinishedFriendlyGameTimeForLoser",
                  [this](int64_t gameId) { Dispatch(onFinishedFriendlyGameTimeForLoser, nullopt, gameId); });
    c.On<int64_t>("FinishedRankedGameTimeForWinner",
                  [this](int64_t gameId) { Dispatch(onFinishedRankedGameTimeForWinner, nullopt, gameId); });
    c.On<int64_t>("FinishedRankedGameTimeForLoser",
                  [this](int64_t gameId) { Dispatch(onFinishedRankedGameTimeForLoser, nullopt, gameId); });
    c.On<UserDetailsModel>("UserUpdated",
                           [this](UserDetailsModel model) { Dispatch(onUserDetailsUpdated, nullopt, model); });
    c.On<int64_t>("RealtimeMiniGameHubConnectionNeeded",
                  [this](int64_t gameId) { Dispatch(onRealtimeMiniGameHubConnectionNeeded, nullopt, gameId); });
    c.On<int32_t>("RealtimeMiniGameInSearchPlayerCountUpdated", [this](int32_t playerCount) {
        Dispatch(onRealtimeMiniGameInSearchPlayerCountUpdated, nullopt, playerCount);
    });
    c.On<int32_t, int32_t, std::optional<int32_t>>(
        "RealtimeMiniGameFinished", [this](int32_t receivedScore, int32_t experience, std::optional<int32_t> prize) {
            Dispatch(onRealtimeMiniGameFinished, nullopt, receivedScore, experience, prize);
        });
}

void GameHub::PrivateMessageWereSeen(int64_t messageId) {
    if (auto* c = connection()) c->Send("PrivateMessageWereSeen", messageId);
}

}  // namespace Palquin::Presentation::WebSocket
