#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"

#include <algorithm>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Views/SwitchButton.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Groups/Games/Active/GroupActiveGameUI.h"
#include "Presentation/HomePage/Groups/Games/GroupGameWidgets.h"
#include "Presentation/HomePage/Groups/Games/History/GroupGameHistoryUI.h"
#include "Presentation/HomePage/Groups/Games/Search/GroupGameSearchUI.h"
#include "Presentation/HomePage/Groups/Games/SelectUsers/GroupGameSelectUsersUI.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IGroupGameService.h"

namespace Palquin::Presentation::HomePage::Groups::Games {

using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Domain::Enums::ApiResultCode;
using Domain::Enums::GroupGameState;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;
using Services::Models::GroupGames::GroupGameHistoryServiceOutput;

namespace {
// The group match page's own text for an empty list of finished matches.
constexpr const char* kNoMatchesToShow = "موردی برای نمایش وجود نداره";
}  // namespace

std::optional<GroupGameStatus> StatusOf(GroupGameState state) {
    switch (state) {
        case GroupGameState::HasGame: return GroupGameStatus::ActiveGame;
        case GroupGameState::Searching: return GroupGameStatus::Search;
        case GroupGameState::Idle: return GroupGameStatus::SelectUsers;
    }
    return std::nullopt;
}

Weak<GroupGameUI> GroupGameUI::instance_;

GroupGameUI::GroupGameUI() = default;

GroupGameUI::~GroupGameUI() {
    if (instance_.Get() == this) instance_.Reset();
}

void GroupGameUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                 Services::IGroupGameService& groupGameService, Platform::DI::DiContainer& container,
                                 Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    groupGameService_ = &groupGameService;
    parts_ = Platform::DI::PartInjector<Active::GroupActiveGameUI, Search::GroupGameSearchUI,
                                        SelectUsers::GroupGameSelectUsersUI>(container);
    _applicationService = &applicationService;
    if (groupGameStatusUI) container.Inject(*groupGameStatusUI);
    if (groupGameHistoryUI) container.Inject(*groupGameHistoryUI);
}

void GroupGameUI::Awake() {
    instance_ = this;
    if (auto* ready = readySwitch.Get())
        ready_ = ready->onSwitch.Subscribe([this](bool active) {
            Widgets::PlayClick();
            SetVolunteerState(active);
        });
    if (auto* b = historyButton.Get()) history_ = b->onClick.AddListener([this] { HistoryButton_OnClick(); });
    if (groupGameStatusUI) {
        boardError_ = groupGameStatusUI->onError.Subscribe([this](ApiResultCode) { CloseBoardAndReload(); });
        boardTimeUp_ = groupGameStatusUI->onTimeIsUp.Subscribe([this] { CloseBoardAndReload(); });
    }
}

void GroupGameUI::OnOpen(bool initial) {
    if (initial) gameObject()->SetActive(true);
    Show();
}

void GroupGameUI::OnClose() {
    gameObject()->SetActive(false);
    Hide();
    Page::OnClose();
}

void GroupGameUI::Show() {
    if (auto* bar = topBar.Get()) bar->SetActive(true);
    if (auto* area = content.Get()) area->SetActive(true);
    help_ = Widgets::SubscribeHelpButton([this] { OnHelpButtonClick(); });
}

void GroupGameUI::Hide() {
    if (auto* bar = topBar.Get()) bar->SetActive(false);
    if (auto* area = content.Get()) area->SetActive(false);
    help_.Reset();
}

void GroupGameUI::OnHelpButtonClick() { Widgets::OpenRules(coinRewardForWinning, coinRewardForTying, coinRewardForLosing); }

void GroupGameUI::Open(Core::Page::IPage*, GroupGameStatus status, const GroupStateServiceOutput& state) {
    UpdateUI(status, state);
}

