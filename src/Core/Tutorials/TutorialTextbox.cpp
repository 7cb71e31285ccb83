#include "Core/Tutorials/TutorialTextbox.h"

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Tutorials {

void TutorialTextbox::DeclareMessages(Platform::Engine::MessageTable& t) {
    Component::DeclareMessages(t);
    t.Add("OnOpenAnimationEvent", &TutorialTextbox::OnOpenAnimationEvent);
    t.Add("OnCloseAnimationEvent", &TutorialTextbox::OnCloseAnimationEvent);
}

void TutorialTextbox::OnEnable() {
    if (!_animator) _animator = GetComponent<Platform::Animation::Animator>();
    if (auto* a = _animator.Get()) a->SetTrigger("Open");
    if (auto* b = button.Get(); b && listened_.Get() != b) {
        clicked_ = b->onClick.AddListener([this] { Clicked(); });
        listened_ = b;
    }
}

void TutorialTextbox::Close() {
    if (auto* a = _animator.Get()) a->SetTrigger("Close");
    else OnCloseAnimationEvent();  // no close clip to wait for
}

void TutorialTextbox::Clicked() {
    if (onClick) onClick();
    if (closeOnClick) Close();
}

void Pointer::OnEnable() {
    currentSpriteIndex = 0;
    UpdateSprite();
    if (speed > 0) InvokeRepeating("UpdateSprite", speed, speed, [this] { UpdateSprite(); });
}

// Delayed calls go on while hidden; the pointer stops its own.
void Pointer::OnDisable() { CancelInvoke("UpdateSprite"); }

void Pointer::UpdateSprite() {
    if (sprites.empty()) return;
    if (currentSpriteIndex < 0 || currentSpriteIndex >= static_cast<int>(sprites.size())) currentSpriteIndex = 0;
    if (auto* i = image.Get()) i->sprite = sprites[static_cast<std::size_t>(currentSpriteIndex)];
    currentSpriteIndex = (currentSpriteIndex + 1) % static_cast<int>(sprites.size());
}

}  // namespace Palquin::Core::Tutorials
