#include "Platform/UI/Toggle.h"

#include "Platform/Engine/GameObject.h"

#include <algorithm>

namespace Palquin::Platform::UI {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && !value && !g->allowSwitchOff) {
        // The last toggle on stays on: a radio group always has one choice.
        bool othersOn = false;
        for (auto* t : g->ActiveToggles()) othersOn |= (t != this);
        if (!othersOn) return;
    }
    isOn_ = value;
    if (value && g && g->isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group) {
        group->RegisterToggle(*this);
        if (isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDisable() { Selectable::OnDisable(); }

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->UnregisterToggle(*this);
    onValueChanged.RemoveAllListeners();
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& w : toggles_) {
        if (auto* t = w.Get(); t && t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (const auto& w : std::vector<Engine::Weak<Toggle>>(toggles_)) {
        if (auto* t = w.Get()) t->Set(false, sendCallback);
    }
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;  // turning the others off must not be refused
    for (const auto& w : std::vector<Engine::Weak<Toggle>>(toggles_)) {
        if (auto* t = w.Get(); t && t != &toggle && t->isOn()) t->Set(false, sendCallback);
    }
    allowSwitchOff = old;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const auto& w : toggles_) {
        if (w.Get() == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Engine::Weak<Toggle>& w) { return !w.Get() || w.Get() == &toggle; }),
                   toggles_.end());
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& w : toggles_) {
        if (auto* t = w.Get(); t && t->isActiveAndEnabled()) {
            t->SetIsOn(true);
            return;
        }
    }
}

}  // namespace Palquin::Platform::UI
