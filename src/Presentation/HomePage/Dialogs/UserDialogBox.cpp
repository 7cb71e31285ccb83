#include "Presentation/HomePage/Dialogs/UserDialogBox.h"

#include <utility>

#include "Platform/DI/DiContainer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/AddFriend.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Core::Dialogs::DialogBox;
using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Users::UserStatsServiceOutput;

void UserDialogBox::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IUsersService& usersService,
                                   Services::IAccountService& accountService,
                                   Services::IGameHelperService& gameHelperService,
                                   Services::IStartupService& /*startupService*/,
                                   Services::IFriendHelperService& friendHelperService,
                                   Applications::IApplicationService& applicationService,
                                   Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    usersService_ = &usersService;
    _accountService = &accountService;
    _gameHelperService = &gameHelperService;
    friendHelperService_ = &friendHelperService;
    _applicationService = &applicationService;
    parts_ = Platform::DI::PartInjector<ProfileDialogBox>(container);
    if (auto* view = userInfoView.Get()) container.Inject(*view);
}

void UserDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<UserDialogBox> self(this);
    for (auto* b : {addFriendButton.Get(), cancelButton.Get(), profileButton.Get(), requestFriendlyGameButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

UserDialogBox* UserDialogBox::Open(const std::string& title, std::int64_t id,
                                   const std::optional<std::string>& displayName,
                                   const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                   std::int32_t score, int flags) {
    SetTitle(title);
    userId = id;
    userDisplayName = displayName;
    userAvatarPartIds = avatarPartIds;
    userLevel = level;
    userScore = score;
    if (auto* view = userInfoView.Get()) view->Set(id, displayName, avatarPartIds, 0, level, score);
    SetButtons(flags);
    DialogBox::Open();
    return this;
}

UserDialogBox* UserDialogBox::Open(const std::string& title, std::int64_t id) {
    SetTitle(title);
    userId = id;
    if (auto* view = userInfoView.Get()) view->gameObject()->SetActive(false);
    SetButtons(BTN_ALL_BUTTONS);
    DialogBox::Open();
    return this;
}

UserDialogBox* UserDialogBox::SetButtons(int flags) {
    if (_accountService && userId == _accountService->userId()) flags &= ~(BTN_ADD_FRIEND | BTN_REQUEST_FRIENDLY_GAME);
    buttonFlags(flags);
    return this;
}

void UserDialogBox::buttonFlags(int value) {
    buttonFlags_ = value;
    const std::pair<Platform::UI::Button*, int> buttons[] = {{addFriendButton.Get(), BTN_ADD_FRIEND},
                                                             {requestFriendlyGameButton.Get(), BTN_REQUEST_FRIENDLY_GAME},
                                                             {profileButton.Get(), BTN_PROFILE},
                                                             {cancelButton.Get(), BTN_CANCEL}};
    for (const auto& [button, flag] : buttons)
        if (button) button->gameObject()->SetActive((value & flag) != 0);
}

void UserDialogBox::PlayClick() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

void UserDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    PlayClick();
    Weak<UserDialogBox> self(this);
    if (sender && sender == addFriendButton.Get()) {
        selectedButton_ = BTN_ADD_FRIEND;
        onAddFriendButtonClick.Raise();
        if (self) AddFriend([self] {
            if (auto* box = self.Get()) box->onAddFriendDone.Raise();
        });
    } else if (sender && sender == requestFriendlyGameButton.Get()) {
        selectedButton_ = BTN_REQUEST_FRIENDLY_GAME;
        onRequestFriendlyGameButtonClick.Raise();
        if (self) RequestFriendlyGame(userId, [self] {
            if (auto* box = self.Get()) box->onRequestFriendlyGameDone.Raise();
        });
    } else if (sender && sender == profileButton.Get()) {
        selectedButton_ = BTN_PROFILE;
        onProfileButtonClick.Raise();
        if (self) ShowProfile(userId);
    } else if (sender && sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        Close();
    } else {
        selectedButton_ = BTN_NONE;
    }
}

void UserDialogBox::Escape() {
    if ((buttonFlags_ & BTN_CANCEL) == 0) return;
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

void UserDialogBox::CloseThen(std::function<void()> onDone) {
    AddCloseHandler([onDone = std::move(onDone)](DialogBox*) {
        if (onDone) onDone();
    });
    Close();
}

void UserDialogBox::AddFriend(std::function<void()> onDone) {
    Dialogs::AddFriend(this, {_serviceRunner, _accountService, friendHelperService_, _applicationService},
                       {userId, userDisplayName, userLevel, userScore, userAvatarPartIds},
                       [self = Weak<UserDialogBox>(this), onDone] {
                           if (auto* box = self.Get()) box->CloseThen(onDone);
                       });
}

void UserDialogBox::RequestFriendlyGame(std::int64_t id, std::function<void()> onDone) {
    if (!_serviceRunner || !_gameHelperService) return;  // a card never injected asks nothing
    RunScreenCall<void>(
        *_serviceRunner, this, false,
        [games = _gameHelperService, id](auto callback) { return games->RequestFriendlyMatch(id, std::move(callback)); },
        [self = Weak<UserDialogBox>(this), id, onDone](const ServiceResponse<>& response) {
            auto* box = self.Get();
            if (!box || response.isHandled) return;
            if (response.isSucceeded) {
                box->CloseThen(onDone);
                return;
            }
            const auto code = response.resultCode;
            const bool serverSays = code == ApiResultCode::FriendlyGameAlreadyExists ||
                                    code == ApiResultCode::FriendlyGameBlocked ||
                                    code == ApiResultCode::RequestIsPending ||
                                    code == ApiResultCode::TurnBasedFriendlyGameRequestError;
            // The server's own refusals are shown as they came, without a retry.
            if (serverSays) {
                box->_serviceRunner->Prompt(response.errorMessage.value_or(""), RetryMode::NoRetry, MessageType::Error);
                return;
            }
            ServiceRunners::RetryOrRestart(*box->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, box->_applicationService, [self, id, onDone] {
                                                     if (auto* again = self.Get()) again->RequestFriendlyGame(id, onDone);
                                                 });
        });
}

void UserDialogBox::ShowProfile(std::int64_t id) {
    if (!_serviceRunner || !usersService_) return;  // a card never injected asks nothing
    using Output = std::optional<UserStatsServiceOutput>;
    RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [users = usersService_, id](auto callback) { return users->GetUserStats(id, std::move(callback)); },
        [self = Weak<UserDialogBox>(this), id](const ServiceResponse<Output>& response) {
            auto* box = self.Get();
            if (!box || response.isHandled) return;
            if (response.isSucceeded && response.output) {
                if (auto* profile = box->CreateProfileDialogBox()) profile->Open(*response.output);
                return;
            }
            auto prompt = box->_serviceRunner->Prompt(ServiceRunners::AsFailure(response), RetryMode::RetryOrCancel);
            prompt->onRetry = [self, id] {
                if (auto* again = self.Get()) again->ShowProfile(id);
            };
        });
}

ProfileDialogBox* UserDialogBox::CreateProfileDialogBox() {
    auto* box = DialogBoxManager::Get<ProfileDialogBox>(ProfileDialogBox::templateName);
    if (box && parts_) parts_.Inject(*box);
    return box;
}

// ---- the card's tree

namespace {

using namespace Theme;

constexpr float formHeight = 960;

GameObject* BuildTemplate(GameObject* parent) {
    auto [root, form, title] = MakeDialogFrame(UserDialogBox::templateName, parent, formHeight);
    auto* user = GameObject::Create("UserInfo", form);
    PlaceAt(*user, {0, formHeight / 2 - 250}, {Size::dialogWidth - 2 * Spacing::large, 180});
    auto* info = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Panel);

    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700,
                           110, Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* add = MakeButtonFromBottom("AddFriend", form, "افزودن به دوستان", wide, 430);
    auto* request = MakeButtonFromBottom("RequestFriendlyGame", form, "درخواست بازی دوستانه", wide, 300);
    auto* profile = MakeButtonFromBottom("Profile", form, "آمار بازیکن", second, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);

    auto* box = root->AddComponent<UserDialogBox>();
    box->form = form;
    box->titleText = title;
    box->userInfoView = info;
    box->addFriendButton = add;
    box->requestFriendlyGameButton = request;
    box->profileButton = profile;
    box->cancelButton = cancel;
    return root;
}

}  // namespace

void UserDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
