#include "Presentation/HomePage/Home/Inviters/InvitersUI.h"

#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Share/ShareSheet.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Dialogs/RedeemInviterCodeDialogBox.h"
#include "Presentation/HomePage/Dialogs/UserCard.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IDailyRewardsService.h"
#include "Services/IUsersService.h"
#include "Services/Infrastructure/AppSettings.h"

namespace Palquin::Presentation::HomePage::Home::Inviters {

using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Platform::Engine::Weak;
using Services::Infrastructure::ServiceResponse;
using Invited = std::optional<std::vector<InvitedUserServiceOutput>>;

namespace {

void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

}  // namespace

void InvitersUI::InjectServices(Services::IAccountService& accountService,
                                Applications::IApplicationService& applicationService,
                                ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                                Services::IUsersService& usersService,
                                Services::IDailyRewardsService& dailyRewardsService,
                                Services::IStartupService& startupService) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox, Dialogs::RedeemInviterCodeDialogBox>(container);
    usersService_ = &usersService;
    _dailyRewardsService = &dailyRewardsService;
    startupService_ = &startupService;
    if (myInvitersScrollController) container.Inject(*myInvitersScrollController);
}

void InvitersUI::Start() {
    if (myInvitersScrollController)
        myInvitersScrollController->onClick = [this](MyInviterItemView* cell) { ClaimInvitationReward(cell); };
}

void InvitersUI::OnOpen(bool) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    GetInvitedUsers();
    if (auto* h = ShellHeader(header)) {
        h->SetNullHelpButton();
        help_ = h->onHelpButtonClick.Subscribe([this] { OnHelpButtonClick(); });
    }
}

void InvitersUI::OnClose() {
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    gameObject()->SetActive(false);
    Page::OnClose();
    help_.Reset();
}

void InvitersUI::GetInvitedUsers() {
    if (!_serviceRunner || !usersService_) return;
    ServiceRunners::RunScreenCall<Invited>(
        *_serviceRunner, this, false,
        [this](auto callback) { return usersService_->GetInvitedUsers(std::move(callback)); },
        [this](const ServiceResponse<Invited>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // A reply without a list counts as nobody invited.
                auto rows = r.output.value_or(std::vector<InvitedUserServiceOutput>{});
                if (zeroObject) zeroObject->SetActive(rows.empty());
                if (myInvitersScrollController) myInvitersScrollController->SetData(std::move(rows));
                ShowInviteCodeRewardDialog();
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { GetInvitedUsers(); });
        });
}

void InvitersUI::ShowInviteCodeRewardDialog() {
    if (!parts_) return;
    if (auto* box = Dialogs::CreateDialog<Dialogs::RedeemInviterCodeDialogBox>(
            Texts::Strings::RedeemInviterCodeDialogBox, parts_))
        box->Open();
}

void InvitersUI::OnHelpButtonClick() {
    Play("AudioClick");
    ShowInviteCodeRewardDialog();
}

void InvitersUI::ClaimInvitationReward(MyInviterItemView* itemView) {
    if (!itemView) return;
    Claim(Weak<MyInviterItemView>(itemView), itemView->Data);
}

void InvitersUI::Claim(Weak<MyInviterItemView> cell, InvitedUserServiceOutput row) {
    if (!_serviceRunner || !_dailyRewardsService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, id = row.userId](auto callback) {
            return _dailyRewardsService->ClaimInvitationReward(id, std::move(callback));
        },
        [this, cell, row](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            auto markClaimed = [this, cell] {
                if (auto* view = cell.Get()) {
                    if (myInvitersScrollController) myInvitersScrollController->MarkClaimed(view);
                    view->claimed(true);
                    view->RefreshCellView();
                }
            };
            if (r.isSucceeded) {
                markClaimed();
                const auto& data = startupService_ ? startupService_->gameData() : nullptr;
                if (data && data->accountDetails) {
                    auto& account = *data->accountDetails;
                    account.coins(account.coins() + row.coins);
                    account.unclaimedInvitationRewardCount(account.unclaimedInvitationRewardCount() - 1);
                }
                return;
            }
            if (r.resultCode == ApiResultCode::RewardAlreadyClaimed) {
                _serviceRunner->Prompt(alreadyClaimedText, ServiceRunners::RetryMode::NoRetry, MessageType::Error);
                markClaimed();
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound) {
                _serviceRunner->Prompt(needsRefreshText, ServiceRunners::RetryMode::NoRetry, MessageType::Error);
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, cell, row] { Claim(cell, row); });
        });
}

void InvitersUI::OpenUserRankModel(const TopInvitedUserServiceOutput& rankModel) {
    if (!_accountService || rankModel.userId == _accountService->userId() || !parts_) return;
    Dialogs::OpenUserCard(parts_, rankModel.userId, rankModel.displayName, rankModel.avatarPartIds,
                          rankModel.level, rankModel.score, Dialogs::UserDialogBox::BTN_ALL_BUTTONS);
    Play("AudioClick");
}

InvitersUI* InvitersUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "InvitersUI", "Title", "دعوت‌شده‌ها");
    auto* root = frame.root;
    auto* panel = Widgets::MakeListArea(frame, "Panel");
    auto* list = MyInvitersScrollController::Build(panel);
    auto* zero = MakeLabel("Zero", panel, "هنوز کسی با کد دعوتت ثبت‌نام نکرده", FontSize::body, Palette::textMuted,
                           Platform::UI::TextAlignment::Center);
    PlaceTop(*zero->gameObject(), 100, Spacing::large);
    zero->gameObject()->SetActive(false);
    auto* page = root->AddComponent<InvitersUI>();
    page->myInvitersScrollController = list;
    page->panel = panel;
    page->zeroObject = zero->gameObject();
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::Inviters
