#include "Core/Views/PageNavigations/PageNavigationMotion.h"

#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/CanvasGroup.h"

namespace Palquin::Core::Views::PageNavigations {

namespace Anim = Platform::Animation;
using Platform::Engine::Weak;
using Platform::UI::CanvasGroup;

void AnimatePageNavigationMotion::DeclareMessages(Platform::Engine::MessageTable& t) {
    PageNavigationMotion::DeclareMessages(t);
    t.Add("OnAnimationEvent_EndNavigation", &AnimatePageNavigationMotion::OnAnimationEvent_EndNavigation);
}

void AnimatePageNavigationMotion::Awake() { _animator = GetComponent<Anim::Animator>(); }

void AnimatePageNavigationMotion::PlayNavigateMotion() {
    StartDebug();
    if (!_animator) {
        Platform::Engine::Debug::LogError("AnimatePageNavigationMotion: no animator on " + gameObject()->path());
        return;
    }
    _animator->SetTrigger("Navigate");
}

void AnimatePageNavigationMotion::OnAnimationEvent_EndNavigation() {
    EndDebug();
    End();
}

CanvasGroup* TweenPageNavigationMotion::newPageFadeGroup() {
    PageNavigation* nav = target();
    auto* page = nav ? nav->activePage() : nullptr;
    return page ? page->GetComponent<CanvasGroup>() : nullptr;
}

CanvasGroup* TweenPageNavigationMotion::oldPageFadeGroup() {
    PageNavigation* nav = target();
    auto* page = nav ? nav->previousPage() : nullptr;
    return page ? page->GetComponent<CanvasGroup>() : nullptr;
}

void TweenPageNavigationMotion::PlayNavigateMotion() {
    StartDebug();
    CanvasGroup* incoming = newPageFadeGroup();
    CanvasGroup* outgoing = oldPageFadeGroup();
    if (!incoming || !outgoing) {
        // Without both groups there is nothing to fade; ending keeps the navigation usable.
        Platform::Engine::Debug::LogError("TweenPageNavigationMotion: both pages need a CanvasGroup");
        End();
        EndDebug();
        return;
    }
    incoming->alpha = 0;
    incoming->blocksRaycasts = false;
    outgoing->alpha = 1;
    outgoing->blocksRaycasts = false;

    const float d = duration;
    Weak<TweenPageNavigationMotion> self(this);
    Weak<CanvasGroup> in(incoming);
    Platform::UI::FadeTo(*outgoing, 0.0f, d / 10).OnComplete([self, in, d] {
        CanvasGroup* group = in.Get();
        if (!group) return;
        auto& rt = group->rectTransform();
        rt.localScale = {0.8f, 0.8f, 0.8f};
        Anim::ScaleTo(rt, 1.0f, d);
        Platform::UI::FadeTo(*group, 1.0f, d).OnComplete([self, in] {
            if (CanvasGroup* g = in.Get()) g->blocksRaycasts = true;
            if (auto* m = self.Get()) {
                m->End();
                m->EndDebug();
            }
        });
    });
}

}  // namespace Palquin::Core::Views::PageNavigations
