#pragma once

// Shows each friendly-match request the game hub pushes as the request dialog,
// through the dialog queue: one at a time, while the home tab shows the match
// list, so a request never covers a match being played.
//
//   container.Inject(*object->AddComponent<FriendlyMatchRequests>());
//
// Requests that arrive while one is shown wait their turn; each dialog is
// injected through a part injector made with the component, which keeps no
// container. The subscription ends with the component. Main thread only.

#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Presentation::WebSocket {
class GameHub;
}
namespace Palquin::Presentation::Notifications {
class DialogBoxQueue;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class FriendlyMatchRequests : public Platform::Engine::Component {
public:
    void InjectServices(WebSocket::GameHub& gameHub, Notifications::DialogBoxQueue& dialogBoxQueue,
                        Platform::DI::DiContainer& container);

private:
    Platform::Engine::Subscription requested_;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
