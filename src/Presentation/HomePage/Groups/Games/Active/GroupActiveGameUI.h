#pragma once

// The panel of a group match page while the group plays a match: both groups
// with the countdown to the match's end, one row per pair of opposing members
// (users[i] against opponents[i]) with the turns each has finished, and the
// button that opens the round board through the page. When the match's time
// runs out while the panel is shown, `onTimeIsUp` is called once.
//
//   panel->Initialize(state, [this] { StartGame(); }, [this] { GetGroupGameState(); });
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Utils/DateTime.h"
#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Template.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Services {
class IAccountService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}
namespace Palquin::Presentation::HomePage::Groups::Games {
class GroupGameTotalStatus;
}

namespace Palquin::Presentation::HomePage::Groups::Games::Active {

using Services::Models::GroupGames::GroupStateServiceOutput;
using Services::Models::GroupGames::Users::ActiveGameUserModel;

struct ActiveGameUsers {
    ActiveGameUserModel teammate;
    ActiveGameUserModel opponent;
    bool operator==(const ActiveGameUsers&) const = default;
};

// users[i] with opponents[i]; a member without an opponent at his place gets an empty one
// (id 0, no name, no turns), so a short opponents list never reads past its end.
std::vector<ActiveGameUsers> PairMembers(const std::vector<ActiveGameUserModel>& users,
                                         const std::vector<ActiveGameUserModel>& opponents);

class GroupActiveGameMemberItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Avatars::UserInfoView> teammateUserInfoView;
    Platform::Engine::Weak<Avatars::UserInfoView> opponentUserInfoView;
    Platform::Engine::Weak<Platform::Engine::GameObject> teammateFirstGameDoneMark;
    Platform::Engine::Weak<Platform::Engine::GameObject> teammateSecondGameDoneMark;
    Platform::Engine::Weak<Platform::Engine::GameObject> opponentFirstGameDoneMark;
    Platform::Engine::Weak<Platform::Engine::GameObject> opponentSecondGameDoneMark;

    void Set(std::int64_t teammateUserId, const std::optional<std::string>& teammateDisplayName,
             const std::optional<std::string>& teammateAvatarPartIds, std::int32_t teammateLevel,
             std::int32_t teammateFinishedGameCount, std::int64_t opponentUserId,
             const std::optional<std::string>& opponentDisplayName,
             const std::optional<std::string>& opponentAvatarPartIds, std::int32_t opponentLevel,
             std::int32_t opponentFinishedGameCount);
    void RegisterOnClick(std::function<void()>) override {}

    static GroupActiveGameMemberItemView* Build(Platform::Engine::GameObject* content);
};

class GroupActiveGameUI : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Button> startButton;
    Platform::Engine::Weak<GroupGameTotalStatus> totalStatus;
    Platform::UI::Template rowTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> rowsContainer;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Platform::DI::DiContainer& container);
    void Initialize(const GroupStateServiceOutput& groupState, std::function<void()> onStart,
                    std::function<void()> onTimeIsUp);

    const std::optional<Core::Utils::DateTime>& startDate() const { return startDate_; }
    std::vector<GroupActiveGameMemberItemView*> rows() const;

    static GroupActiveGameUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::DI::PartInjector<Avatars::UserInfoView> parts_;  // the rows' avatars
    std::function<void()> onStart_;
    std::function<void()> onTimeIsUp_;
    std::int32_t gameDurationHours_ = 0;
    std::optional<Core::Utils::DateTime> startDate_;
    std::unique_ptr<Core::Views::ListViews::ListView<ActiveGameUsers, GroupActiveGameMemberItemView>> list_;
    Platform::Engine::Subscription start_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Active
