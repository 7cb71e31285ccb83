#pragma once

// The players the player invited with their invite code: how long ago each
// registered and the coins their invitation earns, with a claim button until
// the reward is taken. Every successful load (so every opening) and the
// header's help button also open the invitation dialog, where the player
// shares their link or redeems the code of whoever invited them.
//
//   inviters->Open(gameMenu);
//
// A claim the server says was already taken marks the row received without
// coins; one it does not find leaves the row as it was. Other failures offer
// retry or quit. Main thread only.

#include <optional>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/Home/Inviters/InviterRows.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
}
namespace Palquin::Services {
class IAccountService;
class IDailyRewardsService;
class IStartupService;
class IUsersService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::HomePage::Header {
class Header;
}

namespace Palquin::Presentation::HomePage::Dialogs {
class RedeemInviterCodeDialogBox;
class UserDialogBox;
}

namespace Palquin::Presentation::HomePage::Home::Inviters {

class InvitersUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(InvitersUI)
    static constexpr const char* alreadyClaimedText = "جایزه رو قبلا دریافت کردی";
    static constexpr const char* needsRefreshText = "نیاز به دریافت مجدد اطلاعات";

    MyInvitersScrollController* myInvitersScrollController = nullptr;
    Platform::Engine::GameObject* panel = nullptr;
    Platform::Engine::GameObject* zeroObject = nullptr;  // shown when nobody was invited yet
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    // The shell's header; the home page's when not set.
    Header::Header* header = nullptr;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                        Services::IUsersService& usersService, Services::IDailyRewardsService& dailyRewardsService,
                        Services::IStartupService& startupService);

    void OnOpen(bool initial) override;
    void GetInvitedUsers();
    void ClaimInvitationReward(MyInviterItemView* itemView);
    void ShowInviteCodeRewardDialog();
    void OnHelpButtonClick();
    void OpenUserRankModel(const TopInvitedUserServiceOutput& rankModel);

    static InvitersUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    void Claim(Platform::Engine::Weak<MyInviterItemView> cell, InvitedUserServiceOutput row);

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    // The dialogs it opens.
    Platform::DI::PartInjector<Dialogs::UserDialogBox, Dialogs::RedeemInviterCodeDialogBox> parts_;
    Services::IUsersService* usersService_ = nullptr;
    Services::IDailyRewardsService* _dailyRewardsService = nullptr;
    Services::IStartupService* startupService_ = nullptr;  // the account data a claim credits
    Platform::Engine::Subscription help_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Inviters
