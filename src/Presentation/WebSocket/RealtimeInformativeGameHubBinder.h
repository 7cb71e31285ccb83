#pragma once

// Forwards the mini-game hub's four pushes to the real-time match page.
// Binding again while bound changes nothing, so a second home entry never
// makes each message reach the page twice. Main thread only.

#include "Platform/Engine/Event.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

#include <vector>

namespace Palquin::Presentation::WebSocket {

class HubCloseHandler;

class RealtimeInformativeGameHubBinder {
public:
    RealtimeInformativeGameHubBinder(HubCloseHandler& hubCloseHandler, IRealtimeMiniGameHub& realtimeMiniGameHub);

    void Bind();
    void Unbind();
    void SetCompetitionUI(IRealtimeCompetitionUI* competitionUI) { _competitionUI = competitionUI; }
    bool isBound() const { return !subscriptions_.empty(); }
    HubCloseHandler& hubCloseHandler() const { return _hubCloseHandler; }

private:
    HubCloseHandler& _hubCloseHandler;
    IRealtimeMiniGameHub& _realtimeInformativeGameHub;
    IRealtimeCompetitionUI* _competitionUI = nullptr;
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::WebSocket
