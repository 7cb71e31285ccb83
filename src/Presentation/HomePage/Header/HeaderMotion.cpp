#include "Presentation/HomePage/Header/HeaderMotion.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/WidgetTweens.h"
#include "Presentation/HomePage/Header/Header.h"

namespace Palquin::Presentation::HomePage::Header {

namespace Anim = Platform::Animation;
using Platform::Engine::Weak;

void TweenHeaderMotion::PlayVisibilityMotion() {
    Header* header = target();
    if (!header) return;
    if (running_) running_.Kill();  // the new direction replaces the one still running
    running_ = {};
    StartDebug();
    const bool show = header->isVisible();
    auto& rt = header->rectTransform();
    rt.sizeDelta = show ? hiddenSize : shownSize;
    Anim::Sequence s = Anim::Tweens().NewSequence();
    s.Append(Anim::SizeDeltaTo(rt, show ? shownSize : hiddenSize, duration).SetEase(ease));
    if (auto* group = header->canvasGroup) {
        group->alpha = show ? 0.0f : 1.0f;
        s.Insert(0, Platform::UI::FadeTo(*group, show ? 1.0f : 0.0f, duration)
                        .SetEase(show ? Anim::Ease::InQuad : Anim::Ease::OutQuad));
    }
    Weak<TweenHeaderMotion> self(this);
    s.OnComplete([self] {
        if (auto* m = self.Get()) {
            m->running_ = {};
            m->EndDebug();
            m->End();
        }
    });
    running_ = s;
}

void AnimateHeaderMotion::DeclareMessages(Platform::Engine::MessageTable& t) {
    HeaderMotion::DeclareMessages(t);
    t.Add("OnAnimatorEvent_TransitionComplete", &AnimateHeaderMotion::OnAnimatorEvent_TransitionComplete);
}

void AnimateHeaderMotion::Awake() { _animator = GetComponent<Anim::Animator>(); }

void AnimateHeaderMotion::PlayVisibilityMotion() {
    Header* header = target();
    if (!_animator || !header) {
        Platform::Engine::Debug::LogError("AnimateHeaderMotion: no animator or header on " + gameObject()->path());
        return;
    }
    StartDebug();
    _animator->SetTrigger(header->isVisible() ? "Show" : "Hide");
}

void AnimateHeaderMotion::OnAnimatorEvent_TransitionComplete() {
    EndDebug();
    End();
}

}  // namespace Palquin::Presentation::HomePage::Header
