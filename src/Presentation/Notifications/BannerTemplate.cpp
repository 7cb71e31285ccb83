#include "Presentation/Notifications/BannerTemplate.h"

#include <memory>

#include "Platform/Animation/Animator.h"
#include "Platform/Animation/AnimatorController.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/Notifications/Notification.h"
#include "Presentation/Notifications/NotificationManager.h"

namespace Palquin::Presentation::Notifications {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::UI::CanvasGroup;

namespace {

// The banners' clips: slide in, stay, slide out; the clips' ends tell the banner.
std::shared_ptr<const Platform::Animation::AnimatorController> BannerController() {
    static const auto controller = [] {
        auto c = std::make_shared<Platform::Animation::AnimatorController>();
        c->AddClip({"Show", 0.3f, false, {{0.3f, "OnAnimationEvent_Show"}}});
        c->AddClip({"Hide", 0.3f, false, {{0.3f, "OnAnimationEvent_Hide"}}});
        c->AddState("Hidden").AddState("Show", "Show").AddState("Shown").AddState("Hide", "Hide").AddState("Gone");
        c->AddTrigger("Show").AddTrigger("Hide");
        c->AddTransition("Hidden", "Show").If("Show");
        c->AddTransition("Show", "Shown").ExitTime(1.0f);
        c->AddTransition("", "Hide").If("Hide");
        c->AddTransition("Hide", "Gone").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

}  // namespace

// A banner across the top of the screen, below the header: a coloured strip with one line of text.
Platform::UI::Template BannerTemplate(const char* name, Color color) {
    return Platform::UI::Template(name, [name, color](GameObject* parent) {
        auto* banner = MakePanel(name, parent, color, Radius::medium);
        PlaceTop(*banner, Size::bannerHeight, Styles::header.height + Spacing::small);
        auto& rt = banner->rectTransform();
        rt.sizeDelta.x = -2 * Spacing::page;
        banner->AddComponent<CanvasGroup>()->alpha = 0;
        auto* notification = banner->AddComponent<Notification>();
        notification->backgroundImage = banner->GetComponent<Platform::UI::Image>();
        notification->messageText = MakeLabel("Message", banner, "", FontSize::body, Palette::onBanner,
                                              Platform::UI::TextAlignment::Center);
        auto* animator = banner->AddComponent<Platform::Animation::Animator>();
        animator->SetController(BannerController());
        notification->animator = animator;
        return banner;
    });
}

NotificationManager* BuildBanners(GameObject* canvas) {
    auto* banners = canvas->AddComponent<NotificationManager>();
    banners->canvas = canvas;
    banners->greenNotification = BannerTemplate("GreenNotification", Palette::successText);
    banners->redNotification = BannerTemplate("RedNotification", Palette::danger);
    return banners;
}

}  // namespace Palquin::Presentation::Notifications
