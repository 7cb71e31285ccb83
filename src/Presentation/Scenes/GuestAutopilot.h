#pragma once

// Plays the login scene as a newcomer who wants in at once would: closes the
// sign-in form, then presses the guest button, once per visit of the scene. For
// unattended runs of the app (`palquin --guest`, implied by `--dump`), which have
// nobody to tap; a prompt in front (a failed sign-in) is left for a person.
//
//   Scenes::GuestAutopilot autopilot(runtime);   // for as long as the runs last
//
// Presses go through the UI driver, so they act only on what a finger could
// reach. Main thread only.

#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Engine {
class Runtime;
}

namespace Palquin::Presentation::Scenes {

class GuestAutopilot {
public:
    static constexpr const char* guestButtonPath = "Login/RegisterAsGuestPlace/RegisterAsGuest";

    explicit GuestAutopilot(Platform::Engine::Runtime& runtime);

    // Whether the guest button was pressed on the current visit of the login scene.
    bool pressed() const { return pressed_; }

private:
    void Step();

    bool formClosed_ = false;
    bool pressed_ = false;
    Platform::Engine::Subscription hook_;
};

}  // namespace Palquin::Presentation::Scenes
