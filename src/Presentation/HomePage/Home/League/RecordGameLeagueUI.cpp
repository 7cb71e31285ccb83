/*
 * Loads and shows a record-game league: the tabs, the two period buttons and a retry all end in
 * Request, whose reply fills the list, countdown, own row, title and buttons together. A tab load
 * sets _leagueType and returns _pageIndex to page 1 at once, while paging moves _pageIndex only
 * when a reply succeeds. Build makes the tree and must come before InjectServices, which hands
 * services on to the widgets it finds. Start wires tabs and buttons; OnOpen reloads the selected
 * tab and listens to the header's help button until OnClose.
 */
#include "Presentation/HomePage/Home/League/RecordGameLeagueUI.h"

#include <fmt/format.h>

#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Home/League/LeagueItemView.h"
#include "Presentation/HomePage/Home/League/LeagueScrollController.h"
#include "Presentation/HomePage/Home/League/LeagueTab.h"
#include "Presentation/HomePage/Home/League/LeagueTimer.h"
#include "Presentation/HomePage/Home/League/LeagueView.h"
#include "Presentation/HomePage/Home/League/RankRow.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::League {

using Platform::Engine::GameObject;
using Services::Infrastructure::ServerTime;
using Output = std::optional<Services::Models::Leagues::LeagueServiceOutput>;

const char* const RecordGameLeagueUI::helpMessage = Texts::Strings::LeagueRules;

void RecordGameLeagueUI::InjectServices(Services::IAccountService& accountService,
                                        Applications::IApplicationService& applicationService,
                                        ServiceRunners::ServiceRunner& serviceRunner,
                                        Platform::DI::DiContainer& diContainer,
                                        Services::ILeagueService& leagueService,
                                        Services::IStartupService& startupService) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _leagueService = &leagueService;
    _startupService = &startupService;
    // Both widgets are skipped when null, so injecting before Build has set these fields would
    // leave them without their services.
    if (leagueScrollController) diContainer.Inject(*leagueScrollController);
    if (selfLeagueItemView) selfLeagueItemView->Inject(LeagueItemView::Parts(diContainer));
}

// Stores the category and its heading without asking for anything; the new id takes effect with
// the next request. A category without a title gives an empty heading.
void RecordGameLeagueUI::SetData(const Category& category) {
    _data = category;
    if (pageTitle) pageTitle->SetText(category.title.value_or(""));
}

void RecordGameLeagueUI::Start() {
    if (tabContainer) {
        // Subscribed before Initialize, so a selection made during initialisation also reaches the
        // handler.
        tabSelect_ = tabContainer->onSelect.Subscribe(
            [this](bool initial, bool skipped) { UserTabContainer_OnSelect(initial, skipped); });
        tabContainer->Initialize();
    }
    if (leagueScrollController)
        leagueScrollController->onClick = [this](const LeagueModel& row) { OpenUserRankModel(row); };
    if (nextButton) {
        // Dropping earlier listeners keeps one handler on the button, so one tap sends one
        // request.
        nextButton->onClick.Clear();
        next_ = nextButton->onClick.AddListener([this] { NextHistory(); });
    }
    if (backButton) {
        backButton->onClick.Clear();
        back_ = backButton->onClick.AddListener([this] { BackHistory(); });
    }
}

// Each opening starts again at page 1 of the selected tab, whatever period was shown before the
// page closed.
void RecordGameLeagueUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    LoadSelectedTab();
    if (auto* h = ActiveHeader()) help_ = h->onHelpButtonClick.Subscribe([this] { OnHelpButtonClick(); });
}

void RecordGameLeagueUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
    ResetValues();
    // The header outlives this page's visit, so the subscription ends here; otherwise its help
    // button would still call a closed page.
    help_.Reset();
}

void RecordGameLeagueUI::UserTabContainer_OnSelect(bool, bool) { LoadSelectedTab(); }

