#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Home/RecordGameRanking/RecordGameRankingScrollController.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Services/ILeagueService.h"

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

using Output = std::optional<std::vector<Services::Models::RecordGame::TopUserServiceOutput>>;

void RecordGameRankingUI::InjectServices(Services::IAccountService& accountService,
                                         Applications::IApplicationService& applicationService,
                                         ServiceRunners::ServiceRunner& serviceRunner,
                                         Platform::DI::DiContainer& diContainer,
                                         Services::IRecordGameService& userService) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _userService = &userService;
    if (scrollController) diContainer.Inject(*scrollController);
}

void RecordGameRankingUI::Start() {
    if (scrollController) scrollController->onClick = [this](const RankModel& row) { OpenUserRankModel(row); };
}

void RecordGameRankingUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    GetTopUsers();
    if (auto* h = ActiveHeader()) {
        h->SetNullHelpButton();
        help_ = h->onHelpButtonClick.Subscribe([this] { OnHelpButtonClick(); });
    }
}

void RecordGameRankingUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
    help_.Reset();
}

void RecordGameRankingUI::GetTopUsers() {
    if (!_serviceRunner || !_userService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _userService->GetTopUsers(std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                std::vector<RankModel> rows;
                if (r.output)
                    for (const auto& u : *r.output)
                        rows.push_back({u.avatar, u.displayName, IsMyUser(u.userId), u.level, u.rank, u.score,
                                        u.userId});
                if (scrollController) scrollController->SetData(std::move(rows));
                return;
            }
            if (Services::IsEmptyResult(r)) return;
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { GetTopUsers(); });
        });
}

bool RecordGameRankingUI::IsMyUser(std::int64_t userId) const {
    return _accountService && userId == _accountService->userId();
}

void RecordGameRankingUI::OpenUserRankModel(const RankModel& rankModel) {
    if (IsMyUser(rankModel.UserId)) return;
    if (links_.openUserDialogBox)
        links_.openUserDialogBox("کاربر", rankModel.UserId, rankModel.DisplayName, rankModel.AvatarPartIds, rankModel.Level,
                          rankModel.Score, 15);
    Play("AudioClick");
}

void RecordGameRankingUI::OnHelpButtonClick() { Play("AudioClick"); }

Header::Header* RecordGameRankingUI::ActiveHeader() const { return ShellHeader(header); }

void RecordGameRankingUI::Play(const std::string& sound) const { PlayShellSound(playSound, sound); }

RecordGameRankingUI* RecordGameRankingUI::Build(Platform::Engine::GameObject* parent, Links links) {
    const auto frame = Widgets::MakePageFrame(parent, "RecordGameRankingUI", "Title", "برترین‌های رکورد");
    auto* list = RecordGameRankingScrollController::Build(Widgets::MakeListArea(frame));
    auto* page = frame.root->AddComponent<RecordGameRankingUI>();
    page->links_ = std::move(links);
    page->scrollController = list;
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
