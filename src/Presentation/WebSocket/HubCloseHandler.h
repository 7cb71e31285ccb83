#pragma once

// The hubs that must stay connected. When a registered hub closes with an
// error, one reconnect runs at a time (the hub's own endless back-off);
// removing the hub cancels a reconnect in progress. A close the client asked
// for (no error) starts nothing.
//
//   closeHandler.Add(gameHub);      // logs "game Added!!!"
//   closeHandler.Remove(gameHub);   // logs "game Closed!!!", ends a reconnect
//
// Main thread: the hubs raise onClose there. The registry is guarded by a lock
// all the same; logging, cancelling and
// starting a reconnect happen outside it. A reconnect that fails other than by
// cancellation is logged as an error: hub failures never reach the user.

#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/WebSocket/CancellationToken.h"
#include "Presentation/WebSocket/Hub.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Palquin::Presentation::WebSocket {

class HubCloseHandler {
public:
    HubCloseHandler() = default;
    HubCloseHandler(const HubCloseHandler&) = delete;
    HubCloseHandler& operator=(const HubCloseHandler&) = delete;
    ~HubCloseHandler();

    void Add(IHub& hub);
    void Remove(IHub& hub);
    void OnClose(IHub& hub, const std::optional<std::string>& error);

    bool IsRegistered(const IHub& hub) const;
    bool IsReconnecting(const IHub& hub) const;

private:
    struct HubRegistration {
        CancellationSource cancellationTokenSource;
        CancellationToken cancellationToken = cancellationTokenSource.token();
        bool isReconnecting = false;
        Platform::Engine::Subscription closeSubscription;
    };

    Platform::Engine::Routine Reconnect(IHub& hub, std::shared_ptr<HubRegistration> registration);

    mutable std::mutex _registrationLock;
    std::map<const IHub*, std::shared_ptr<HubRegistration>> _registrations;
    Platform::Engine::RoutineRunner reconnects_;
};

}  // namespace Palquin::Presentation::WebSocket
