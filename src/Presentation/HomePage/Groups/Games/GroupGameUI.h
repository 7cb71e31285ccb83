#pragma once

// The group match page of the groups tab: it asks for the group's match state
// and shows one panel for it (choosing the participants, waiting for an
// opponent, or the running match), with the player's ready switch, the list of
// finished matches and the rules in the header's help balloon. From the running
// match's panel it opens the round board; the group hub's match events reload
// the state through GetGroupGameState.
//
//   page->Open(groupPage);
//   page->UpdateUI(*StatusOf(state.state), state);   // the group page, right after opening it
//
// The participants the player chose survive every rebuild of the selection panel.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Template.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/Models/GroupGames/GroupGameModels.h"

namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Core::Views {
class SwitchButton;
}
namespace Palquin::Services {
class IGroupGameService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Groups::Games {

namespace Status {
class GroupGameStatusUI;
}
namespace History {
class GroupGameHistoryUI;
}
namespace SelectUsers {
class GroupGameSelectUsersUI;
}
namespace Search {
class GroupGameSearchUI;
}
namespace Active {
class GroupActiveGameUI;
}

using Services::Models::GroupGames::GroupGameServiceOutput;
using Services::Models::GroupGames::GroupStateServiceOutput;

enum class GroupGameStatus : std::int32_t { SelectUsers = 0, Search = 1, ActiveGame = 2 };

// The panel a state asks for; none for a state the app does not know.
std::optional<GroupGameStatus> StatusOf(Domain::Enums::GroupGameState state);

class GroupGameUI : public Core::Page::Page, public WebSocket::IGroupGameUI {
public:
    PALQUIN_PAGE_NAME(GroupGameUI)
    GroupGameUI();
    ~GroupGameUI() override;

    static GroupGameUI* instance() { return instance_.Get(); }

    GroupGameStatus groupGameStatus = GroupGameStatus::SelectUsers;
    std::int32_t gameDurationHours = 0;
    std::int32_t gameEntryCoins = 0;
    std::int32_t coinRewardForWinning = 0;
    std::int32_t coinRewardForTying = 0;
    std::int32_t coinRewardForLosing = 0;
    std::vector<std::int32_t> participantNumbers;

    // Set in the scene.
    Platform::Engine::Weak<Platform::Engine::GameObject> topBar;
    Platform::Engine::Weak<Platform::Engine::GameObject> content;
    Platform::Engine::Weak<Core::Views::SwitchButton> readySwitch;
    Platform::Engine::Weak<Platform::UI::Button> historyButton;
    Status::GroupGameStatusUI* groupGameStatusUI = nullptr;
    History::GroupGameHistoryUI* groupGameHistoryUI = nullptr;
    Platform::UI::Template selectUsersTemplate;
    Platform::UI::Template searchTemplate;
    Platform::UI::Template activeGameTemplate;

    // Also injects the board and the history page.
    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupGameService& groupGameService,
                        Platform::DI::DiContainer& container, Applications::IApplicationService& applicationService);

    void GetGroupGameState() override;
    void UpdateUI(GroupGameStatus status, const GroupStateServiceOutput& state);
    void Open(Core::Page::IPage* parent, GroupGameStatus status, const GroupStateServiceOutput& state);
    using Page::Open;
    void Show();
    void Hide();

    // The panel shown; null for the other two.
    SelectUsers::GroupGameSelectUsersUI* selectUsersPanel() const { return selectUsers_.Get(); }
    Search::GroupGameSearchUI* searchPanel() const { return search_.Get(); }
    Active::GroupActiveGameUI* activeGamePanel() const { return active_.Get(); }
    const std::optional<std::vector<std::int64_t>>& currentSelectedUsers() const { return _currentSelectedUsers; }

    void OnOpen(bool initial) override;
    static GroupGameUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnClose() override;

private:
    void DestroyPanels();
    void StartSearch();
    void StartGame();
    void SetVolunteerState(bool active);
    void HistoryButton_OnClick();
    void ViewGameHistory(const GroupGameServiceOutput& data);
    void OnSearchDone(bool successful);
    void CloseBoardAndReload();
    void OnHelpButtonClick();

    static Platform::Engine::Weak<GroupGameUI> instance_;

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    // The panel a state asks for, made when the state arrives.
    Platform::DI::PartInjector<Active::GroupActiveGameUI, Search::GroupGameSearchUI, SelectUsers::GroupGameSelectUsersUI>
        parts_;
    std::optional<std::vector<std::int64_t>> _currentSelectedUsers;
    Platform::Engine::Weak<SelectUsers::GroupGameSelectUsersUI> selectUsers_;
    Platform::Engine::Weak<Search::GroupGameSearchUI> search_;
    Platform::Engine::Weak<Active::GroupActiveGameUI> active_;
    Platform::Engine::Subscription ready_, history_, boardError_, boardTimeUp_, help_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Games
