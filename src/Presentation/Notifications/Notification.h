#pragma once

// One in-app banner, made from a template: shown, kept up for `duration`
// seconds, then hidden. The animator's "Show" and "Hide" clips end with the
// events OnAnimationEvent_Show and OnAnimationEvent_Hide; a banner without an
// animator completes each phase at once. With a canvas group on its object the
// banner also fades in and out over those clips.
//
//   banner->Set("درخواست عضویتت در گروه پذیرفته شد")->Show();   // onHide(banner) once it has gone
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::UI {
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Notifications {

enum class NotificationState : std::int32_t { Showing = 0, Show = 1, Hiding = 2, Hide = 3 };

class Notification : public Platform::Engine::Component {
public:
    Platform::Animation::Animator* animator = nullptr;
    Platform::UI::Image* backgroundImage = nullptr;
    float duration = 3.0f;
    Platform::UI::Text* messageText = nullptr;
    NotificationState notificationState = NotificationState::Hide;
    Platform::Engine::Event<Notification*> onHide;
    Platform::Engine::Event<Notification*> onShowing;

    static void DeclareMessages(Platform::Engine::MessageTable& t);

    Notification* Set(const std::string& text);
    Notification* Show();
    Notification* Hide();
    void OnAnimationEvent_Show();
    void OnAnimationEvent_Hide();
    // Keeps a subscription as long as the banner lives.
    void Keep(Platform::Engine::Subscription subscription) { kept_.push_back(std::move(subscription)); }

private:
    std::vector<Platform::Engine::Subscription> kept_;
    void Fade(float alpha, const char* clip);
};

}  // namespace Palquin::Presentation::Notifications
