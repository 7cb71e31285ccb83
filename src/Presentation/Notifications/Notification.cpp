#include "Presentation/Notifications/Notification.h"

#include "Platform/Animation/Animator.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/WidgetTweens.h"

namespace Palquin::Presentation::Notifications {

void Notification::DeclareMessages(Platform::Engine::MessageTable& t) {
    Component::DeclareMessages(t);
    t.Add("OnAnimationEvent_Show", &Notification::OnAnimationEvent_Show);
    t.Add("OnAnimationEvent_Hide", &Notification::OnAnimationEvent_Hide);
}

Notification* Notification::Set(const std::string& text) {
    if (messageText) messageText->SetText(text);
    return this;
}

Notification* Notification::Show() {
    notificationState = NotificationState::Showing;
    onShowing.Raise(this);
    Invoke("Hide", duration, [this] { Hide(); });
    if (animator) {
        Fade(1, "Show");
        animator->SetTrigger("Show");
    } else {
        OnAnimationEvent_Show();
    }
    return this;
}

Notification* Notification::Hide() {
    notificationState = NotificationState::Hiding;
    if (animator) {
        Fade(0, "Hide");
        animator->SetTrigger("Hide");
    } else {
        OnAnimationEvent_Hide();
    }
    return this;
}

void Notification::OnAnimationEvent_Show() { notificationState = NotificationState::Show; }

void Notification::OnAnimationEvent_Hide() {
    notificationState = NotificationState::Hide;
    onHide.Raise(this);
}

void Notification::Fade(float alpha, const char* clip) {
    auto* group = GetComponent<Platform::UI::CanvasGroup>();
    if (!group || !animator) return;
    const float length = animator->GetClipLength(clip);
    if (length <= 0) {
        group->alpha = alpha;
        return;
    }
    group->alpha = 1 - alpha;
    (void)Platform::UI::FadeTo(*group, alpha, length);
}

}  // namespace Palquin::Presentation::Notifications
