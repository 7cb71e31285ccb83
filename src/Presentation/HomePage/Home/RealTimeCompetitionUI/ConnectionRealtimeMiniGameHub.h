#pragma once

// The "realtimeMiniGame" hub connection of one real-time match, for the lobby
// and the match page: connects the hub when the match starts, registers it
// with the close handler so an abnormal close reconnects it, runs the
// owner's connect action on every connection (the first and each reconnect),
// and disconnects it when the match ends or this component goes.
//
//   connection->Conncet([this] { OnHubConnected(); });   // fire and forget (spelled so)
//   connection->Disconnect();                             // the match page's end action
//
// A close that no reconnect will follow (the server ended the connection
// without an error) is announced on `onFinalClose`, so a page waiting for the
// hub's last message is not left waiting; not when a connect was asked for
// after that connection started (its notice comes a moment late), as a newer
// connection is then on its way. In development builds the key G
// starts the connect again (it changes nothing while the hub is not
// disconnected). The tasks run on the component's own runner, so hiding the
// lobby does not stop them. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class ConnectionRealtimeMiniGameHub : public Platform::Engine::Component {
public:
    Platform::Engine::Event<> onFinalClose;

    void InjectServices(WebSocket::HubCloseHandler& hubCloseHandler,
                        WebSocket::IRealtimeMiniGameHub& realtimeInformativeGameHub);

    void Conncet(std::function<void()> onConnect);
    void Disconnect();

    Platform::Engine::Routine EstablishInfromativeGameHubConnection();
    Platform::Engine::Routine DisbandInfromativeGameHubConnection();

    // Whether the development key exists in this build.
    static bool HasDevelopmentKey();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Hub_OnConnect(WebSocket::IHub& hub, bool initialConnect);
    void Hub_OnReconnect(WebSocket::IHub& hub, const std::optional<std::string>& connectionId);
    void Hub_OnClose(WebSocket::IHub& hub, const std::optional<std::string>& error);
    bool IsDisconnected() const;
    void Unsubscribe();

    std::function<void()> _onConnect;
    WebSocket::HubCloseHandler* _hubCloseHandler = nullptr;
    WebSocket::IRealtimeMiniGameHub* _realtimeMiniGameHub = nullptr;
    Platform::Engine::Subscription connect_, reconnect_, close_;
    Platform::Engine::RoutineRunner tasks_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
