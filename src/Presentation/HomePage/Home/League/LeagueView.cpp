#include "Presentation/HomePage/Home/League/LeagueView.h"

#include <vector>

#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Home/League/LeagueItemView.h"
#include "Presentation/HomePage/Home/League/LeagueScrollController.h"
#include "Presentation/HomePage/Home/League/LeagueTab.h"
#include "Presentation/HomePage/Home/League/LeagueTimer.h"
#include "Presentation/HomePage/Home/League/RankRow.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::League {

using Platform::Engine::GameObject;
using Services::ILeagueService;
using Services::Infrastructure::ServerTime;
using Output = std::optional<Services::Models::Leagues::LeagueServiceOutput>;

LeagueModel ToLeagueModel(const Services::Models::Leagues::LeagueServiceOutput::UserServiceOutput& u, bool isMyUser) {
    return {u.avatarPartIds, u.displayName, isMyUser, u.leagueScore, u.level, u.rank, u.score, u.userId};
}

void SetLeagueRow(LeagueItemView& view, const LeagueModel& row) {
    view.Set(row.rank, row.userId, row.displayName, row.avatarPartIds, row.level, row.score, 0, row.isMyUser,
             row.leagueScore);
}

void LeagueView::InjectServices(Services::IAccountService& accountService,
                                Applications::IApplicationService& applicationService,
                                ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                                Services::ILeagueService& leagueService, Services::IStartupService&) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _leagueService = &leagueService;
    if (leagueScrollController) container.Inject(*leagueScrollController);
    if (selfLeagueItemView) selfLeagueItemView->Inject(LeagueItemView::Parts(container));
}

void LeagueView::Start() {
    if (tabContainer) {
        tabSelect_ = tabContainer->onSelect.Subscribe(
            [this](bool initial, bool skipped) { UserTabContainer_OnSelect(initial, skipped); });
        if (!tabContainer->initialized()) tabContainer->Initialize();
    }
    InitializeLeagueList();
    RegisterOnClick();
}

void LeagueView::InitializeLeagueList() {
    if (leagueScrollController)
        leagueScrollController->onClick = [this](const LeagueModel& row) { OpenUserRankModel(row); };
}

void LeagueView::RegisterOnClick() {
    if (nextButton) {
        nextButton->onClick.Clear();
        next_ = nextButton->onClick.AddListener([this] { NextHistory(); });
    }
    if (backButton) {
        backButton->onClick.Clear();
        back_ = backButton->onClick.AddListener([this] { BackHistory(); });
    }
}

bool LeagueView::isShown() const { return canvasGroup && canvasGroup->alpha > 0; }

void LeagueView::OnOpen() {
    ResetValues();
    gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
        canvasGroup->interactable = true;
    }
    if (!tabContainer || tabContainer->selectedIndex() < 0) return;
    UserTabContainer_OnSelect(false, true);
}

void LeagueView::OnClose() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
}

void LeagueView::UserTabContainer_OnSelect(bool, bool) {
    const int selected = tabContainer ? tabContainer->selectedIndex() : -1;
    const auto* period = PeriodOf(static_cast<LeagueType>(selected));
    if (!period) return;
    ResetValues();
    Request(*period, PageIndex::Page1);
    _leagueType = period->type;
    _pageIndex = PageIndex::Page1;
}

const LeagueView::Period* LeagueView::PeriodOf(LeagueType type) const {
    for (const auto& p : periods_)
        if (p.type == type) return &p;
    return nullptr;
}

void LeagueView::GetTopUsers(LeagueType leagueType, PageIndex page) {
    ResetValues();
    if (const auto* period = PeriodOf(leagueType)) Request(*period, page);
}

