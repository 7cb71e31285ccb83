#include "Presentation/HomePage/Home/Cloud/CloudUI.h"

#include <memory>
#include <utility>

#include "Platform/Animation/Animator.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Cloud {

void CloudUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Component::DeclareMessages(t);
    t.Add("DoOpenAction", &CloudUI::DoOpenAction);
    t.Add("DoCloseAction", &CloudUI::DoCloseAction);
    t.Add("Deactive", &CloudUI::Deactive);
}

void CloudUI::PlayOpenAnimation(std::function<void()> onOpened) {
    openAction_ = std::move(onOpened);
    if (animator) animator->Play("OpenCloud");
}

void CloudUI::PlayCloseAnimation(std::function<void()> onClosed) {
    closeAction_ = std::move(onClosed);
    Active();
    if (animator) animator->Play("CloseCloud");
}

void CloudUI::Active() { gameObject()->SetActive(true); }
void CloudUI::Deactive() { gameObject()->SetActive(false); }

void CloudUI::DoOpenAction() {
    if (openAction_) openAction_();
}

void CloudUI::DoCloseAction() {
    if (closeAction_) closeAction_();
}

CloudUI* CloudUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("CloudUI", parent, Palette::surface);
    auto* left = MakePanel("LeftCloud", root, Palette::secondary, Radius::large);
    PlaceAt(*left, {-270, 0}, {560, Size::designHeight});
    auto* right = MakePanel("RightCloud", root, Palette::secondary, Radius::large);
    PlaceAt(*right, {270, 0}, {560, Size::designHeight});
    auto controller = std::make_shared<Platform::Animation::AnimatorController>();
    controller->AddState("Idle");
    controller->AddClip({"CloseCloud", clipLength, false, {{clipLength, "DoCloseAction"}}});
    controller->AddClip({"OpenCloud", clipLength, false, {{clipLength, "DoOpenAction"}, {clipLength, "Deactive"}}});
    controller->AddState("CloseCloud", "CloseCloud").AddState("OpenCloud", "OpenCloud");
    controller->AddTransition("CloseCloud", "Idle").ExitTime(1.0f);
    auto* animator = root->AddComponent<Platform::Animation::Animator>();
    animator->SetController(controller);
    auto* cloud = root->AddComponent<CloudUI>();
    cloud->animator = animator;
    root->SetActive(false);
    return cloud;
}

}  // namespace Palquin::Presentation::HomePage::Home::Cloud
