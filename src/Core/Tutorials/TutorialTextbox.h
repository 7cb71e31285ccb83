#pragma once

// The animated text box of a tutorial step: its animator plays "Open" when the
// box is shown and "Close" when asked; the close clip calls
// OnCloseAnimationEvent, which raises onClose. A click on its button calls
// `onClick`, then closes the box when `closeOnClick`.
//
// Main thread only.

#include <functional>

#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Sprite.h"

#include <vector>

namespace Palquin::Core::Tutorials {

class TutorialTextbox : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    bool closeOnClick = true;
    std::function<void()> onClick;
    Platform::Engine::Event<> onClose;

    void Close();
    void OnOpenAnimationEvent() {}
    void OnCloseAnimationEvent() { onClose.Raise(); }

    static void DeclareMessages(Platform::Engine::MessageTable& t);

protected:
    void OnEnable() override;

private:
    void Clicked();
    Platform::Engine::Weak<Platform::Animation::Animator> _animator;
    Platform::Engine::Weak<Platform::UI::Button> listened_;
    Platform::Engine::Subscription clicked_;
};

// Animates the pointer picture: one picture every `speed` seconds, from the
// first each time it is shown.
class Pointer : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Image> image;
    float speed = 1;
    std::vector<Platform::UI::SpritePtr> sprites;
    int currentSpriteIndex = 0;

    void UpdateSprite();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Palquin::Core::Tutorials
