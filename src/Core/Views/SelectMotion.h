#pragma once

// The selection motion shared by tab buttons and bottom-bar buttons: a button asks
// for its selected or deselected look and waits for `onEnd` before it takes taps again.
//
//   class TabButtonMotion : public SelectMotion<TabButton> {};
//   class AnimateTabButtonMotion : public AnimatorSelectMotion<TabButtonMotion> {};
//
// Main thread only.

#include <functional>
#include <optional>

#include "Core/Views/ViewMotion.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Messages.h"

namespace Palquin::Core::Views {

template <typename T>
class SelectMotion : public ViewMotion<T> {
public:
    std::function<void()> onEnd;

    std::optional<Color32> debugColor() const override { return Color32{255, 235, 4, 255}; }
    // Shows the selected (or deselected) state, animated unless skipped; `onEnd` follows, also at once.
    virtual void PlaySelectMotion(bool selected, bool skipTransition) = 0;

protected:
    void End() {
        if (onEnd) onEnd();
    }
};

// Driven by the animator on the same object: the scene's controller has the booleans
// "SkipTransition" and "Selected" and raises OnAnimationEvent_EndSelect at the end
// of every select and deselect clip.
template <typename Base>
class AnimatorSelectMotion : public Base {
public:
    static void DeclareMessages(Platform::Engine::MessageTable& t) {
        Base::DeclareMessages(t);
        t.Add("OnAnimationEvent_EndSelect", &AnimatorSelectMotion::OnAnimationEvent_EndSelect);
    }

    void PlaySelectMotion(bool selected, bool skipTransition) override {
        this->StartDebug();
        if (!_animator) {
            Platform::Engine::Debug::LogError(this->typeName() + ": no animator on " + this->gameObject()->path());
            return;
        }
        _animator->SetBool("SkipTransition", skipTransition);
        _animator->SetBool("Selected", selected);
    }

    void OnAnimationEvent_EndSelect() {
        this->EndDebug();
        this->End();
    }

protected:
    void Awake() override { _animator = this->template GetComponent<Platform::Animation::Animator>(); }

private:
    Platform::Animation::Animator* _animator = nullptr;
};

}  // namespace Palquin::Core::Views