void LeagueView::Request(const Period& period, PageIndex page) {
    if (!_serviceRunner || !_leagueService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, query = period.query, page](auto callback) { return (_leagueService->*query)(page, std::move(callback)); },
        [this, &period, page](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                _pageIndex = page;
                std::vector<LeagueModel> rows;
                if (r.output)
                    for (const auto& u : r.output->topUsers) rows.push_back(ToLeagueModel(u, IsMyUser(u.userId)));
                if (leagueScrollController) leagueScrollController->SetData(std::move(rows));
                if (leagueTimer)
                    leagueTimer->RemainderTime(_leagueType, ServerTime::now(),
                                               r.output ? r.output->endDate : ServerTime::now(), _pageIndex);
                if (selfLeagueItemView) {
                    if (r.output && r.output->user) {
                        SetLeagueRow(*selfLeagueItemView, ToLeagueModel(*r.output->user, IsMyUser(r.output->user->userId)));
                        TintRankRow(nullptr, selfLeagueItemView->background, true);
                        selfLeagueItemView->gameObject()->SetActive(true);
                    } else {
                        selfLeagueItemView->gameObject()->SetActive(false);
                    }
                }
                ShowTitle();
                CheckButton();
                return;
            }
            if (Services::IsEmptyResult(r)) return;
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this, &period, page] {
                if (period.retryThroughReset) GetTopUsers(period.type, page);
                else Request(period, page);
            });
        });
}

void LeagueView::NextHistory() {
    GetTopUsers(_leagueType, static_cast<PageIndex>(static_cast<int>(_pageIndex) - 1));
}

void LeagueView::BackHistory() {
    GetTopUsers(_leagueType, static_cast<PageIndex>(static_cast<int>(_pageIndex) + 1));
}

void LeagueView::ResetValues() {
    if (leagueTimer) leagueTimer->HiddenValues();
    if (selfLeagueItemView) selfLeagueItemView->gameObject()->SetActive(false);
    if (title) title->SetText("");
}

void LeagueView::CheckButton() {
    if (nextButton) nextButton->gameObject()->SetActive(_pageIndex != PageIndex::Page1);
    if (backButton) backButton->gameObject()->SetActive(_pageIndex != PageIndex::Page4);
}

void LeagueView::ShowTitle() {
    const auto* period = PeriodOf(_leagueType);
    const int page = static_cast<int>(_pageIndex);
    if (!period || page < 1 || page > 4 || !title) return;
    title->SetText(period->titles[page - 1]);
}

bool LeagueView::IsMyUser(std::int64_t userId) const {
    return _accountService && userId == _accountService->userId();
}

void LeagueView::OpenUserRankModel(const LeagueModel& rankModel) {
    if (IsMyUser(rankModel.userId)) return;
    if (openUserDialogBox)
        openUserDialogBox("کاربر", rankModel.userId, rankModel.displayName, rankModel.avatarPartIds, rankModel.level,
                          rankModel.score, 15);
    if (playSound) playSound("AudioClick");
}

// ---- the two leagues

namespace {

// clang-format off
constexpr LeagueView::Period kRankPeriods[] = {
    {LeagueType::Daily,   &ILeagueService::GetDailyTopUsers,   false, {"", "یک روز قبل", "دو روز قبل", "سه روز قبل"}},
    {LeagueType::Weekly,  &ILeagueService::GetWeeklyTopUsers,  true,  {"", "یک هفته قبل", "دو هفته قبل", "سه هفته قبل"}},
    {LeagueType::Monthly, &ILeagueService::GetMonthlyTopUsers, false, {"", "یک ماه قبل", "دو ماه قبل", "سه ماه قبل"}},
};
constexpr LeagueView::Period kRealtimePeriods[] = {
    {LeagueType::Daily,    &ILeagueService::GetRealtimeMiniGameDailyTopUsers,    false, {"", "یک روز قبل", "دو روز قبل", "سه روز قبل"}},
    {LeagueType::Weekly,   &ILeagueService::GetRealtimeMiniGameWeeklyTopUsers,   true,  {"", "یک هفته قبل", "دو هفته قبل", "سه هفته قبل"}},
    {LeagueType::Monthly,  &ILeagueService::GetRealtimeMiniGameMonthlyTopUsers,  false, {"", "یک ماه قبل", "دو ماه قبل", "سه ماه قبل"}},
    {LeagueType::Seasonly, &ILeagueService::GetRealtimeMiniGameSeasonalTopUsers, false, {"", "فصل قبل", "دو فصل قبل", "سه فصل قبل"}},
};
// clang-format on
constexpr const char* kRankTabs[] = {"روزانه", "هفتگی", "ماهانه"};
constexpr const char* kRealtimeTabs[] = {"روزانه", "هفتگی", "ماهانه", "فصلی"};

}  // namespace

