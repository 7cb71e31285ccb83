#include "Core/Tutorials/SimpleTutorial.h"

#include <algorithm>

namespace Palquin::Core::Tutorials {

using Platform::UI::Button;

void SimpleTutorial::OnRun() {
    StandardTutorial::OnRun();
    // They appear once the dim has opened. A dim without fade time has opened (and
    // shown them) inside the standard step already: they stay.
    if (dim.enabled && dim.status() != DimStatus::Dimmed) {
        HidePoitner();
        HideTextbox();
    }
}

void SimpleTutorial::OnDimOpen() {
    for (const auto& b : targetButtons) Listen(b.Get());
    ShowPoitner();
    ShowTextbox();
}

void SimpleTutorial::OnComplete() {
    HidePoitner();
    HideTextbox();
    StandardTutorial::OnComplete();
}

void SimpleTutorial::OnDisable() { StopListening(); }

void SimpleTutorial::Listen(Button* button) {
    if (!button) return;
    // At most once per button.
    std::erase_if(listening_, [button](const Listening& l) { return l.button.Get() == button; });
    listening_.push_back({button, button->onClick.AddListener([this] { Complete(); })});
}

void SimpleTutorial::StopListening() {
    listening_.clear();
}

void SimpleTutorial::ShowPoitner() {
    auto* p = pointer.Get();
    if (!p) return;
    if (auto* target = pointerTarget.Get()) TransformToLocalSpace(*target, *p, pointerPivot);
    p->SetActive(true);
}

void SimpleTutorial::ShowTextbox() {
    auto* box = textbox.Get();
    if (!box) return;
    if (auto* target = textboxTarget.Get()) TransformToLocalSpace(*target, *box->gameObject(), textboxPivot);
    box->gameObject()->SetActive(true);
}

void SimpleTutorial::HidePoitner() {
    if (auto* p = pointer.Get()) p->SetActive(false);
}

void SimpleTutorial::HideTextbox() {
    if (auto* box = textbox.Get()) box->gameObject()->SetActive(false);
}

void SimpleTutorial::ChangeTargetButtons(const std::vector<Button*>& buttons) {
    targetButtons.assign(buttons.begin(), buttons.end());
    for (Button* b : buttons) Listen(b);
}

void SimpleTutorial::ChangePointerTarget(Platform::Engine::GameObject* target) {
    pointerTarget = target;
    if (dim.enabled && dim.status() != DimStatus::None && target && pointer)
        TransformToLocalSpace(*target, *pointer.Get(), pointerPivot);
}

void SimpleTutorial::ChangeTextboxTarget(Platform::Engine::GameObject* target) {
    textboxTarget = target;
    if (dim.enabled && dim.status() != DimStatus::None && target && textbox)
        TransformToLocalSpace(*target, *textbox->gameObject(), textboxPivot);
}

}  // namespace Palquin::Core::Tutorials
