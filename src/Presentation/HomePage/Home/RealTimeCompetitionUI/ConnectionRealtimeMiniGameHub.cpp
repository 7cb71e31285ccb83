#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ConnectionRealtimeMiniGameHub.h"

#include <exception>

#include "Platform/Engine/Application.h"
#include "Platform/SignalR/HubConnection.h"
#include "Platform/UI/Input.h"
#include "Presentation/Debugging/DevelopmentBuild.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Engine::Debug;
using Platform::Engine::Routine;
using Platform::SignalR::HubConnectionState;

void ConnectionRealtimeMiniGameHub::InjectServices(WebSocket::HubCloseHandler& hubCloseHandler,
                                                   WebSocket::IRealtimeMiniGameHub& realtimeInformativeGameHub) {
    _hubCloseHandler = &hubCloseHandler;
    _realtimeMiniGameHub = &realtimeInformativeGameHub;
}

bool ConnectionRealtimeMiniGameHub::HasDevelopmentKey() { return Debugging::developmentBuild; }

bool ConnectionRealtimeMiniGameHub::IsDisconnected() const {
    auto* connection = _realtimeMiniGameHub ? _realtimeMiniGameHub->connection() : nullptr;
    return !connection || connection->state() == HubConnectionState::Disconnected;
}

void ConnectionRealtimeMiniGameHub::Conncet(std::function<void()> onConnect) {
    _onConnect = std::move(onConnect);
    (void)tasks_.Start(EstablishInfromativeGameHubConnection());
}

void ConnectionRealtimeMiniGameHub::Disconnect() { (void)tasks_.Start(DisbandInfromativeGameHubConnection()); }

Routine ConnectionRealtimeMiniGameHub::EstablishInfromativeGameHubConnection() {
    if (!_realtimeMiniGameHub || !_realtimeMiniGameHub->connection() || !IsDisconnected()) co_return;
    try {
        auto& hub = *_realtimeMiniGameHub;
        if (_hubCloseHandler) _hubCloseHandler->Add(hub);
        // Assigning replaces the earlier subscription, so each handler is subscribed once.
        connect_ = hub.onConnect.Subscribe([this](WebSocket::IHub& h, bool initial) { Hub_OnConnect(h, initial); });
        reconnect_ = hub.onReconnect.Subscribe(
            [this](WebSocket::IHub& h, const std::optional<std::string>& id) { Hub_OnReconnect(h, id); });
        close_ = hub.onClose.Subscribe(
            [this](WebSocket::IHub& h, const std::optional<std::string>& error) { Hub_OnClose(h, error); });
        // Retries by itself until connected; onConnect tells the outcome.
        auto connect = hub.Connect();
        co_await connect;
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("EstablishInfromativeGameHubConnection: ") + e.what());
    }
}

Routine ConnectionRealtimeMiniGameHub::DisbandInfromativeGameHubConnection() {
    if (!_realtimeMiniGameHub) co_return;
    try {
        auto& hub = *_realtimeMiniGameHub;
        if (_hubCloseHandler) _hubCloseHandler->Remove(hub);
        if (IsDisconnected()) co_return;
        Unsubscribe();
        auto stop = hub.Disconnect();
        co_await stop;
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("DisbandInfromativeGameHubConnection: ") + e.what());
    }
}

void ConnectionRealtimeMiniGameHub::Unsubscribe() {
    connect_.Reset();
    reconnect_.Reset();
    close_.Reset();
}

void ConnectionRealtimeMiniGameHub::Hub_OnConnect(WebSocket::IHub&, bool) {
    if (_onConnect) _onConnect();
}

void ConnectionRealtimeMiniGameHub::Hub_OnReconnect(WebSocket::IHub&, const std::optional<std::string>&) {
    Debug::LogWarning("Hub_OnReconnect");
}

void ConnectionRealtimeMiniGameHub::Hub_OnClose(WebSocket::IHub& hub, const std::optional<std::string>& error) {
    Debug::LogWarning("Hub_OnClose");
    // A close with an error is reconnected by the close handler; one without is the end of this
    // connection, unless a connect was asked for since it started (the development key, pressed
    // before the notice came): the final close's end action would stop that newer connection.
    if (!error && !hub.closeOvertaken()) onFinalClose.Raise();
}

void ConnectionRealtimeMiniGameHub::Update() {
    if constexpr (Debugging::developmentBuild) {
        if (Platform::UI::Input::GetKeyDown(Platform::UI::KeyCode::G))
            (void)tasks_.Start(EstablishInfromativeGameHubConnection());
    }
}

void ConnectionRealtimeMiniGameHub::OnDestroy() {
    // No frame is left to wait in: unregister, let go of the hub's events and stop it.
    tasks_.StopAll();
    if (!_realtimeMiniGameHub) return;
    if (_hubCloseHandler) _hubCloseHandler->Remove(*_realtimeMiniGameHub);
    if (IsDisconnected()) return;
    Unsubscribe();
    (void)_realtimeMiniGameHub->Disconnect();
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
