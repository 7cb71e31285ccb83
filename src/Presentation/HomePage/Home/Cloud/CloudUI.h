#pragma once

// Full-screen cloud overlay hiding the switch from the get-ready page to a
// question: "CloseCloud" draws the clouds in (then the action given to
// PlayCloseAnimation), "OpenCloud" draws them apart (then the action given to
// PlayOpenAnimation, and the overlay hides). The clips call DoCloseAction,
// DoOpenAction and Deactive by name as they end; an action stays until the next
// play of its clip gives another.
//
//   cloud->PlayCloseAnimation([this] { EndWait(); });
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

    Platform::Animation::Animator* animator = nullptr;

    void PlayOpenAnimation(std::function<void()> onOpened = {});
    void PlayCloseAnimation(std::function<void()> onClosed = {});
    void Active();
    void Deactive();
    void DoOpenAction();
    void DoCloseAction();

    static void DeclareMessages(Platform::Engine::MessageTable& t);
    // The overlay, hidden, filling `parent`.
    static CloudUI* Build(Platform::Engine::GameObject* parent);

private:
    std::function<void()> openAction_;
    std::function<void()> closeAction_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Cloud