RankLeague::RankLeague() : LeagueView(kRankPeriods) {}
RealtimeLeague::RealtimeLeague() : LeagueView(kRealtimePeriods) {}

void LeagueView::BuildTree(LeagueView& view, GameObject* object, std::span<const char* const> tabCaptions) {
    using namespace Theme;
    auto* group = object->GetComponent<Platform::UI::CanvasGroup>();
    if (!group) group = object->AddComponent<Platform::UI::CanvasGroup>();

    auto* strip = MakePanel("Tabs", object, Color::clear());
    PlaceTop(*strip, Size::buttonHeight - Spacing::small, 0);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    std::vector<Core::Views::Tabs::TabButton*> tabs;
    static constexpr const char* names[] = {"DailyTab", "WeeklyTab", "MonthlyTab", "SeasonlyTab"};
    const int count = static_cast<int>(tabCaptions.size());
    for (int i = 0; i < count; ++i) tabs.push_back(MakeLeagueTab(strip, names[i], tabCaptions[i], i, count));
    auto* tabContainer = strip->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[0], /*autoInitialize=*/false);

    const float periodsTop = Size::buttonHeight + Spacing::small;
    auto* periods = MakePanel("Periods", object, Color::clear());
    PlaceTop(*periods, Size::buttonHeight, periodsTop);
    const float side = Size::buttonWidth / 2;
    auto* back = MakeButton("BackButton", periods, "دوره قبل", Styles::secondaryButton);
    PlaceAt(*back->gameObject(), {Size::designWidth / 2 - Spacing::page - side / 2, 0},
            {side, Size::buttonHeight - Spacing::small});
    auto* next = MakeButton("NextButton", periods, "دوره بعد", Styles::secondaryButton);
    PlaceAt(*next->gameObject(), {-(Size::designWidth / 2 - Spacing::page - side / 2), 0},
            {side, Size::buttonHeight - Spacing::small});
    next->gameObject()->SetActive(false);
    auto* periodTitle =
        MakeLabel("Title", periods, "", FontSize::body, Palette::textMuted, Platform::UI::TextAlignment::Center);
    PlaceAt(*periodTitle->gameObject(), {0, 0}, {Size::designWidth - 4 * side / 2 - 2 * Spacing::page, Size::buttonHeight});

    const float timerTop = periodsTop + Size::buttonHeight + Spacing::small;
    auto* timer = LeagueTimer::Build(object);
    PlaceTop(*timer->gameObject(), LeagueTimer::height, timerTop);

    auto* listArea = MakePanel("Rows", object, Color::clear());
    PlaceBetween(*listArea, timerTop + LeagueTimer::height + Spacing::small, Size::rowHeight + Spacing::medium);
    auto* list = LeagueScrollController::Build(listArea);

    auto* selfArea = MakePanel("Self", object, Color::clear());
    PlaceBottom(*selfArea, Size::rowHeight, Spacing::small);
    auto* self = LeagueItemView::Build(selfArea, "SelfLeagueItemView");
    Stretch(*self->gameObject());
    self->gameObject()->SetActive(false);

    view.backButton = back;
    view.nextButton = next;
    view.leagueScrollController = list;
    view.leagueTimer = timer;
    view.selfLeagueItemView = self;
    view.tabContainer = tabContainer;
    view.title = periodTitle;
    view.canvasGroup = group;
    group->alpha = 0;
    group->blocksRaycasts = false;
}

RankLeague* RankLeague::Build(GameObject* parent) {
    auto* object = GameObject::Create("RankLeague", parent);
    Theme::Stretch(*object);
    auto* view = object->AddComponent<RankLeague>();
    BuildTree(*view, object, kRankTabs);
    return view;
}

RealtimeLeague* RealtimeLeague::Build(GameObject* parent) {
    auto* object = GameObject::Create("RealtimeLeague", parent);
    Theme::Stretch(*object);
    auto* view = object->AddComponent<RealtimeLeague>();
    BuildTree(*view, object, kRealtimeTabs);
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Home::League