void GroupGameUI::GetGroupGameState() {
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<GroupStateServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_](auto callback) { return games->GetGroupState(std::move(callback)); },
        [self = Weak<GroupGameUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (!r.isSucceeded) {
                auto prompt = page->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel);
                prompt->onRetry = [self] {
                    if (auto* p = self.Get()) p->GetGroupGameState();
                };
                prompt->onCancel = [self] {
                    if (auto* p = self.Get(); p && p->isOpen()) p->Close();
                };
                return;
            }
            if (r.resultCode != ApiResultCode::Ok || !r.output) {
                page->_serviceRunner->Prompt(Texts::Strings::ServerIsBusy, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            if (auto status = StatusOf(r.output->state)) page->UpdateUI(*status, *r.output);
        });
}

void GroupGameUI::DestroyPanels() {
    for (Platform::Engine::Component* panel : std::initializer_list<Platform::Engine::Component*>{
             selectUsers_.Get(), search_.Get(), active_.Get()})
        if (panel) {
            // Gone at once from the page's point of view; the object itself at the end of the frame.
            panel->gameObject()->SetActive(false);
            GameObject::Destroy(panel->gameObject());
        }
    selectUsers_ = nullptr;
    search_ = nullptr;
    active_ = nullptr;
}

void GroupGameUI::UpdateUI(GroupGameStatus status, const GroupStateServiceOutput& state) {
    gameDurationHours = state.gameDurationHours;
    participantNumbers = state.participantNumbers;
    coinRewardForLosing = state.coinRewardForLosing;
    coinRewardForTying = state.coinRewardForTying;
    coinRewardForWinning = state.coinRewardForWinning;
    gameEntryCoins = state.startGameCoins;
    DestroyPanels();
    groupGameStatus = status;
    if (auto* ready = readySwitch.Get()) ready->SetActive(state.userReadyState);
    auto* area = content.Get();
    switch (status) {
        case GroupGameStatus::ActiveGame: {
            auto* panel = activeGameTemplate.Instantiate<Active::GroupActiveGameUI>(area);
            if (!panel) return;
            parts_.Inject(*panel);
            active_ = panel;
            panel->Initialize(state, [self = Weak<GroupGameUI>(this)] {
                if (auto* p = self.Get()) p->StartGame();
            }, [self = Weak<GroupGameUI>(this)] {
                if (auto* p = self.Get()) p->GetGroupGameState();
            });
            return;
        }
        case GroupGameStatus::Search: {
            auto* panel = searchTemplate.Instantiate<Search::GroupGameSearchUI>(area);
            if (!panel) return;
            parts_.Inject(*panel);
            search_ = panel;
            panel->Initialize(state.users.value_or(std::vector<Services::Models::GroupGames::Users::GroupStateUserModel>{}),
                              [self = Weak<GroupGameUI>(this)](bool successful) {
                                  if (auto* p = self.Get()) p->OnSearchDone(successful);
                              });
            return;
        }
        case GroupGameStatus::SelectUsers: {
            auto* panel = selectUsersTemplate.Instantiate<SelectUsers::GroupGameSelectUsersUI>(area);
            if (!panel) return;
            parts_.Inject(*panel);
            selectUsers_ = panel;
            const auto self = Weak<GroupGameUI>(this);
            panel->Initialize(state, participantNumbers, _currentSelectedUsers, [self] {
                if (auto* p = self.Get()) p->StartSearch();
            }, [self](const GroupGameServiceOutput& game) {
                if (auto* p = self.Get()) p->ViewGameHistory(game);
            }, [self] {
                auto* p = self.Get();
                auto* selection = p ? p->selectUsers_.Get() : nullptr;
                if (!selection) return;
                std::vector<std::int64_t> ids;
                for (const auto& user : selection->GetSelectedUsers()) ids.push_back(user.id);
                p->_currentSelectedUsers = std::move(ids);
            });
            return;
        }
    }
}

