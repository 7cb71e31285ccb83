#include "Presentation/HomePage/Dialogs/GroupMemberDialogBox.h"

#include <fmt/format.h>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/ProfileDialogBox.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IGroupService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

namespace {

void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

std::string RoleName(Domain::Enums::GroupRole role) {
    return std::string(Core::Attributes::GetDisplayName(role).value_or(""));
}

}  // namespace

void GroupMemberDialogBox::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                          Applications::IApplicationService& applicationService,
                                          Services::IGroupService& groupService, Services::IUsersService& usersService,
                                          Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _applicationService = &applicationService;
    _groupService = &groupService;
    usersService_ = &usersService;
    parts_ = Platform::DI::PartInjector<ProfileDialogBox>(container);
    if (auto* view = userInfoView.Get()) container.Inject(*view);
}

void GroupMemberDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<GroupMemberDialogBox> self(this);
    for (auto* b : {profileButton.Get(), promoteButton.Get(), demoteButton.Get(), kickButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

GroupMemberDialogBox::Offer GroupMemberDialogBox::OfferFor(std::optional<GroupRole> player, GroupRole member) {
    Offer o;
    if (player == GroupRole::Leader && member == GroupRole::Member) {
        o.flags = BTN_PROFILE | BTN_PROMOTE | BTN_KICK | BTN_CANCEL;
        o.promoteText = fmt::format(fmt::runtime("ارتقا به {0}"), RoleName(GroupRole::CoLeader));
    } else if (player == GroupRole::Leader && member == GroupRole::CoLeader) {
        o.flags = BTN_ALL_BUTTONS;
        o.promoteText = "واگذاری مدیریت";
        o.demoteText = fmt::format(fmt::runtime("تنزل به {0}"), RoleName(GroupRole::Member));
    } else if (player == GroupRole::CoLeader && member == GroupRole::Member) {
        o.flags = BTN_PROFILE | BTN_KICK | BTN_CANCEL;
    }
    return o;
}

GroupMemberDialogBox* GroupMemberDialogBox::Open(const std::string& title, std::int64_t userId,
                                                 const std::optional<std::string>& displayName,
                                                 const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                                 std::int32_t score, const std::optional<std::string>& avatar,
                                                 GroupRole groupRole) {
    SetTitle(title);
    targetUserId = userId;
    targetUserDisplayName = displayName;
    targetUserAvatar = avatar;
    targetUserLevel = level;
    targetUserScore = score;
    targetUserRole = groupRole;
    if (auto* view = userInfoView.Get()) view->Set(userId, displayName, avatarPartIds, 0, level, score);
    UpdateButtons();
    DialogBox::Open();
    return this;
}

void GroupMemberDialogBox::UpdateButtons() {
    const auto offer = OfferFor(_groupService ? _groupService->currentGroupUserRole() : std::nullopt, targetUserRole);
    buttonFlags(offer.flags);
    if (auto* t = promoteButtonText.Get(); t && !offer.promoteText.empty()) t->SetText(offer.promoteText);
    if (auto* t = demoteButtonText.Get(); t && !offer.demoteText.empty()) t->SetText(offer.demoteText);
}

void GroupMemberDialogBox::buttonFlags(int value) {
    buttonFlags_ = value;
    const std::pair<Platform::UI::Button*, int> buttons[] = {{profileButton.Get(), BTN_PROFILE},
                                                             {promoteButton.Get(), BTN_PROMOTE},
                                                             {demoteButton.Get(), BTN_DEMOTE},
                                                             {kickButton.Get(), BTN_KICK},
                                                             {cancelButton.Get(), BTN_CANCEL}};
    for (const auto& [button, flag] : buttons)
        if (button) button->gameObject()->SetActive((value & flag) != 0);
}

void GroupMemberDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    Click();
    if (!sender) {
        selectedButton_ = BTN_NONE;
        return;
    }
    const auto role = _groupService ? _groupService->currentGroupUserRole() : std::nullopt;
    if (sender == profileButton.Get()) {
        selectedButton_ = BTN_PROFILE;
        ShowUserProfile();
    } else if (sender == promoteButton.Get()) {
        selectedButton_ = BTN_PROMOTE;
        if (role == GroupRole::Leader && targetUserRole == GroupRole::CoLeader) {
            Weak<GroupMemberDialogBox> self(this);
            PromptConfirmation([self] {
                if (auto* box = self.Get()) box->Promote();
            });
        } else {
            Promote();
        }
    } else if (sender == demoteButton.Get()) {
        selectedButton_ = BTN_DEMOTE;
        Demote();
    } else if (sender == kickButton.Get()) {
        selectedButton_ = BTN_KICK;
        Weak<GroupMemberDialogBox> self(this);
        PromptConfirmation([self] {
            if (auto* box = self.Get()) box->Kick();
        });
    } else if (sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        Close();
    } else {
        selectedButton_ = BTN_NONE;
    }
}

void GroupMemberDialogBox::Escape() {
    if ((buttonFlags_ & BTN_CANCEL) == 0) return;
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

void GroupMemberDialogBox::PromptConfirmation(std::function<void()> onDone) {
    auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>();
    if (!box) return;
    box->AddCloseHandler([onDone = std::move(onDone)](Core::Dialogs::DialogBox* d) {
        if (static_cast<WarningMessageBox*>(d)->selectedButton() == WarningMessageBox::BTN_YES && onDone) onDone();
    });
    box->Open(Texts::Strings::MessageBoxWarningTitle, Texts::Strings::AreYouSure, WarningMessageBox::BTN_YES_NO_CANCEL,
              MessageType::Warning);
}

void GroupMemberDialogBox::ShowUserProfile() {
    if (!_serviceRunner || !usersService_) return;
    using Output = std::optional<Services::Models::Users::UserStatsServiceOutput>;
    const std::int64_t id = targetUserId;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [users = usersService_, id](auto cb) { return users->GetUserStats(id, std::move(cb)); },
        [self = Weak<GroupMemberDialogBox>(this)](const ServiceResponse<Output>& r) {
            auto* box = self.Get();
            if (!box || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                if (auto* profile = Core::Dialogs::DialogBoxManager::Get<ProfileDialogBox>(ProfileDialogBox::templateName)) {
                    box->parts_.Inject(*profile);
                    profile->Open(*r.output);
                }
                return;
            }
            box->_serviceRunner->Prompt(ServiceRunners::AsFailure(r), RetryMode::RetryOrCancel)->onRetry = [self] {
                if (auto* again = self.Get()) again->ShowUserProfile();
            };
        });
}

void GroupMemberDialogBox::ChangeRole(GroupRole role, Platform::Engine::Event<>* done) {
    if (!_serviceRunner || !_groupService) return;
    const std::int64_t id = targetUserId;
    const bool kick = done == &onKickDone;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [groups = _groupService, role, id, kick](auto cb) {
            return kick ? groups->Kick(id, std::move(cb)) : groups->ChangeGroupRole(role, id, std::move(cb));
        },
        [self = Weak<GroupMemberDialogBox>(this), role, kick, done](const ServiceResponse<void>& r) {
            auto* box = self.Get();
            if (!box) return;
            if (r.isHandled) {
                box->Close();
                return;
            }
            if (r.isSucceeded) {
                if (!kick) box->targetUserRole = role;
                done->Raise();
                return;
            }
            if (r.resultCode == ApiResultCode::PermissionNotAllowed) return box->onPermissionNotAllowed.Raise();
            if (r.resultCode == ApiResultCode::UserNotFoundInGroup) return box->onUserNotFoundInGroup.Raise();
            ServiceRunners::RetryOrRestart(*box->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, box->_applicationService, [self, role, done] {
                                               if (auto* again = self.Get()) again->ChangeRole(role, done);
                                           });
        });
}

