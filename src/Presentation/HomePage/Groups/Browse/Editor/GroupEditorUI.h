#pragma once

// One page for both creating a group and editing the player's existing one.
// Fields: badge (chosen through the badge dialog), who may join, and the level
// and score a joiner needs. Creating is paid for; the price comes from the
// server's settings and is shown on the create button.
//
//   editor->Open(profilePage, badge, joiningState, minLevel, minScore);   // editing
//   auto* tab = GroupEditorUI::BuildTab(browsePage);                      // founding, on the browse page
//
// Not enough coins and a member's edit are refused before any request. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/GroupEnums.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Views {
class Stepper;
}
namespace Palquin::Presentation::HomePage::Dialogs {
class GroupBadgeDialogBox;
}
namespace Palquin::Platform::UI {
class Button;
class Dropdown;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IGroupService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::GroupViews {
class GroupBadgeView;
}

namespace Palquin::Presentation::HomePage::Groups::Browse::Editor {

class GroupEditorUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GroupEditorUI)
    Platform::Engine::Weak<GroupViews::GroupBadgeView> groupBadgeView;
    Platform::Engine::Weak<Platform::UI::Button> groupBadgeButton, createButton, editButton;
    Platform::Engine::Weak<Platform::UI::Dropdown> joinStateDropdown;
    Platform::Engine::Weak<Core::Views::Stepper> minLevelStepper, minScoreStepper;
    Platform::Engine::Weak<Platform::UI::Text> priceCreateButton;

    // Marks the chosen option of the joining state (set by the builder).
    std::function<void(int)> showJoinState;

    Platform::Engine::Event<> onCreatedGroup, onEditedGroup, onPermissionNotAllowed, onYouAreInAnotherGroup;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Applications::IApplicationService& applicationService,
                        Services::IGroupService& groupService, Services::IAccountService& accountService,
                        Services::IStartupService& startupService, Platform::DI::DiContainer& container);

    void Open(Core::Page::IPage* parent, std::int32_t badgeId, Domain::Enums::GroupJoiningState joinState,
              std::optional<std::int32_t> minLevel, std::optional<std::int32_t> minScore);
    void SetDefaultValues();
    void CreateGroup();
    void EditGroup();
    void OpenGroupBadgeDialogBox();

    std::int32_t badgeId() const;
    Domain::Enums::GroupJoiningState joinState() const;
    std::int32_t minLevel() const;
    std::int32_t minScore() const;
    bool isEditMode() const;

    void OnOpen(bool initial) override;

    // The page, hidden, opened over another page to edit a group.
    static GroupEditorUI* Build(Platform::Engine::GameObject* parent);
    // The form filling `parent`, shown: a tab of the browse page that founds a group.
    static GroupEditorUI* BuildTab(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    static GroupEditorUI* BuildForm(Platform::Engine::GameObject* root);
    void ShowButtons();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IGroupService* _groupService = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Platform::DI::PartInjector<Dialogs::GroupBadgeDialogBox> parts_;  // the badge picker
    Platform::Engine::Subscription create_, edit_, badge_, level_, score_, state_;
    std::vector<Platform::Engine::Subscription> options_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Editor