void GroupGameUI::StartSearch() {
    auto* selection = selectUsers_.Get();
    if (!selection || !_serviceRunner || !groupGameService_) return;
    const auto users = selection->GetSelectedUsers();
    std::vector<std::int64_t> ids;
    for (const auto& user : users) ids.push_back(user.id);
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [games = groupGameService_, ids](auto callback) { return games->StartSearching(ids, std::move(callback)); },
        [self = Weak<GroupGameUI>(this), users](const ServiceResponse<void>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                page->DestroyPanels();
                auto* panel = page->searchTemplate.Instantiate<Search::GroupGameSearchUI>(page->content.Get());
                if (!panel) return;
                page->parts_.Inject(*panel);
                page->search_ = panel;
                panel->Initialize(users, [self](bool successful) {
                    if (auto* p = self.Get()) p->OnSearchDone(successful);
                });
                page->groupGameStatus = GroupGameStatus::Search;
                return;
            }
            auto* runner = page->_serviceRunner;
            switch (r.resultCode) {
                case ApiResultCode::UserNotFoundInGroup:
                    runner->Prompt(Texts::Strings::InvalidUserInGroupGame, RetryMode::NoRetry, MessageType::Error)->onClose =
                        [self] {
                            if (auto* p = self.Get()) p->GetGroupGameState();
                        };
                    return;
                case ApiResultCode::AlreadyExists:
                    runner->Prompt(Texts::Strings::GroupGameSearchStarted, RetryMode::NoRetry, MessageType::Error);
                    return;
                case ApiResultCode::PermissionNotAllowed:
                    runner->Prompt(Texts::Strings::PermissionNotAllowed, RetryMode::NoRetry, MessageType::Error);
                    return;
                default:
                    ServiceRunners::RetryOrRestart(*runner->Prompt(r, RetryMode::RetryOrQuit), r.isInternetNotReachable,
                                                   page->_applicationService, [self] {
                                                       if (auto* p = self.Get()) p->StartSearch();
                                                   });
            }
        });
}

void GroupGameUI::StartGame() {
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<GroupGameServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_](auto callback) { return games->GetCurrentGame(std::move(callback)); },
        [self = Weak<GroupGameUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                page->Hide();
                if (auto* board = page->groupGameStatusUI) {
                    board->Open(page);
                    board->Initialize(*r.output, WebSocket::GroupGameStatusViewMode::CurrentGame,
                                      page->gameDurationHours, page->gameEntryCoins);
                }
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound) {
                page->GetGroupGameState();
                return;
            }
            ServiceResponse<> failed = r;
            failed.isSucceeded = false;
            page->_serviceRunner->Prompt(failed, RetryMode::RetryOrCancel)->onRetry = [self] {
                if (auto* p = self.Get()) p->StartGame();
            };
        });
}

void GroupGameUI::SetVolunteerState(bool active) {
    if (!_serviceRunner || !groupGameService_) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [games = groupGameService_, active](auto callback) { return games->SetReadyState(active, std::move(callback)); },
        [self = Weak<GroupGameUI>(this), active](const ServiceResponse<void>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                if (auto* search = page->search_.Get()) search->SetCurrentUserVolunteerState(active);
                if (auto* selection = page->selectUsers_.Get()) selection->SetCurrentUserVolunteerState(active);
                return;
            }
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, page->_applicationService, [self, active] {
                                               if (auto* p = self.Get()) p->SetVolunteerState(active);
                                           });
        });
}

void GroupGameUI::HistoryButton_OnClick() {
    Widgets::PlayClick();
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<std::vector<GroupGameHistoryServiceOutput>>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_](auto callback) { return games->GetGameHistories(std::move(callback)); },
        [self = Weak<GroupGameUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (!r.isSucceeded) {
                ServiceResponse<> failed = r;
                page->_serviceRunner->Prompt(failed, RetryMode::NoRetry);
                return;
            }
            if (!r.output || r.output->empty()) {
                if (auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>())
                    box->Open(Texts::Strings::MessageBoxInfoTitle, kNoMatchesToShow, WarningMessageBox::BTN_OK_CANCEL);
                return;
            }
            page->Hide();
            if (auto* history = page->groupGameHistoryUI) {
                std::vector<GroupGameHistoryServiceOutput> newestFirst(r.output->rbegin(), r.output->rend());
                history->Open(page);
                history->Initialize(newestFirst);
            }
        });
}

void GroupGameUI::ViewGameHistory(const GroupGameServiceOutput& data) {
    Hide();
    if (auto* board = groupGameStatusUI) {
        board->Open(this);
        board->Initialize(data, WebSocket::GroupGameStatusViewMode::History, gameDurationHours, gameEntryCoins);
    }
}

