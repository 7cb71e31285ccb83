#pragma once

// The friends page's first tab: the player's friends as the server lists them,
// each with an online mark, a press that opens the friend's user card and a
// remove button (asked for confirmation; the list is reloaded from the server
// after a removal), and the drop-down of who may ask the player for a friendly
// match.
//
//   myFriends->GetFriends();                 // each time the tab is shown
//
// The drop-down starts at the account's stored value without sending it; a
// change is sent at once and stored once the server took it. Server
// failures offer retry or quit; the list changes only after a successful load.
// Main thread only.

#include <cstdint>

#include "Domain/Enums/MatchEnums.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Services/Models/Startup/UserServiceModel.h"

namespace Palquin::Platform::UI {
class Dropdown;
}
namespace Palquin::Services {
class IAccountService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Dialogs {
class UserDialogBox;
}

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

class MyFriendsScrollController;

class MyFriendsUI : public Platform::Engine::Component {
public:
    MyFriendsScrollController* leagueScrollController = nullptr;
    // Options in the order of the enumeration: open, friends only, closed.
    Platform::UI::Dropdown* friendlyGameStateSliderDropDown = nullptr;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                        Services::IStartupService& startupService);

    void GetFriends();
    void DeleteUser(const Services::Models::Startup::UserServiceModel& user);
    void OpenUserRankModel(const Services::Models::Startup::UserServiceModel& user);
    void FriendlyGameStateSliderDropDown_onValueChanged(Domain::Enums::FriendlyGameRequest value);

    // The tab's content, filling `parent`.
    static MyFriendsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    void RemoveFriend(std::int64_t id);

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::DI::PartInjector<Dialogs::UserDialogBox> parts_;  // the dialogs it opens
    Services::IStartupService* startupService_ = nullptr;  // the stored friendly-match setting
    Platform::Engine::Subscription stateChanged_;
};

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
