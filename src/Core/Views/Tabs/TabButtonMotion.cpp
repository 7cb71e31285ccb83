#include "Core/Views/Tabs/TabButtonMotion.h"

#include "Core/Views/Tabs/TabButton.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/Image.h"

namespace Palquin::Core::Views::Tabs {

namespace Anim = Platform::Animation;
using Platform::UI::Image;

namespace {
void Show(Image* image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}
void SetAlpha(Image* image, float alpha) {
    if (image) image->color.a = alpha;
}
void SetScale(Image* image, float scale) {
    if (image) image->rectTransform().localScale = {scale, scale, scale};
}
}  // namespace

void TweenTabButtonMotion::PlaySelectMotion(bool selected, bool skipTransition) {
    StopRunning();
    if (!target()) return;
    if (selected) skipTransition ? SelectImmediately() : Select();
    else skipTransition ? DeselectImmediately() : Deselect();
}

void TweenTabButtonMotion::StopRunning() {
    if (running_) running_.Kill();
    running_ = {};
}

void TweenTabButtonMotion::SelectImmediately() {
    StartDebug();
    TabButton* t = target();
    Show(t->normalImage, false);
    Show(t->pressedImage, true);
    SetScale(t->pressedImage, 1);
    SetAlpha(t->pressedImage, 1);
    EndDebug();
    End();
}

void TweenTabButtonMotion::Select() {
    StartDebug();
    TabButton* t = target();
    Image* pressed = t->pressedImage;
    Show(pressed, true);
    SetScale(pressed, 1);
    const float d = duration;
    Anim::Sequence s = Anim::Tweens().NewSequence();
    if (pressed) {
        s.Append(Anim::ScaleTo(pressed->rectTransform(), 1.05f, d / 15));
        s.Append(Anim::ScaleTo(pressed->rectTransform(), 1.0f, d - d / 15).SetEase(Anim::Ease::OutBack));
        SetAlpha(pressed, 0);
        s.Insert(0, Platform::UI::FadeTo(*pressed, 1.0f, d / 15));
    } else {
        s.AppendInterval(d);
    }
    Platform::Engine::Weak<TabButton> weak(t);
    Platform::Engine::Weak<TweenTabButtonMotion> self(this);
    s.OnComplete([self, weak] {
        if (TabButton* b = weak.Get()) Show(b->normalImage, false);
        if (auto* m = self.Get()) {
            m->EndDebug();
            m->End();
        }
    });
    running_ = s;
}

void TweenTabButtonMotion::DeselectImmediately() {
    StartDebug();
    TabButton* t = target();
    Show(t->normalImage, true);
    Show(t->pressedImage, false);
    End();
    EndDebug();
}

void TweenTabButtonMotion::Deselect() {
    StartDebug();
    TabButton* t = target();
    Show(t->normalImage, true);
    Image* pressed = t->pressedImage;
    if (!pressed) {
        End();
        EndDebug();
        return;
    }
    Platform::Engine::Weak<Image> weak(pressed);
    Platform::Engine::Weak<TweenTabButtonMotion> self(this);
    Anim::Tween fade = Platform::UI::FadeTo(*pressed, 0.0f, duration);
    fade.OnComplete([self, weak] {
        if (Image* p = weak.Get()) Show(p, false);
        if (auto* m = self.Get()) {
            m->EndDebug();
            m->End();
        }
    });
    running_ = fade;
}

}  // namespace Palquin::Core::Views::Tabs
