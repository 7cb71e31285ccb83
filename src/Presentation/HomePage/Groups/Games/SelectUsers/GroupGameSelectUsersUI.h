#pragma once

// The panel of a group match page while the group has no match and no search:
// the members with their readiness, ordered ready first, then by score, then by
// id; the player marks who takes part, a counter counts them, and the start
// checks the count against the team sizes the server allows before the page
// starts the search. Above the list, the result of the group's last match,
// which opens that match's board.
//
//   panel->Initialize(state, state.participantNumbers, selected, onStart, onViewHistory, onSelectUser);
//   panel->GetSelectedUsers();   // in list order
//
// A readiness change of the player redraws his mark and keeps the selection the
// rows show (a manual choice is not undone). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
class CanvasGroup;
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
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Groups::Games {
class GroupGameTotalStatus;
}

namespace Palquin::Presentation::HomePage::Groups::Games::SelectUsers {

using Services::Models::GroupGames::GroupGameServiceOutput;
using Services::Models::GroupGames::GroupStateServiceOutput;
using Services::Models::GroupGames::Users::GroupStateUserModel;

// Ready members first, then by score (highest first), then by id (lowest first).
std::vector<GroupStateUserModel> OrderMembers(std::vector<GroupStateUserModel> users);
// Whether a row starts selected: in the page's selection when it has one, else the member's readiness.
bool InitiallySelected(const GroupStateUserModel& user, const std::optional<std::vector<std::int64_t>>& defaultSelection);
// "تعداد افرادی که برای شرکت در رقابت گروهی انتخاب کردی باید {0} باشه" with the numbers joined by " یا ".
std::string InvalidNumberOfParticipantsText(const std::vector<std::int32_t>& participantNumbers);

class GroupGameSelectMemberItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Platform::UI::Image> background;
    Widgets::Look currentUserTagColor;
    Widgets::Look defaultUserTagColor;
    Platform::Engine::Weak<Platform::Engine::GameObject> currentUserTag;  // shown: the row takes no presses
    Platform::Engine::Weak<Platform::UI::Text> groupRoleText;
    Platform::Engine::Weak<Platform::UI::Text> rankText;
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Image> isVolunteerImage;
    Widgets::Look isVolunteerSprite;
    Widgets::Look isNotVolunteerSprite;
    Platform::Engine::Weak<Platform::UI::Image> selectedMarkImage;
    Widgets::Look selectedMarkSprite;
    Widgets::Look deselectedMarkSprite;
    float dimAlpha = 0.5f;

    void Set(std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
             Domain::Enums::GroupRole groupRole, std::int32_t rank, bool isCurrentUser, bool isVolunteer, bool selected);

    bool isCurrentUser() const;
    void isCurrentUser(bool value);
    bool isVolunteer() const { return isVolunteer_; }
    void isVolunteer(bool value);
    bool selected() const { return selected_; }
    void selected(bool value);

    void RegisterOnClick(std::function<void()> onClick) override;

    static GroupGameSelectMemberItemView* Build(Platform::Engine::GameObject* content);

private:
    bool isVolunteer_ = false;
    bool selected_ = true;
    Platform::UI::CanvasGroup* canvasGroup_ = nullptr;
    Platform::Engine::Subscription click_;
};

class GroupGameSelectUsersUI : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<GroupGameTotalStatus> latestGameStatus;
    Platform::Engine::Weak<Platform::UI::Text> selectedUserCounterText;
    Platform::Engine::Weak<Platform::UI::Button> startButton;
    Platform::UI::Template rowTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> rowsContainer;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IGroupGameService& groupGameService, Platform::DI::DiContainer& container);

    void Initialize(const GroupStateServiceOutput& data, std::vector<std::int32_t> participantNumbers,
                    std::optional<std::vector<std::int64_t>> defaultSelection, std::function<void()> onStart,
                    std::function<void(const GroupGameServiceOutput&)> onViewHistory,
                    std::function<void()> onSelectUser);
    std::vector<GroupStateUserModel> GetSelectedUsers() const;
    void SetCurrentUserVolunteerState(bool value);
    void GetGameHistory(std::int64_t gameId);
    void OnStartButtonClick();

    // The rows in list order (what the tests read).
    std::vector<GroupGameSelectMemberItemView*> rows() const;

    static GroupGameSelectUsersUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;

private:
    void UpdateCounter();
    GroupGameSelectMemberItemView* Bind(const GroupStateUserModel& user, GroupGameSelectMemberItemView* view);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    Platform::DI::PartInjector<Avatars::UserInfoView> parts_;  // the rows' avatars
    std::function<void()> onStart_;
    std::function<void(const GroupGameServiceOutput&)> onViewHistory_;
    std::function<void()> onSelectUser_;
    std::vector<std::int32_t> participantNumbers_;
    std::optional<std::vector<std::int64_t>> defaultSelection_;
    std::unique_ptr<Core::Views::ListViews::ListView<GroupStateUserModel, GroupGameSelectMemberItemView>> list_;
    Platform::Engine::Subscription start_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games::SelectUsers
