#pragma once

// Restart and quit. Restart forgets the player's current group, raises
// onRestart and loads scene 0, which runs the start-up sequence again; the
// container and every shared service stay as they are, with their state.
// One shared instance; main thread only.

#include "Presentation/Applications/IApplicationService.h"
#include "Services/IGroupService.h"

namespace Palquin::Presentation::Applications {

class ApplicationService final : public IApplicationService {
public:
    static constexpr int startupScene = 0;

    explicit ApplicationService(Services::IGroupService& groupService) : _groupService(groupService) {}

    Platform::Engine::Event<>& onRestart() override { return onRestart_; }
    // Logs "Quit Application" and asks the platform to quit.
    void Quit() override;
    // Logs "Restart Application", clears the current group (with its attempt
    // flag), raises onRestart, then loads scene 0.
    void Restart() override;

private:
    Services::IGroupService& _groupService;
    Platform::Engine::Event<> onRestart_;
};

}  // namespace Palquin::Presentation::Applications
