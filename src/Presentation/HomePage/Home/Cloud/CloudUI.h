#pragma once

// Full-screen cloud overlay hiding the switch from the get-ready page to a
// question: "CloseCloud" draws the clouds in (then `closeAction`), "OpenCloud"
// draws them apart (then `openAction`, and the overlay hides). The clips call
// DoCloseAction, DoOpenAction and Deactive by name as they end.
//
//   cloud->closeAction = [this] { EndWait(); };
//   cloud->PlayCloseAnimation();
//
// Main thread only.

#include <functional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Messages.h"

namespace Palquin::Platform::Animation {
class Animator;
}

namespace Palquin::Presentation::HomePage::Home::Cloud {

class CloudUI : public Platform::Engine::Component {
public:
    static constexpr float clipLength = 0.6f;

    std::function<void()> openAction;
    std::function<void()> closeAction;
    Platform::Animation::Animator* animator = nullptr;

    void PlayOpenAnimation();
    void PlayCloseAnimation();
    void Active();
    void Deactive();
    void DoOpenAction();
    void DoCloseAction();

    static void DeclareMessages(Platform::Engine::MessageTable& t);
    // The overlay, hidden, filling `parent`.
    static CloudUI* Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Home::Cloud