void RecordGameLeagueUI::LoadSelectedTab() {
    // -1 stands for no tab container and falls to the default case, which leaves type, page and
    // view untouched.
    const int selected = tabContainer ? tabContainer->selectedIndex() : -1;
    switch (selected) {
        case 2:
            ResetValues();
            GetMonthlyTopUsers(LeagueType::Monthly, PageIndex::Page1);
            break;
        case 1:
            ResetValues();
            GetWeeklyTopUsers(LeagueType::Weekly, PageIndex::Page1);
            break;
        case 0:
            ResetValues();
            GetDailyTopUsers(LeagueType::Daily, PageIndex::Page1);
            break;
        default: return;
    }
    // The tab index doubles as the enum value, so the tabs must keep the order daily, weekly,
    // monthly. The reply reads this field for the countdown and title.
    _leagueType = static_cast<LeagueType>(selected);
    _pageIndex = PageIndex::Page1;
}

// Used for paging and for the weekly retry. It leaves _leagueType alone, so callers pass the type
// already selected; a type other than these three only clears the view.
void RecordGameLeagueUI::GetTopUsers(LeagueType leagueType, PageIndex page) {
    ResetValues();
    switch (leagueType) {
        case LeagueType::Daily: GetDailyTopUsers(leagueType, page); break;
        case LeagueType::Weekly: GetWeeklyTopUsers(leagueType, page); break;
        case LeagueType::Monthly: GetMonthlyTopUsers(leagueType, page); break;
        default: break;
    }
}

void RecordGameLeagueUI::GetDailyTopUsers(LeagueType leagueType, PageIndex page) {
    Request(leagueType, page, &Services::ILeagueService::GetRecordGameDailyTopUsers, false);
}

void RecordGameLeagueUI::GetWeeklyTopUsers(LeagueType leagueType, PageIndex page) {
    Request(leagueType, page, &Services::ILeagueService::GetRecordGameWeeklyTopUsers, true);
}

void RecordGameLeagueUI::GetMonthlyTopUsers(LeagueType leagueType, PageIndex page) {
    Request(leagueType, page, &Services::ILeagueService::GetRecordGameMonthlyTopUsers, false);
}

// Common path of the three leagues; `query` is the service method to call. The list is emptied
// even when the services are not injected yet, in which case nothing is asked for.
void RecordGameLeagueUI::Request(LeagueType leagueType, PageIndex page, Query query, bool retryThroughReset) {
    if (leagueScrollController) leagueScrollController->SetData({});
    if (!_serviceRunner || !_leagueService) return;
    // Copied into the call, so a SetData during the wait does not change the request under way. A
    // retry comes back through here and reads the category afresh. Without a category the query
    // gets no id.
    const auto categoryId = _data ? _data->id : std::nullopt;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, categoryId, page, query](auto callback) {
            return (_leagueService->*query)(categoryId, page, std::move(callback));
        },
        [this, leagueType, page, query, retryThroughReset](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // Set before the countdown, title and buttons below, since all three read it.
                // Failed or empty replies never get here, so the period buttons still count from
                // the previous page.
                _pageIndex = page;
                std::vector<LeagueModel> rows;
                if (r.output)
                    for (const auto& u : r.output->topUsers)
                        rows.push_back(ToLeagueModel(u, IsMyUser(u.userId)));
                if (leagueScrollController) leagueScrollController->SetData(std::move(rows));
                // A success without output passes the current time as the end, leaving no time to
                // count down; the list is then empty and the own row hidden.
                if (leagueTimer)
                    leagueTimer->RemainderTime(_leagueType, ServerTime::now(),
                                               r.output ? r.output->endDate : ServerTime::now(), _pageIndex);
                if (selfLeagueItemView) {
                    if (r.output && r.output->user) {
                        const auto& u = *r.output->user;
                        SetLeagueRow(*selfLeagueItemView, ToLeagueModel(u, IsMyUser(u.userId)));
                        // Null is passed for the medal image, so only the row background is given
                        // for tinting, marked as the player's own row.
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
            // An empty result leaves the list cleared by this request, and the page index and
            // buttons as they were.
            if (Services::IsEmptyResult(r)) return;
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, leagueType, page, query, retryThroughReset] {
                                                  // The weekly league goes through GetTopUsers, which
                                                  // clears countdown, own row and title again; the
                                                  // other two repeat the request directly. The list is
                                                  // emptied either way.
                                                  if (retryThroughReset) GetTopUsers(leagueType, page);
                                                  else Request(leagueType, page, query, false);
                                              });
        });
}

