#include "Presentation/HomePage/Home/FriendsAndRequesters/MyFriendsUI.h"

#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Dialogs/ConfirmBox.h"
#include "Presentation/HomePage/Dialogs/UserCard.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendLists.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/DropdownList.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

using Domain::Enums::FriendlyGameRequest;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Startup::UserServiceModel;
using Users = std::vector<UserServiceModel>;

namespace {

void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

}  // namespace

void MyFriendsUI::InjectServices(Services::IAccountService& accountService,
                                 Applications::IApplicationService& applicationService,
                                 ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                                 Services::IStartupService& startupService) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox>(container);
    startupService_ = &startupService;
    if (leagueScrollController) container.Inject(*leagueScrollController);
}

void MyFriendsUI::Start() {
    if (auto* dropdown = friendlyGameStateSliderDropDown) {
        const auto& data = startupService_ ? startupService_->gameData() : nullptr;
        if (data && data->accountDetails)
            dropdown->SetValueWithoutNotify(static_cast<int>(data->accountDetails->friendlyGameRequest));
        dropdown->RefreshShownValue();
        // Attached only now, so the starting value is not sent back.
        stateChanged_ = dropdown->onValueChanged.AddListener([this](int index) {
            FriendlyGameStateSliderDropDown_onValueChanged(static_cast<FriendlyGameRequest>(index));
        });
    }
    if (leagueScrollController) {
        leagueScrollController->onClick = [this](const UserServiceModel& row) { OpenUserRankModel(row); };
        leagueScrollController->onDelete = [this](const UserServiceModel& row) { DeleteUser(row); };
    }
}

void MyFriendsUI::GetFriends() {
    if (!_serviceRunner || !_accountService) return;
    ServiceRunners::RunScreenCall<Users>(
        *_serviceRunner, this, false, [this](auto callback) { return _accountService->GetFriends(std::move(callback)); },
        [this](const ServiceResponse<Users>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // A reply without a list shows an empty one.
                if (leagueScrollController) leagueScrollController->SetData(r.output);
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { GetFriends(); });
        });
}

void MyFriendsUI::FriendlyGameStateSliderDropDown_onValueChanged(FriendlyGameRequest value) {
    Play(value == FriendlyGameRequest::Close ? "AudioSliderDeactivate" : "AudioSliderActivate");
    if (!_serviceRunner || !_accountService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, value](auto callback) { return _accountService->SetFriendlyGameState(value, std::move(callback)); },
        [this, value](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // Kept, so the tab opens next time with what the server now holds.
                const auto& data = startupService_ ? startupService_->gameData() : nullptr;
                if (data && data->accountDetails) data->accountDetails->friendlyGameRequest = value;
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this, value] {
                FriendlyGameStateSliderDropDown_onValueChanged(value);
            });
        });
}

void MyFriendsUI::OpenUserRankModel(const UserServiceModel& user) {
    if (!_accountService || user.id == _accountService->userId() || !parts_) return;
    Dialogs::OpenUserCard(parts_, user.id, user.displayName, user.avatar, user.level, user.score,
                          Dialogs::UserDialogBox::BTN_ALL_BUTTONS);
    Play("AudioClick");
}

void MyFriendsUI::DeleteUser(const UserServiceModel& user) {
    if (!_serviceRunner || !_accountService) return;
    // A friend is removed only once the player confirmed it.
    Dialogs::AskYesNo(Texts::Strings::MessageBoxWarningTitle, Texts::Strings::AreYouSure,
                      [self = Platform::Engine::Weak<MyFriendsUI>(this), id = user.id] {
                          if (auto* page = self.Get()) page->RemoveFriend(id);
                      });
}

void MyFriendsUI::RemoveFriend(std::int64_t id) {
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, id](auto callback) { return _accountService->RemoveFriend(id, std::move(callback)); },
        [this](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                GetFriends();
                return;
            }
            // Retried offline, the list is reloaded; the removal is not sent again.
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { GetFriends(); });
        });
}

MyFriendsUI* MyFriendsUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = Platform::Engine::GameObject::Create("MyFriendsUI", parent);
    Stretch(*root);
    auto* caption = MakeLabel("FriendlyGameStateTitle", root, "درخواست بازی دوستانه از طرف", Styles::bodyText);
    PlaceTop(*caption->gameObject(), 96, Spacing::small);
    caption->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* place = Platform::Engine::GameObject::Create("FriendlyGameStatePlace", root);
    PlaceTop(*place, 96, Spacing::small + 100);
    place->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* dropdown = Widgets::DropdownList::Build("FriendlyGameState", place, {"همه", "فقط دوستان", "هیچکس"});
    auto* rows = Platform::Engine::GameObject::Create("Rows", root);
    PlaceBetween(*rows, 230, 0);
    auto* list = MyFriendsScrollController::Build(rows);
    auto* page = root->AddComponent<MyFriendsUI>();
    page->leagueScrollController = list;
    page->friendlyGameStateSliderDropDown = dropdown;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
