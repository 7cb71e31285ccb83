#pragma once

// The user card every list of players opens: the user's avatar, name, level and
// score, plus whichever of four buttons the flags enable: befriend, invite to a
// friendly match, open statistics, close. The player's own card never offers the
// first two. Local refusals (already a friend, a full friend list) send nothing;
// server failures use the runner's prompts, and the card stays open after them.
// A card never injected shows itself and closes, but its buttons ask nothing.
//
//   auto* card = DialogBoxManager::Get<UserDialogBox>(UserDialogBox::templateName);
//   container.Inject(*card);
//   card->Open(UserDialogBox::userDialogBoxTitle, id, name, avatar, level, score, UserDialogBox::BTN_ALL_BUTTONS);
//
// The friend request carries the user's profile values as the service takes
// them; the server is told only the id. Made from its template by the dialog
// manager, destroyed after it closes. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Services/Models/Users/UserServiceModels.h"
#include "Platform/DI/PartInjector.h"

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Services {
class IAccountService;
class IFriendHelperService;
class IGameHelperService;
class IStartupService;
class IUsersService;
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

namespace Palquin::Presentation::HomePage::Dialogs {

class ProfileDialogBox;

class UserDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "UserDialogBox";
    static constexpr const char* userDialogBoxTitle = "کاربر";

    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_ADD_FRIEND = 1;
    static constexpr int BTN_REQUEST_FRIENDLY_GAME = 2;
    static constexpr int BTN_PROFILE = 4;
    static constexpr int BTN_CANCEL = 8;
    static constexpr int BTN_ALL_BUTTONS = 15;

    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Button> addFriendButton, cancelButton, profileButton,
        requestFriendlyGameButton;

    // Raised at a press, before its operation starts.
    Platform::Engine::Event<> onAddFriendButtonClick, onRequestFriendlyGameButtonClick, onProfileButtonClick;
    // Raised once the operation succeeded and the card has finished closing.
    Platform::Engine::Event<> onAddFriendDone, onRequestFriendlyGameDone;
    // Offered to callers; the card shows the statistics itself and never raises it.
    Platform::Engine::Event<const Services::Models::Users::UserStatsServiceOutput&> onProfileDone;

    std::int64_t userId = 0;
    std::optional<std::string> userDisplayName;
    std::optional<std::string> userAvatarPartIds;
    std::int32_t userLevel = 0;
    std::int32_t userScore = 0;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IUsersService& usersService,
                        Services::IAccountService& accountService, Services::IGameHelperService& gameHelperService,
                        Services::IStartupService& startupService, Services::IFriendHelperService& friendHelperService,
                        Applications::IApplicationService& applicationService, Platform::DI::DiContainer& container);

    UserDialogBox* Open(const std::string& title, std::int64_t userId, const std::optional<std::string>& displayName,
                        const std::optional<std::string>& avatarPartIds, std::int32_t level, std::int32_t score,
                        int buttonFlags);
    // Only the id known: the user view is hidden and every button offered.
    UserDialogBox* Open(const std::string& title, std::int64_t userId);
    using DialogBox::Open;
    // Clears add-friend and friendly match on the player's own card.
    UserDialogBox* SetButtons(int buttonFlags);

    int buttonFlags() const { return buttonFlags_; }
    void buttonFlags(int value);
    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;
    ProfileDialogBox* CreateProfileDialogBox();

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void AddFriend(std::function<void()> onDone);
    void RequestFriendlyGame(std::int64_t id, std::function<void()> onDone);
    void ShowProfile(std::int64_t id);
    // Closes the card and runs `onDone` once it has finished closing.
    void CloseThen(std::function<void()> onDone);
    void PlayClick();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IUsersService* usersService_ = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::IFriendHelperService* friendHelperService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::DI::PartInjector<ProfileDialogBox> parts_;  // the profile it opens

    int buttonFlags_ = BTN_NONE;
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