// Higher pages are older: from page 1 this asks for page 2. There is no upper check here;
// CheckButton hides the button on page 4. Two taps before the reply both ask for page 2, because
// the index has not moved yet.
void RecordGameLeagueUI::BackHistory() {
    GetTopUsers(_leagueType, static_cast<PageIndex>(static_cast<int>(_pageIndex) + 1));
}

// The reverse step, from page 3 to page 2. Page 1 is guarded only by the hidden button.
void RecordGameLeagueUI::NextHistory() {
    GetTopUsers(_leagueType, static_cast<PageIndex>(static_cast<int>(_pageIndex) - 1));
}

// Runs only after a successful reply, so during a request the buttons still match the previous
// page.
void RecordGameLeagueUI::CheckButton() {
    if (nextButton) nextButton->gameObject()->SetActive(_pageIndex != PageIndex::Page1);
    if (backButton) backButton->gameObject()->SetActive(_pageIndex != PageIndex::Page4);
}

void RecordGameLeagueUI::ShowTitle() {
    // Rows follow the league type and columns the page less one: weekly (1) on page 3 reads
    // titles[1][2], two weeks ago. Page 1 is the current period and has no caption.
    static const char* const titles[3][4] = {
        {"", "یک روز قبل", "دو روز قبل", "سه روز قبل"},
        {"", "یک هفته قبل", "دو هفته قبل", "سه هفته قبل"},
        {"", "یک ماه قبل", "دو ماه قبل", "سه ماه قبل"},
    };
    const int type = static_cast<int>(_leagueType);
    const int page = static_cast<int>(_pageIndex);
    // Values outside the table leave the old title standing instead of reading past the array.
    if (type < 0 || type > 2 || page < 1 || page > 4 || !title) return;
    title->SetText(titles[type][page - 1]);
}

// Leaves the list, page index and buttons alone; Request empties the list itself. After OnClose
// the old rows therefore stay in the hidden page until the next request.
void RecordGameLeagueUI::ResetValues() {
    if (leagueTimer) leagueTimer->HiddenValues();
    if (selfLeagueItemView) selfLeagueItemView->gameObject()->SetActive(false);
    if (title) title->SetText("");
}

bool RecordGameLeagueUI::IsMyUser(std::int64_t userId) const {
    // Without an account service no row counts as the player's own.
    return _accountService && userId == _accountService->userId();
}

void RecordGameLeagueUI::OpenUserRankModel(const LeagueModel& rankModel) {
    // A tap on the own row ends here, without a dialog or a sound. For other players the sound
    // plays even when no dialog callback was given.
    if (IsMyUser(rankModel.userId)) return;
    if (links_.openUserDialogBox)
        links_.openUserDialogBox("کاربر", rankModel.userId, rankModel.displayName, rankModel.avatarPartIds, rankModel.level,
                          rankModel.score, 15);
    Play("AudioClick");
}

std::string RecordGameLeagueUI::HelpText() const {
    // Default settings stand in until the game data is there, so the text can be built at any
    // time.
    Services::Models::Startup::SettingsServiceModel none;
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    const auto& s = data ? data->settings : none;
    // The template is checked only at run time, and fmt throws if it names an argument that is not
    // passed. The order is first to third prize for day, then week, then month.
    return fmt::format(fmt::runtime(helpMessage), s.dayFirstUserCoinReward, s.daySecondUserCoinReward,
                       s.dayThirdUserCoinReward, s.weekFirstUserCoinReward, s.weekSecondUserCoinReward,
                       s.weekThirdUserCoinReward, s.monthFirstUserCoinReward, s.monthSecondUserCoinReward,
                       s.monthThirdUserCoinReward);
}