void GroupMemberDialogBox::Promote() {
    if (targetUserRole == GroupRole::Leader) return;
    ChangeRole(targetUserRole == GroupRole::Member ? GroupRole::CoLeader : GroupRole::Leader, &onPromoteDone);
}

void GroupMemberDialogBox::Demote() {
    if (targetUserRole != GroupRole::CoLeader) return;
    ChangeRole(GroupRole::Member, &onDemoteDone);
}

void GroupMemberDialogBox::Kick() {
    if (targetUserRole == GroupRole::Leader) return;
    ChangeRole(targetUserRole, &onKickDone);
}

// ---- RequestJoiningDialogBox

void RequestJoiningDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<RequestJoiningDialogBox> self(this);
    for (auto* b : {sendButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

RequestJoiningDialogBox* RequestJoiningDialogBox::Open() {
    SetButtons(BTN_ALL_BUTTONS);
    DialogBox::Open();
    return this;
}

RequestJoiningDialogBox* RequestJoiningDialogBox::SetButtons(int flags) {
    buttonFlags_ = flags;
    if (auto* b = sendButton.Get()) b->gameObject()->SetActive((flags & BTN_SEND) != 0);
    if (auto* b = cancelButton.Get()) b->gameObject()->SetActive((flags & BTN_CANCEL) != 0);
    return this;
}

std::optional<std::string> RequestJoiningDialogBox::requestMessage() const {
    auto* field = reuqestMessageInputField.Get();
    return Core::Utils::StringUtils::StripSurrogatePairs(field ? std::optional<std::string>(field->text()) : std::nullopt);
}

void RequestJoiningDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    Click();
    if (sender && sender == sendButton.Get()) {
        selectedButton_ = BTN_SEND;
        onSendButtonClick.Raise();
        Close();
    } else if (sender && sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        Close();
    } else {
        selectedButton_ = BTN_NONE;
    }
}

void RequestJoiningDialogBox::Escape() {
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

// ---- the dialogs' trees

namespace {

using namespace Theme;

constexpr ButtonStyle wide{Palette::primary, Palette::onPrimary, FontSize::button, Size::buttonWidth * 1.15f,
                           Size::buttonHeight * 0.85f, Radius::pill};
constexpr ButtonStyle second{Palette::secondary, Palette::onSecondary, FontSize::button, Size::buttonWidth * 1.15f,
                             Size::buttonHeight * 0.85f, Radius::pill};
constexpr ButtonStyle danger{Palette::danger, Palette::onPrimary, FontSize::button, Size::buttonWidth * 1.15f,
                             Size::buttonHeight * 0.85f, Radius::pill};

GameObject* BuildMemberTemplate(GameObject* parent) {
    constexpr float height = 1180;
    auto [root, form, title] = MakeDialogFrame(GroupMemberDialogBox::templateName, parent, height, {}, Size::icon);
    auto* user = GameObject::Create("UserInfo", form);
    PlaceAt(*user, {0, height / 2 - 250}, {Size::dialogWidth - 2 * Spacing::large, 180});
    auto* info = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Panel);
    const float step = wide.height + Spacing::small;
    auto* profile = MakeButtonFromBottom("Profile", form, "آمار بازیکن", second, Spacing::medium + 4 * step);
    auto* promote = MakeButtonFromBottom("Promote", form, "ارتقا", wide, Spacing::medium + 3 * step);
    auto* demote = MakeButtonFromBottom("Demote", form, "تنزل", second, Spacing::medium + 2 * step);
    auto* kick = MakeButtonFromBottom("Kick", form, "اخراج", danger, Spacing::medium + step);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, Spacing::medium);
    auto* box = root->AddComponent<GroupMemberDialogBox>();
    box->form = form;
    box->titleText = title;
    box->userInfoView = info;
    box->profileButton = profile;
    box->promoteButton = promote;
    box->promoteButtonText = promote->gameObject()->FindChild("Label")->GetComponent<Platform::UI::Text>();
    box->demoteButton = demote;
    box->demoteButtonText = demote->gameObject()->FindChild("Label")->GetComponent<Platform::UI::Text>();
    box->kickButton = kick;
    box->cancelButton = cancel;
    return root;
}

GameObject* BuildRequestTemplate(GameObject* parent) {
    constexpr float height = 620;
    auto [root, form, title] = MakeDialogFrame(RequestJoiningDialogBox::templateName, parent, height, {}, Size::icon);
    title->SetText("درخواست عضویت");
    auto* fieldHolder = GameObject::Create("Message", form);
    PlaceAt(*fieldHolder, {0, 60}, {Size::dialogWidth - 2 * Spacing::large, Size::buttonHeight});
    auto* field = MakeInputField("Field", fieldHolder, Platform::UI::TextAlignment::Right);
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) hint->SetText("پیامی برای مدیر گروه");
    const ButtonStyle half{Palette::primary, Palette::onPrimary, FontSize::button, Size::buttonWidth / 2,
                           Size::buttonHeight * 0.85f, Radius::pill};
    auto* send = MakeButtonFromBottom("Send", form, "ارسال", half, Spacing::medium);
    send->gameObject()->parent()->rectTransform().anchoredPosition.x = Size::buttonWidth / 3;
    auto* cancel = MakeButtonFromBottom("Cancel", form, "انصراف", ButtonStyle{Palette::secondary, Palette::onSecondary,
                                                                           FontSize::button, Size::buttonWidth / 2,
                                                                           Size::buttonHeight * 0.85f, Radius::pill},
                                        Spacing::medium);
    cancel->gameObject()->parent()->rectTransform().anchoredPosition.x = -Size::buttonWidth / 3;
    auto* box = root->AddComponent<RequestJoiningDialogBox>();
    box->form = form;
    box->titleText = title;
    box->reuqestMessageInputField = field;
    box->sendButton = send;
    box->cancelButton = cancel;
    return root;
}

}  // namespace

void GroupMemberDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildMemberTemplate);
}

void RequestJoiningDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildRequestTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
