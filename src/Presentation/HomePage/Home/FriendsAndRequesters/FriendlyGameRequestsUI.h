#pragma once

// The friends page's second tab: the players who asked this player for a
// friendly match, each with accept and reject (the list is reloaded after
// either succeeds; an accepted match reaches the match list through the game
// hub) and a press that opens the requester's user card.
//
//   requests->GetGameRequesters();           // each time the page shows the tab
//
// Server failures offer retry or quit; the rows stay until a load succeeds.
// Main thread only.

#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Services/Models/Startup/UserServiceModel.h"

namespace Palquin::Services {
class IAccountService;
class IGameService;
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

class FriendlyGameRequestsScrollController;

class FriendlyGameRequestsUI : public Platform::Engine::Component {
public:
    FriendlyGameRequestsScrollController* leagueScrollController = nullptr;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Services::IGameService& gameService,
                        Platform::DI::DiContainer& container);

    void GetGameRequesters();
    void OpenUserDialogBox(const Services::Models::Startup::UserServiceModel& user);
    void Accept(const Services::Models::Startup::UserServiceModel& user);
    void Reject(const Services::Models::Startup::UserServiceModel& user);

    static FriendlyGameRequestsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    // Accept or reject, then a reload; retried for the same row.
    void Answer(std::int64_t userId, bool accept);

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGameService* _gameService = nullptr;
    Platform::DI::PartInjector<Dialogs::UserDialogBox> parts_;  // the dialogs it opens
};

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
