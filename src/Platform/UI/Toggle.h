#pragma once

// An on/off switch; toggles in a group behave as radio buttons.
//
//   toggle->SetGroup(tabs);
//   switched_ = toggle->onValueChanged.AddListener([](bool on) { ... });
//   toggle->SetIsOn(true);                 // raises onValueChanged(true) when it changed
//
// `graphic` (the check mark) is shown exactly while the toggle is on.
// Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Selectable.h"

namespace Palquin::Platform::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Engine::Event<bool> onValueChanged;
    Engine::Weak<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changed. In a group that forbids
    // switching all off, turning the only active toggle off is refused.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    // Flips the toggle as a tap would; false when it does not accept input.
    bool Press();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Engine::Weak<ToggleGroup> group_;
};

class ToggleGroup : public Engine::Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the other toggles of the group off (with their callbacks).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // With switching off forbidden and none on, turns the first on.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Engine::Weak<Toggle>> toggles_;
};

}  // namespace Palquin::Platform::UI
