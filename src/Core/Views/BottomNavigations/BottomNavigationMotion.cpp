#include "Core/Views/BottomNavigations/BottomNavigationMotion.h"

#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/CanvasGroup.h"

namespace Palquin::Core::Views::BottomNavigations {

namespace Anim = Platform::Animation;
using Platform::Engine::Weak;

void AnimateBottomNavigationMotion::DeclareMessages(Platform::Engine::MessageTable& t) {
    BottomNavigationMotion::DeclareMessages(t);
    t.Add("OnAnimatorEvent_TransitionComplete", &AnimateBottomNavigationMotion::OnAnimatorEvent_TransitionComplete);
}

void AnimateBottomNavigationMotion::Awake() { _animator = GetComponent<Anim::Animator>(); }

void AnimateBottomNavigationMotion::PlayVisibilityMotion() {
    StartDebug();
    BottomNavigation* bar = target();
    if (!_animator || !bar) {
        Platform::Engine::Debug::LogError("AnimateBottomNavigationMotion: no animator or bar on " +
                                          gameObject()->path());
        return;
    }
    _animator->SetTrigger(bar->isVisible() ? "Show" : "Hide");
}

void AnimateBottomNavigationMotion::OnAnimatorEvent_TransitionComplete() {
    EndDebug();
    End();
}

void TweenBottomNavigationMotion::PlayVisibilityMotion() {
    BottomNavigation* bar = target();
    if (!bar) return;
    if (!_layoutRect) _layoutRect = &bar->rectTransform();
    if (running_) running_.Kill();  // a new direction replaces the one still running
    StartDebug();
    const bool show = bar->isVisible();
    const float d = duration;
    _layoutRect->sizeDelta = {0, show ? -80.0f : 136.0f};
    Anim::Sequence s = Anim::Tweens().NewSequence();
    s.Append(Anim::SizeDeltaTo(*_layoutRect, {0, show ? 146.0f : -80.0f}, d).SetEase(ease));
    if (auto* group = bar->fadeGroup) {
        group->alpha = show ? 0.0f : 1.0f;
        s.Insert(0, Platform::UI::FadeTo(*group, show ? 1.0f : 0.0f, d).SetEase(show ? Anim::Ease::InQuad : Anim::Ease::OutQuad));
    }
    Weak<TweenBottomNavigationMotion> self(this);
    s.OnComplete([self] {
        if (auto* m = self.Get()) {
            m->running_ = {};
            m->EndDebug();
            m->End();
        }
    });
    running_ = s;
}

}  // namespace Palquin::Core::Views::BottomNavigations
