#pragma once

// The search panel's filters: member count and group score ranges, a province
// and "only groups I can join". A filter left at its default is not sent; the
// two ends of a range never cross (moving one past the other drags it along).
//
//   filters->Open();                       // shown over the result list
//   input.minScore = filters->scoreStart(); // absent while the stepper stands at its default
//
// Main thread only.

#include <optional>
#include <vector>

#include "Domain/Enums/Province.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Views {
class Stepper;
}
namespace Palquin::Platform::UI {
class Button;
class Dropdown;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::HomePage::Settings {
class SliderButton;
}

namespace Palquin::Presentation::HomePage::Groups::Browse::Search {

class AdvancedGroupSearchUI : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Core::Views::Stepper> memberCountStartStepper, memberCountEndStepper, scoreStartStepper,
        scoreEndStepper;
    // Option 0: any province; option i (1 to 31): the province whose value is i.
    Platform::Engine::Weak<Platform::UI::Dropdown> provinceDropdown;
    Platform::Engine::Weak<Settings::SliderButton> availableGroupsOnlyToggle;
    Platform::Engine::Weak<Platform::UI::Button> closeButton, defaultValuesButton;

    std::optional<int> memberCountStart() const;
    std::optional<int> memberCountEnd() const;
    std::optional<int> scoreStart() const;
    std::optional<int> scoreEnd() const;
    std::optional<Domain::Enums::Province> province() const;
    bool availableGroupsOnly() const;
    // Any filter away from its default.
    bool isChanged() const;

    void Open();
    void Close();
    // Every filter back to its default, without change notices.
    void SetDefaultValues();

    // The panel, hidden, over `parent`.
    static AdvancedGroupSearchUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
