/*
 * Runs one small step per input frame: outside the login scene it only resets its flags, and
 * inside it closes the sign-in form while that is on top, then presses the guest button once no
 * dialog is in front.
 */
#include "Presentation/Scenes/GuestAutopilot.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/Account/AuthenticationDialogBox.h"
#include "Presentation/Scenes/Scenes.h"

namespace Palquin::Presentation::Scenes {

using Platform::UI::UiDriver;

GuestAutopilot::GuestAutopilot(Platform::Engine::Runtime& runtime)
    : hook_(runtime.AddFrameHook(Platform::Engine::FramePhase::Input, [this] { Step(); })) {}

void GuestAutopilot::Step() {
    if (Platform::Engine::SceneManager::activeSceneBuildIndex() != Scenes::login) {
        // Clearing both flags here lets a later visit play from the start.
        formClosed_ = pressed_ = false;
        return;
    }
    if (pressed_) return;
    auto* manager = Core::Dialogs::DialogBoxManager::current();
    auto* top = manager ? manager->top() : nullptr;
    // The scene shows its form first; the guest button is wired by then.
    if (auto* form = dynamic_cast<Account::AuthenticationDialogBox*>(top)) {
        if (form->opened())
            formClosed_ = UiDriver::Press(form->cancelButton.Get()) == UiDriver::PressResult::Pressed;
        return;
    }
    // A press that does not land leaves pressed_ false, so the next frame tries again.
    if (top || !formClosed_) return;
    pressed_ = UiDriver::Press(guestButtonPath) == UiDriver::PressResult::Pressed;
}

}  // namespace Palquin::Presentation::Scenes