void GroupGameUI::OnSearchDone(bool successful) {
    if (successful) GetGroupGameState();
}

void GroupGameUI::CloseBoardAndReload() {
    if (groupGameStatusUI && groupGameStatusUI->isOpen()) groupGameStatusUI->Close();
    GetGroupGameState();
}

// ---- the tree

namespace {

using namespace Theme;

Core::Views::SwitchViewState SwitchFace(GameObject* parent, const char* name, const char* caption, Color fill, Color label) {
    auto* face = MakePanel(name, parent, fill, Radius::pill);
    face->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    auto* text = MakeLabel("Label", face, caption, FontSize::body, label, Platform::UI::TextAlignment::Center);
    return {face->GetComponent<Platform::UI::Image>(), text};
}

}  // namespace

GroupGameUI* GroupGameUI::Build(GameObject* parent) {
    auto* root = MakePanel("GroupGameUI", parent, Palette::background);
    root->SetActive(false);
    // Below the home header (the page area starts under it), over the whole height: the match pages hide the bottom bar.
    Stretch(*root);

    auto* top = MakePanel("TopBar", root, Palette::surface);
    PlaceTop(*top, 140);
    auto* readyCaption = MakeLabel("ReadyCaption", top, "آماده رقابت گروهی:", FontSize::body, Palette::text);
    auto& rc = readyCaption->gameObject()->rectTransform();
    rc.anchorMin = {0.62f, 0};
    rc.anchorMax = {1, 1};
    rc.sizeDelta = {-Spacing::page, 0};
    rc.anchoredPosition = {-Spacing::page / 2, 0};
    auto* switchObject = GameObject::Create("ReadySwitch", top);
    PlaceAt(*switchObject, {-20, 0}, {200, 96});
    auto* switchImage = switchObject->AddComponent<Platform::UI::Image>();
    switchImage->color = Color::clear();
    switchImage->raycastTarget = true;
    auto* switchButton = switchObject->AddComponent<Platform::UI::Button>();
    switchButton->SetTargetGraphic(switchImage);
    auto on = SwitchFace(switchObject, "On", "هستم", Palette::successText, Palette::onPrimary);
    auto off = SwitchFace(switchObject, "Off", "نیستم", Palette::divider, Palette::text);
    auto* ready = switchObject->AddComponent<Core::Views::SwitchButton>(on, off, true);
    auto* history = MakeButton("HistoryButton", top, "رقابت‌های گذشته",
                               ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::caption, 300, 96, Radius::pill});
    auto& hr = history->gameObject()->rectTransform();
    hr.anchorMin = hr.anchorMax = {0, 0.5f};
    hr.pivot = {0, 0.5f};
    hr.anchoredPosition = {Spacing::page, 0};

    auto* area = GameObject::Create("Content", root);
    PlaceBetween(*area, 140 + Spacing::small, 0);

    auto* board = Status::GroupGameStatusUI::Build(parent, {.rewards = [] {
        auto* page = GroupGameUI::instance();
        if (!page) return Status::StarRewards{};
        return Status::StarRewards{page->coinRewardForWinning, page->coinRewardForTying, page->coinRewardForLosing};
    }});
    Stretch(*board->gameObject());
    auto* historyPage = History::GroupGameHistoryUI::Build(parent, {.groupGameStatusUI = board});
    Stretch(*historyPage->gameObject());

    auto* page = root->AddComponent<GroupGameUI>();
    page->topBar = top;
    page->content = area;
    page->readySwitch = ready;
    page->historyButton = history;
    page->groupGameStatusUI = board;
    page->groupGameHistoryUI = historyPage;
    page->selectUsersTemplate = Platform::UI::Template(
        "GroupGameSelectUsersUI", [](GameObject* p) { return SelectUsers::GroupGameSelectUsersUI::Build(p)->gameObject(); });
    page->searchTemplate =
        Platform::UI::Template("GroupGameSearchUI", [](GameObject* p) { return Search::GroupGameSearchUI::Build(p)->gameObject(); });
    page->activeGameTemplate =
        Platform::UI::Template("GroupActiveGameUI", [](GameObject* p) { return Active::GroupActiveGameUI::Build(p)->gameObject(); });
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games
