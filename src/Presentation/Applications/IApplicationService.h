#pragma once

// The one way the app restarts or quits.
//
//   applicationService.Restart();   // back to the start-up scene, services kept
//   applicationService.Quit();
//
// Main thread only.

#include "Platform/Engine/Event.h"

namespace Palquin::Presentation::Applications {

class IApplicationService {
public:
    virtual ~IApplicationService() = default;

    // Raised by Restart before the start-up scene loads.
    virtual Platform::Engine::Event<>& onRestart() = 0;
    virtual void Quit() = 0;
    virtual void Restart() = 0;
};

}  // namespace Palquin::Presentation::Applications
