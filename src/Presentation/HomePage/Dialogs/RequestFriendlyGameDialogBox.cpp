#include "Presentation/HomePage/Dialogs/RequestFriendlyGameDialogBox.h"

#include <utility>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/AddFriend.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Core::Dialogs::DialogBox;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

void RequestFriendlyGameDialogBox::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                                  Services::IAccountService& accountService,
                                                  Services::IGameHelperService& gameHelperService,
                                                  Services::IFriendHelperService& friendHelperService,
                                                  Services::IStartupService& /*startupService*/,
                                                  Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _gameHelperService = &gameHelperService;
    friendHelperService_ = &friendHelperService;
    _applicationService = &applicationService;
}

void RequestFriendlyGameDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<RequestFriendlyGameDialogBox> self(this);
    for (auto* b : {addFriendButton.Get(), acceptButton.Get(), rejectButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

RequestFriendlyGameDialogBox* RequestFriendlyGameDialogBox::Open(std::int64_t id,
                                                                 const std::optional<std::string>& displayName,
                                                                 const std::optional<std::string>& avatarPartIds,
                                                                 std::int32_t level, std::int32_t score) {
    SetTitle(Texts::Strings::RequestFriendlyGameDialogBoxTitle);
    userId = id;
    userDisplayName = displayName;
    userAvatarPartIds = avatarPartIds;
    userLevel = level;
    userScore = score;
    if (auto* view = userInfoView.Get()) view->Set(id, displayName, avatarPartIds, 0, level, score);
    const bool isFriend = friendHelperService_ && friendHelperService_->IsFriend(id);
    buttonFlags(BTN_ACCEPT | BTN_REJECT | BTN_CANCEL | (isFriend ? 0 : BTN_ADD_FRIEND));
    DialogBox::Open();
    return this;
}

RequestFriendlyGameDialogBox* RequestFriendlyGameDialogBox::SetButtons(int flags) {
    buttonFlags(flags);
    return this;
}

void RequestFriendlyGameDialogBox::buttonFlags(int value) {
    buttonFlags_ = value;
    const std::pair<Platform::UI::Button*, int> buttons[] = {{addFriendButton.Get(), BTN_ADD_FRIEND},
                                                             {acceptButton.Get(), BTN_ACCEPT},
                                                             {rejectButton.Get(), BTN_REJECT},
                                                             {cancelButton.Get(), BTN_CANCEL}};
    for (const auto& [button, flag] : buttons)
        if (button) button->gameObject()->SetActive((value & flag) != 0);
}

void RequestFriendlyGameDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    Weak<RequestFriendlyGameDialogBox> self(this);
    if (sender && sender == addFriendButton.Get()) {
        selectedButton_ = BTN_ADD_FRIEND;
        onAddFriendButtonClick.Raise();
        if (!self) return;
        AddFriend(this, {_serviceRunner, _accountService, friendHelperService_, _applicationService},
                  {userId, userDisplayName, userLevel, userScore, userAvatarPartIds}, [self] {
                      auto* box = self.Get();
                      if (!box) return;
                      box->onAddFriendDone.Raise();
                      if (self) box->buttonFlags(box->buttonFlags_ & ~BTN_ADD_FRIEND);
                  });
    } else if (sender && sender == acceptButton.Get()) {
        selectedButton_ = BTN_ACCEPT;
        onAcceptButtonClick.Raise();
        if (self) Answer(true);
    } else if (sender && sender == rejectButton.Get()) {
        selectedButton_ = BTN_REJECT;
        onRejectButtonClick.Raise();
        if (self) Answer(false);
    } else if (sender && sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        onCancel.Raise();
        if (self) Close();
    } else {
        selectedButton_ = BTN_NONE;
    }
}

void RequestFriendlyGameDialogBox::Escape() {
    if ((buttonFlags_ & BTN_CANCEL) == 0) return;
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

void RequestFriendlyGameDialogBox::Answer(bool accept) {
    if (!_serviceRunner || !_gameHelperService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [games = _gameHelperService, id = userId, accept](auto callback) {
            return accept ? games->AcceptFriendlyGame(id, std::move(callback))
                          : games->RejectFriendlyMatch(id, std::move(callback));
        },
        [self = Weak<RequestFriendlyGameDialogBox>(this), accept](const ServiceResponse<>& response) {
            auto* box = self.Get();
            if (!box || response.isHandled) return;
            if (response.isSucceeded) {
                box->AddCloseHandler([self, accept](DialogBox*) {
                    auto* closed = self.Get();
                    if (!closed) return;
                    (accept ? closed->onAcceptDone : closed->onRejectDone).Raise();
                });
                box->Close();
                return;
            }
            ServiceRunners::RetryOrRestart(*box->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit),
                                           response.isInternetNotReachable, box->_applicationService, [self, accept] {
                                               if (auto* again = self.Get()) again->Answer(accept);
                                           });
        });
}

// ---- the dialog's tree

namespace {

using namespace Theme;

constexpr float formHeight = 1000;

GameObject* BuildTemplate(GameObject* parent) {
    auto [root, form, title] = MakeDialogFrame(RequestFriendlyGameDialogBox::templateName, parent, formHeight);
    auto* user = GameObject::Create("UserInfo", form);
    PlaceAt(*user, {0, formHeight / 2 - 250}, {Size::dialogWidth - 2 * Spacing::large, 180});
    auto* info = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Panel);

    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* accept = MakeButtonFromBottom("Accept", form, "قبول رقابت", wide, 430);
    auto* reject = MakeButtonFromBottom("Reject", form, "رد رقابت", second, 300);
    auto* add = MakeButtonFromBottom("AddFriend", form, "افزودن به دوستان", second, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);

    auto* box = root->AddComponent<RequestFriendlyGameDialogBox>();
    box->form = form;
    box->titleText = title;
    box->userInfoView = info;
    box->addFriendButton = add;
    box->acceptButton = accept;
    box->rejectButton = reject;
    box->cancelButton = cancel;
    return root;
}

}  // namespace

void RequestFriendlyGameDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