void RecordGameLeagueUI::OnHelpButtonClick() {
    Play("AudioClick");
    if (auto* h = ActiveHeader()) h->OpenHelpBalloonBox(helpTitle, HelpText());
}

Header::Header* RecordGameLeagueUI::ActiveHeader() const { return ShellHeader(header); }

void RecordGameLeagueUI::Play(const std::string& sound) const { PlayShellSound(playSound, sound); }

RecordGameLeagueUI* RecordGameLeagueUI::Build(GameObject* parent, Links links) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "RecordGameLeagueUI", "PageTitle", "");
    auto* root = frame.root;
    auto* heading = frame.heading;
    const float top = frame.top;

    auto* strip = MakePanel("Tabs", root, Color::clear());
    PlaceTop(*strip, 110, top + 120);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    // The indexes 0 to 2 are the values LoadSelectedTab switches on and casts to LeagueType;
    // reordering the tabs means changing both.
    std::vector<Core::Views::Tabs::TabButton*> tabs{MakeLeagueTab(strip, "DailyTab", "روزانه", 0, 3),
                                                    MakeLeagueTab(strip, "WeeklyTab", "هفتگی", 1, 3),
                                                    MakeLeagueTab(strip, "MonthlyTab", "ماهانه", 2, 3)};
    // Initialisation is left to Start, which subscribes to the selection first.
    auto* tabContainer =
        strip->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[0], /*autoInitialize=*/false);

    auto* periods = MakePanel("Periods", root, Color::clear());
    PlaceTop(*periods, Size::buttonHeight, top + 250);
    auto* back = MakeButton("BackButton", periods, "دوره قبل", Styles::secondaryButton);
    PlaceAt(*back->gameObject(), {360, 0}, {300, Size::buttonHeight - Spacing::small});
    auto* next = MakeButton("NextButton", periods, "دوره بعد", Styles::secondaryButton);
    PlaceAt(*next->gameObject(), {-360, 0}, {300, Size::buttonHeight - Spacing::small});
    // The page begins at the current period, which has nothing newer; CheckButton shows the button
    // once an older page has loaded.
    next->gameObject()->SetActive(false);
    auto* periodTitle = MakeLabel("Title", periods, "", FontSize::body, Palette::textMuted,
                                  Platform::UI::TextAlignment::Center);
    PlaceAt(*periodTitle->gameObject(), {0, 0}, {400, Size::buttonHeight});

    auto* timer = LeagueTimer::Build(root);
    PlaceTop(*timer->gameObject(), LeagueTimer::height, top + 375);

    auto* listArea = MakePanel("Rows", root, Color::clear());
    // The lower margin of one row height plus spacing keeps the list clear of the own row placed
    // at the bottom.
    PlaceBetween(*listArea, top + 495, Size::rowHeight + Spacing::medium);
    auto* list = LeagueScrollController::Build(listArea);

    auto* selfArea = MakePanel("Self", root, Color::clear());
    PlaceBottom(*selfArea, Size::rowHeight, Spacing::small);
    auto* self = LeagueItemView::Build(selfArea, "SelfLeagueItemView");
    Stretch(*self->gameObject());
    // Stays hidden until a reply brings a row for the player.
    self->gameObject()->SetActive(false);

    // Added once the widgets exist, then given its references. Services, header and sound callback
    // are not set here and remain for the caller.
    auto* page = root->AddComponent<RecordGameLeagueUI>();

    page->links_ = std::move(links);
    page->backButton = back;
    page->nextButton = next;
    page->leagueScrollController = list;
    page->leagueTimer = timer;
    page->selfLeagueItemView = self;
    page->tabContainer = tabContainer;
    page->title = periodTitle;
    page->pageTitle = heading;
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::League
