#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButtonMotion.h"

#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Views::BottomNavigations::Buttons {

namespace Anim = Platform::Animation;
using Platform::Engine::Vector2;
using Platform::Engine::Weak;
using Platform::UI::Graphic;

namespace {
void SetAlpha(Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}
void Fade(Anim::Sequence& s, Graphic* g, float alpha, float d) {
    if (g) s.Insert(0, Platform::UI::FadeTo(*g, alpha, d));
}
}  // namespace

Platform::Engine::RectTransform* TweenBottomPageNavigationButtonMotion::IconRect() {
    if (!_targetIconLayoutRect) {
        BottomNavigationButton* b = target();
        if (b && b->icon) _targetIconLayoutRect = &b->icon->rectTransform();
    }
    return _targetIconLayoutRect;
}

void TweenBottomPageNavigationButtonMotion::PlaySelectMotion(bool selected, bool skipTransition) {
    if (running_) running_.Kill();  // the new state replaces a transition still running
    running_ = {};
    if (!target()) return;
    if (selected) skipTransition ? SelectImmediately() : Select();
    else skipTransition ? DeselectImmediately() : Deselect();
}

void TweenBottomPageNavigationButtonMotion::SelectImmediately() {
    StartDebug();
    BottomNavigationButton* b = target();
    if (auto* rt = IconRect()) rt->anchoredPosition = {0, 0};
    SetAlpha(b->icon, 0);
    SetAlpha(b->activeIcon, 1);
    SetAlpha(b->title, 1);
    EndDebug();
    End();
}

void TweenBottomPageNavigationButtonMotion::Select() {
    StartDebug();
    BottomNavigationButton* b = target();
    const float d = duration;
    Anim::Sequence s = Anim::Tweens().NewSequence();
    if (auto* rt = IconRect()) s.Append(Anim::AnchorPosTo(*rt, Vector2{0, 0}, d).SetEase(Anim::Easing(iconAnchorCurve)));
    else s.AppendInterval(d);
    Fade(s, b->icon, 0, d);
    Fade(s, b->background, 1, d);
    Fade(s, b->activeIcon, 1, d);
    Fade(s, b->title, 1, d);
    Weak<TweenBottomPageNavigationButtonMotion> self(this);
    Weak<BottomNavigationButton> button(b);
    s.OnComplete([self, button] {
        if (auto* t = button.Get(); t && t->title) t->title->gameObject()->SetActive(true);
        if (auto* m = self.Get()) {
            m->running_ = {};
            m->EndDebug();
            m->End();
        }
    });
    running_ = s;
}

void TweenBottomPageNavigationButtonMotion::DeselectImmediately() {
    StartDebug();
    BottomNavigationButton* b = target();
    if (auto* rt = IconRect()) rt->anchoredPosition = {0, -10};
    SetAlpha(b->icon, 1);
    SetAlpha(b->activeIcon, 0);
    SetAlpha(b->title, 0);
    End();
    EndDebug();
}

void TweenBottomPageNavigationButtonMotion::Deselect() {
    StartDebug();
    BottomNavigationButton* b = target();
    const float d = duration;
    Anim::Sequence s = Anim::Tweens().NewSequence();
    if (auto* rt = IconRect()) s.Append(Anim::AnchorPosTo(*rt, Vector2{0, -10}, d));
    else s.AppendInterval(d);
    Fade(s, b->background, 0, d);
    Fade(s, b->icon, 1, d);
    Fade(s, b->activeIcon, 0, d);
    Fade(s, b->title, 0, d);
    Weak<TweenBottomPageNavigationButtonMotion> self(this);
    s.OnComplete([self] {
        if (auto* m = self.Get()) {
            m->running_ = {};
            m->EndDebug();
            m->End();
        }
    });
    running_ = s;
}

}  // namespace Palquin::Core::Views::BottomNavigations::Buttons
