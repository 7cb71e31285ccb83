#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Home/TopQuestionDesigners/TopQuestionDesignersUI.h"

#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Dropdown.h"
#include "Presentation/HomePage/Home/Ranking/RankingListScrollController.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/DropdownMenu.h"
#include "Services/ILeagueService.h"

namespace Palquin::Presentation::HomePage::Home::TopQuestionDesigners {

using Platform::Engine::GameObject;
using Ranking::RankModel;
using Services::Infrastructure::ServiceResponse;
using Row = Services::Models::Users::UserByQuestionServiceOutput;
using Output = std::optional<std::vector<Row>>;

void TopQuestionDesignersUI::InjectServices(Services::IAccountService& accountService,
                                            Services::IUsersService& userService, Services::IStartupService&,
                                            Applications::IApplicationService& applicationService,
                                            ServiceRunners::ServiceRunner& serviceRunner,
                                            Platform::DI::DiContainer& container) {
    _accountService = &accountService;
    _userService = &userService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    if (UserScrollController) container.Inject(*UserScrollController);
}

void TopQuestionDesignersUI::Start() {
    if (dropdown)
        changed_ = dropdown->onValueChanged.AddListener(
            [this](int option) { ChooseUserSubRanking(static_cast<SubRankViewMode>(option)); });
    if (UserScrollController)
        UserScrollController->onClick = [this](const RankModel& row) { OpenUserRankModel(row); };
}

void TopQuestionDesignersUI::OnOpen(bool) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    userSubRankViewMode_ = static_cast<SubRankViewMode>(dropdown ? dropdown->value() : 0);
    ScoreRanking(userSubRankViewMode_, PageIndex::Page1);
}

void TopQuestionDesignersUI::OnClose() {
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    gameObject()->SetActive(false);
    Page::OnClose();
}

void TopQuestionDesignersUI::ChooseUserSubRanking(SubRankViewMode subRankViewMode) {
    userSubRankViewMode_ = subRankViewMode;
    ScoreRanking(subRankViewMode, PageIndex::Page1);
}

void TopQuestionDesignersUI::ScoreRanking(SubRankViewMode subRankViewMode, PageIndex page) {
    if (subRankViewMode == SubRankViewMode::NearbyUsers) GetNearUsersByQuestion();
    else GetTopUsersByQuestion(page);
}

namespace {

std::vector<RankModel> Rows(const std::vector<Row>& reply, const std::function<bool(std::int64_t)>& isMine) {
    std::vector<RankModel> rows;
    rows.reserve(reply.size());
    for (const auto& u : reply)
        rows.push_back({u.avatarPartIds, u.displayName, u.donate, isMine(u.userId), u.level, u.rank, u.score, u.userId,
                        u.confirmedQuestionCount, Ranking::UserRankViewMode::Question});
    return rows;
}

}  // namespace

void TopQuestionDesignersUI::GetTopUsersByQuestion(PageIndex page) {
    if (!_serviceRunner || !_userService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, page](auto callback) { return _userService->GetTopUsersByQuestion(page, std::move(callback)); },
        [this, page](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                auto rows = Rows(r.output.value_or(std::vector<Row>{}), [this](std::int64_t id) { return IsMyUser(id); });
                if (!UserScrollController) return;
                if (page == PageIndex::Page1) UserScrollController->SetData(std::move(rows));
                else UserScrollController->AddData(std::move(rows));
                return;
            }
            if (Services::IsEmptyResult(r)) return;
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, page] { GetTopUsersByQuestion(page); });
        });
}

void TopQuestionDesignersUI::GetNearUsersByQuestion() {
    if (!_serviceRunner || !_userService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _userService->GetNearbyUsersByQuestion(std::move(callback)); },
        [this](const ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                auto rows = Rows(r.output.value_or(std::vector<Row>{}), [this](std::int64_t id) { return IsMyUser(id); });
                if (!UserScrollController) return;
                int own = -1;
                for (std::size_t i = 0; i < rows.size() && own < 0; ++i)
                    if (rows[i].IsMyUser) own = static_cast<int>(i);
                UserScrollController->SetData(std::move(rows));
                UserScrollController->JumpTo(own);
                return;
            }
            if (Services::IsEmptyResult(r)) return;
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this] { GetNearUsersByQuestion(); });
        });
}

bool TopQuestionDesignersUI::IsMyUser(std::int64_t userId) const {
    return _accountService && userId == _accountService->userId();
}

void TopQuestionDesignersUI::OpenUserRankModel(const RankModel& rankModel) {
    if (IsMyUser(rankModel.UserId)) return;
    if (links_.openUserDialogBox)
        links_.openUserDialogBox(Texts::Strings::UserDialogBoxTitle, rankModel.UserId, rankModel.DisplayName,
                          rankModel.AvatarPartIds, rankModel.Level, rankModel.Score, 15);
    PlayShellSound(playSound, Texts::Strings::AudioClick);
}

TopQuestionDesignersUI* TopQuestionDesignersUI::Build(GameObject* parent, Links links) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "TopQuestionDesignersUI", "PageTitle", "طراحان برتر");
    auto* root = frame.root;
    const float row = Size::buttonHeight - Spacing::small;
    const float top = frame.top + Size::buttonHeight - Spacing::small;
    auto* area = GameObject::Create("Rows", root);
    PlaceBetween(*area, top + row + Spacing::medium, Spacing::small);
    auto* list = Ranking::UserRankingListScrollController::Build(area);
    auto* mode = Widgets::MakeDropdownMenu("Dropdown", root, {"برترین‌ها", "اطراف من"});
    PlaceTop(*mode->gameObject(), row, top);
    mode->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page - Size::buttonWidth;

    auto* page = root->AddComponent<TopQuestionDesignersUI>();

    page->links_ = std::move(links);
    page->UserScrollController = list;
    page->dropdown = mode;
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::TopQuestionDesigners
