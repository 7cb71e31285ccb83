#pragma once

// The panel of a group match page while the group waits for an opponent group:
// the members who take part, in the order the page gives them, and a cancel
// button that stops the search. `onSearch(false)` reports a cancelled search;
// the page changes when the hub's search-stopped event reloads the state.
//
//   panel->Initialize(state.users, [this](bool found) { if (found) Reload(); });
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Groups/Games/GroupGameWidgets.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IGroupGameService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Groups::Games::Search {

using Services::Models::GroupGames::Users::GroupStateUserModel;

class GroupGameSearchMemberItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Platform::UI::Image> background;
    Widgets::Look currentUserSprite;
    Platform::Engine::Weak<Platform::Engine::GameObject> currentUserTag;
    Platform::Engine::Weak<Platform::UI::Text> groupRoleText;
    Platform::Engine::Weak<Platform::UI::Text> rankText;
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Image> isVolunteerImage;
    Widgets::Look isVolunteerSprite;
    Widgets::Look isNotVolunteerSprite;

    void Set(std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
             Domain::Enums::GroupRole groupRole, std::int32_t rank, bool isCurrentUser, bool isVolunteer);
    bool isCurrentUser() const;
    // True puts the player's look on the background; false changes nothing.
    void isCurrentUser(bool value);
    bool isVolunteer() const { return isVolunteer_; }
    void isVolunteer(bool value);
    void RegisterOnClick(std::function<void()> onClick) override;

    static GroupGameSearchMemberItemView* Build(Platform::Engine::GameObject* content);

private:
    bool isVolunteer_ = false;
    Platform::Engine::Subscription click_;
};

class GroupGameSearchUI : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Button> cancelButton;
    Platform::UI::Template rowTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> rowsContainer;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IGroupGameService& groupGameService,
                        Applications::IApplicationService& applicationService, Platform::DI::DiContainer& container);

    void Initialize(std::vector<GroupStateUserModel> users, std::function<void(bool)> onSearch);
    void SetCurrentUserVolunteerState(bool value);
    void CancelSearch();

    std::vector<GroupGameSearchMemberItemView*> rows() const;

    static GroupGameSearchUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;

private:
    GroupGameSearchMemberItemView* Bind(const GroupStateUserModel& user, GroupGameSearchMemberItemView* view);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::DI::PartInjector<Avatars::UserInfoView> parts_;  // the rows' avatars
    std::function<void(bool)> onSearch_;
    std::unique_ptr<Core::Views::ListViews::ListView<GroupStateUserModel, GroupGameSearchMemberItemView>> list_;
    Platform::Engine::Subscription cancel_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Search
