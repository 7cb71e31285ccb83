#include "Presentation/HomePage/HomePageUI.h"

#include <stdexcept>
#include <utility>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Logs/LoggerWrapper.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/Counter.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/SignalR/HubConnection.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Input.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/Notifications/NotificationManager.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/HomePage/PageNames.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GameHubBinder.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/GroupHubBinder.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Services/IDailyRewardsService.h"
#include "Presentation/HomePage/Dialogs/DailyRewardDialog/DailyRewardDialogBox.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"

namespace Palquin::Presentation::HomePage {

using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Engine::Weak;
using ServiceRunners::AsyncTaskPriority;
using ServiceRunners::ButtonType;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

Weak<HomePageUI> HomePageUI::instance_;

namespace {
const Core::Logs::LoggerWrapper& Log() {
    static const Core::Logs::LoggerWrapper log("HomePageUI", false);
    return log;
}

bool IsConnected(const WebSocket::IHub& hub) {
    auto* connection = hub.connection();
    return connection && connection->state() == Platform::SignalR::HubConnectionState::Connected;
}

// Disconnects the game hub, then the group hub, each after the previous one
// has stopped. A plain function: the page is gone by the time it goes on.
Routine DisconnectHubs(WebSocket::IHub& gameHub, WebSocket::IHub& groupHub) {
    auto gameStop = gameHub.Disconnect();
    co_await gameStop;
    auto groupStop = groupHub.Disconnect();
    co_await groupStop;
}

// Holds the runner's queue until the game hub is connected. After
// `timeout` seconds of unscaled time without it, asks whether to wait again or
// quit; the queue stays held while the question is open. Ends at once when the
// home page has gone (another scene runs its own work).
Routine WatchGameHub(WebSocket::IHub& gameHub, ServiceRunners::ServiceRunner& runner,
                     Applications::IApplicationService& application, Weak<HomePageUI> page, double timeout) {
    double since = Platform::Engine::Time::unscaledTime();
    while (!IsConnected(gameHub) && page.Get()) {
        if (Platform::Engine::Time::unscaledTime() - since >= timeout) {
            Log().w("the game hub did not connect in time");
            auto prompt = runner.Prompt(HomePageUI::gameHubLostText, RetryMode::RetryOrQuit, MessageType::Error);
            // Answered, or made moot: the hub came back meanwhile, which is what a
            // retry waits for, so the prompt closes itself as if retry was chosen.
            Platform::Engine::WaitUntil answered([prompt, &gameHub] {
                return prompt->selectedButton.has_value() || IsConnected(gameHub);
            });
            co_await answered;
            if (!prompt->selectedButton) {
                if (auto* box = prompt->messageBox.Get(); box && box->yesButton.Get())
                    box->OnButtonClick(box->yesButton.Get());
                continue;
            }
            if (prompt->selectedButton == ButtonType::Quit) {
                application.Quit();
                co_return;
            }
            since = Platform::Engine::Time::unscaledTime();
            continue;
        }
        co_await NextFrame{};
    }
}
// Hands the shell to the queue of waiting dialogs, when the scene has one.
struct ShellOfQueue {
    Core::Page::Page* shell;
    void InjectServices(std::vector<Notifications::DialogBoxQueue*> queues) {
        for (auto* queue : queues) queue->SetHomePageUI(shell);
    }
};

}  // namespace

void HomePageUI::InjectServices(Applications::IApplicationService& applicationService,
                                Services::IStartupHelperService& startupHelperService, WebSocket::IGameHub& gameHub,
                                WebSocket::IGroupHub& groupHub, Services::IDailyRewardsService& dailyRewardService,
                                Platform::DI::DiContainer& container, ServiceRunners::ServiceRunner& serviceRunner,
                                Services::Infrastructure::ResponsePreprocessorService& responsePreprocessorService,
                                WebSocket::RealtimeInformativeGameHubBinder& realtimeInformativeGameHubBinder,
                                WebSocket::HubCloseHandler& hubCloseHandler, WebSocket::GameHubBinder& gameHubBinder,
                                WebSocket::GroupHubBinder& groupHubBinder, Services::IStartupService& startupService,
                                WebSocket::IRealtimeMiniGameHub& realtimeMiniGameHub) {
    _applicationService = &applicationService;
    _startupHelperService = &startupHelperService;
    _gameHub = &gameHub;
    _groupHub = &groupHub;
    _dailyRewardsService = &dailyRewardService;
    parts_ = Platform::DI::PartInjector<Dialogs::DailyRewardDialogBox>(container);
    _serviceRunner = &serviceRunner;
    runnerHandle_ = &serviceRunner;
    _responsePreprocessorService = &responsePreprocessorService;
    _realtimeInformativeGameHubBinder = &realtimeInformativeGameHubBinder;
    _hubCloseHandler = &hubCloseHandler;
    _gameHubBinder = &gameHubBinder;
    _groupHubBinder = &groupHubBinder;
    _startupService = &startupService;
    _realtimeMiniGameHub = &realtimeMiniGameHub;

    // The queue of dialogs waiting for the game list asks this shell what is in front.
    ShellOfQueue shellOfQueue{this};
    container.Inject(shellOfQueue);

    _gameHub->Initialize();
    _hubCloseHandler->Add(*_gameHub);
    _groupHub->Initialize();
    _realtimeMiniGameHub->Initialize();
}

HomePageUI* HomePageUI::Build(Platform::Engine::GameObject* canvas, Links links) {
    auto* page = canvas->AddComponent<HomePageUI>();
    page->Link(std::move(links));
    return page;
}

WebSocket::INotificationManager* HomePageUI::notificationManager() const { return links_.notificationManager.Get(); }

void HomePageUI::Awake() {
    instance_ = this;
    Platform::Engine::Application::SetSleepTimeout(Platform::Engine::SleepTimeout::NeverSleep);
}

void HomePageUI::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
    Page::OnDestroy();
}

void HomePageUI::Start() { StartCoroutine(SceneStart()); }

Routine HomePageUI::SceneStart() {
    if (bottomNavigation()) bottomNavigation()->Initialize();
    UpdateUnreadSettingsCounter();
    if (header()) {
        headerBack_ = header()->onBackButtonClick.Subscribe([this] { OnBackButtonClick(); });
        headerCoins_ = header()->onCoinsButtonClick.Subscribe([this] { OpenShopUI(ShopGroupType::Coin); });
        header()->SetButtonsVisibility(Header::HeaderButtonVisibility::AllExceptBack);
        header()->SetVisibility(true);
    }
    if (bottomNavigation()) bottomNavigation()->SetVisibility(true);
    Open(nullptr);
    ShowDailyRewardDialog([] {});
    if (_responsePreprocessorService)
        notInGroup_ = _responsePreprocessorService->onYouAreNotInGroup.Subscribe([this] { OnYouAreNotInGroup(); });
    if (links_.playBackgroundMusic) links_.playBackgroundMusic();
    auto prepare = PrepareHubs();
    co_await prepare;
}

Routine HomePageUI::PrepareHubs() {
    if (!_gameHub) co_return;
    // Completes once connected, however many tries that takes.
    auto connect = _gameHub->Connect();
    co_await connect;
    gameHubConnect_ = _gameHub->onConnect.Subscribe([this](WebSocket::IHub&, bool initialConnect) {
        if (!initialConnect) GetGameDataOnHubConnection();
    });
    gameHubReconnect_ = _gameHub->onReconnect.Subscribe(
        [this](WebSocket::IHub&, const std::optional<std::string>&) { GetGameDataOnHubConnection(); });
    WebSocket::IGameMenuUI* gameMenu = homeUI() ? homeUI()->gameMenu() : nullptr;
    _gameHubBinder->SetNotificationManager(notificationManager());
    _groupHubBinder->SetNotificationManager(notificationManager());
    _gameHubBinder->Bind();
    _gameHubBinder->SetDependencies(gameMenu, this, groupContainerUI());
    _groupHubBinder->Bind();
    _groupHubBinder->SetGroupContainer(groupContainerUI());
    _groupHubBinder->SetHomePageUI(this);
    _realtimeInformativeGameHubBinder->Bind();
    _realtimeInformativeGameHubBinder->SetCompetitionUI(realtimeCompetitionUI());
    serviceRunnerRunning_ = _serviceRunner->onRunning.Subscribe(
        [this](bool silentMode, AsyncTaskPriority priority) { ServiceRunner_OnRunning(silentMode, priority); });
    hubsPrepared_ = true;
}

void HomePageUI::OnEnable() {
    if (!bottomNavigation()) return;
    bottomNavigationSelect_ = bottomNavigation()->onSelect.Subscribe(
        [this](bool initial, bool transitionSkipped) { BottomNavigation_OnSelect(initial, transitionSkipped); });
}

void HomePageUI::OnDisable() {
    bottomNavigationSelect_.Reset();
    UnprepareHubs();
}

void HomePageUI::UnprepareHubs() {
    if (!_gameHub || hubsTakenDown_) return;
    hubsTakenDown_ = true;
    hubsPrepared_ = false;
    // The pages the binders hold go with this scene.
    // The banner queue may be gone already: forget it before anything could reach it.
    _gameHubBinder->SetNotificationManager(nullptr);
    _groupHubBinder->SetNotificationManager(nullptr);
    _gameHubBinder->Unbind();
    _gameHubBinder->SetDependencies(nullptr, nullptr, nullptr);
    _groupHubBinder->Unbind();
    _groupHubBinder->SetGroupContainer(nullptr);
    _groupHubBinder->SetHomePageUI(nullptr);
    _realtimeInformativeGameHubBinder->SetCompetitionUI(nullptr);
    gameHubConnect_.Reset();
    gameHubReconnect_.Reset();
    notInGroup_.Reset();
    _hubCloseHandler->Remove(*_gameHub);
    _hubCloseHandler->Remove(*_groupHub);
    // On the runner's object, which lasts the whole run: this page is on its way out.
    if (auto* runner = runnerHandle_.Get(); runner && runner->isActiveAndEnabled()) {
        runner->StartCoroutine(DisconnectHubs(*_gameHub, *_groupHub));
    } else {
        // The app is going down: stop both without waiting.
        (void)_gameHub->Disconnect();
        (void)_groupHub->Disconnect();
    }
    serviceRunnerRunning_.Reset();
}

void HomePageUI::BottomNavigation_OnSelect(bool initial, bool transitionSkipped) {
    if (pageNavigation() && bottomNavigation()) {
        const int index = bottomNavigation()->selectedIndex();
        if (index >= 0 && index < static_cast<int>(pageNavigation()->pages.size())) pageNavigation()->NavigateToPage(index);
    }
    if (!initial && !transitionSkipped) Play("AudioClick");
}

void HomePageUI::Update() {
    if (Platform::UI::Input::GetKeyUp(Platform::UI::KeyCode::Escape) && !isTutorialPlaying()) OnBackButtonClick();
}

void HomePageUI::OnBackButtonClick() {
    if (auto* dialogs = DialogBoxManager::current(); dialogs && dialogs->EscapeCurrentDialogBox()) {
        Play("AudioBack");
        return;
    }
    if (auto* root = GetActiveRootPage(); root && root->hasChild()) {
        root->Close();
        Play("AudioBack");
        return;
    }
    if (auto* s = stack(); s && s->depth() > 0) s->Peek()->Close();
}

void HomePageUI::CloseQuery() {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    Weak<HomePageUI> self(this);
    box->AddCloseHandler([self](Core::Dialogs::DialogBox* d) {
        auto* page = self.Get();
        if (page && static_cast<WarningMessageBox*>(d)->selectedButton() == WarningMessageBox::BTN_YES)
            page->AllowClose();
    });
    box->Open(leaveTitle, leaveQuestion, WarningMessageBox::BTN_YES_NO, MessageType::Warning);
}

void HomePageUI::OnClose() {
    if (_applicationService) _applicationService->Quit();
}

WebSocket::IGameStatusUI* HomePageUI::gameStatusUI() const {
    return homeUI() && homeUI()->gameMenu() ? homeUI()->gameMenu()->gameStatusUI() : nullptr;
}

Core::Page::Page* HomePageUI::GetActiveRootPage() const {
    auto* active = pageNavigation() ? pageNavigation()->activePage() : nullptr;
    return active ? active->GetComponent<Core::Page::Page>() : nullptr;
}

void HomePageUI::OpenShopUI(ShopGroupType group) {
    if (!isShopUIEnabled) return;
    if (!_shopUI && pageNavigation() && !pageNavigation()->pages.empty() && pageNavigation()->pages[shopTabIndex])
        _shopUI = pageNavigation()->pages[shopTabIndex]->GetComponent<IShopUI>();
    if (_shopUI) _shopUI->RegisterScrollTo(group);
    if (bottomNavigation() && static_cast<int>(bottomNavigation()->buttons.size()) > shopTabIndex)
        bottomNavigation()->Select(bottomNavigation()->buttons[shopTabIndex], false);
}

bool HomePageUI::OpenAccountSettingUI() {
    if (!bottomNavigation() || bottomNavigation()->buttons.size() < 4 || !settingsUI()) return false;
    bottomNavigation()->Select(bottomNavigation()->buttons[settingsTabIndex], false);
    return settingsUI()->OpenAccountSettingUI();
}

bool HomePageUI::SelectPageContaining(const Platform::Engine::GameObject* child) {
    if (!child || !bottomNavigation() || bottomNavigation()->buttons.empty() || !pageNavigation() ||
        pageNavigation()->pages.empty())
        return false;
    const auto& pages = pageNavigation()->pages;
    const auto& buttons = bottomNavigation()->buttons;
    for (std::size_t i = 0; i < pages.size() && i < buttons.size(); ++i) {
        if (!pages[i]) continue;
        for (const auto* o = child; o; o = o->parent()) {
            if (o == pages[i]) {
                bottomNavigation()->Select(buttons[i], false);
                return true;
            }
        }
    }
    return false;
}

void HomePageUI::UpdateUnreadSettingsCounter() {
    if (settingsUI()) settingsUI()->UpdateUnreadReportsCounter();
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    if (data) unreadCounter(settingsTabIndex, data->notSeenReportCount.totalValue());
}

bool HomePageUI::IsActiveRootPage(const WebSocket::IGroupContainerUI& page) const {
    auto* root = GetActiveRootPage();
    return root && dynamic_cast<const WebSocket::IGroupContainerUI*>(root) == &page;
}

std::int32_t HomePageUI::unreadCounter(int buttonIndex) const {
    if (!bottomNavigation() || buttonIndex < 0 || buttonIndex >= static_cast<int>(bottomNavigation()->buttons.size()))
        return 0;
    auto* button = bottomNavigation()->buttons[buttonIndex];
    return button && button->unreadCounter ? button->unreadCounter->intValue() : 0;
}

void HomePageUI::unreadCounter(int buttonIndex, std::int32_t value) {
    if (!bottomNavigation() || buttonIndex < 0 || buttonIndex >= static_cast<int>(bottomNavigation()->buttons.size()))
        return;
    auto* button = bottomNavigation()->buttons[buttonIndex];
    if (button && button->unreadCounter) button->unreadCounter->SetIntValue(value);
}

void HomePageUI::IsSkippingGameData(bool value) {
    if (_isSkippingGameData == value) return;
    _isSkippingGameData = value;
    if (_startupHelperService) _startupHelperService->isSkippingGameData(value);
    if (!value && (isAnyPendingGameData_ || (_startupHelperService && _startupHelperService->isAnyPendingGameData())))
        GetGameDataOnHubConnection();
}

void HomePageUI::GetGameDataOnHubConnection() {
    if (_isSkippingGameData) {
        isAnyPendingGameData_ = true;
        Log().i("<color=\"yellow\"><b>GetGameDataOnHubConnection: </b> is pending</color>");
        return;
    }
    if (_isGameDataRefreshInFlight || !_serviceRunner || !_startupHelperService) return;
    _isGameDataRefreshInFlight = true;
    isAnyPendingGameData_ = false;
    Log().i("<color=\"yellow\"><b>GetGameDataOnHubConnection: </b> is resolving</color>");

    auto reply = std::make_shared<std::optional<ServiceResponse<>>>();
    auto* helper = _startupHelperService;
    std::shared_ptr<ServiceRunners::AsyncTask> task;
    try {
        task = _serviceRunner->RunAsPreProcess(
            [helper, reply] {
                return helper->GetGameData(
                    [reply](const ServiceResponse<Services::IStartupHelperService::Games>& r) { *reply = r; });
            },
            false, AsyncTaskPriority::Low, gameDataTag);
    } catch (...) {
        _isGameDataRefreshInFlight = false;
        throw;
    }
    Weak<HomePageUI> self(this);
    task->onFinish = [self, reply] {
        auto* page = self.Get();
        if (!page) return true;
        page->_isGameDataRefreshInFlight = false;
        if (!reply->has_value() || (*reply)->isHandled) return true;
        const auto& response = **reply;
        if (response.isSucceeded) {
            Log().i("<color=\"yellow\"><b>GetGameDataOnHubConnection: </b> is successful</color>");
            if (page->homeUI() && page->homeUI()->gameMenu()) page->homeUI()->gameMenu()->RebindUI();
            page->UpdateUnreadSettingsCounter();
            return true;
        }
        auto& runner = *page->_serviceRunner;
        const bool consecutive = page->_startupHelperService->isConsecutiveGameDataErrorOccurred();
        auto prompt = response.resultCode == Domain::Enums::ApiResultCode::AlreadyLoggedIn
                          ? runner.Prompt(alreadyLoggedInText, RetryMode::RetryOrQuit, MessageType::Error)
                          : runner.Prompt(response, consecutive ? RetryMode::NoRetry : RetryMode::RetryOrQuit);
        auto* helper = page->_startupHelperService;
        auto* application = page->_applicationService;
        auto* result = prompt.get();
        // Quit only quits; repeated failures restart the app even when retry was chosen.
        prompt->onClose = [self, helper, application, result] {
            if (result->selectedButton == ButtonType::Quit) {
                application->Quit();
            } else if (helper->isConsecutiveGameDataErrorOccurred()) {
                helper->ResetConsecutiveGameDataErrorCounter();
                application->Restart();
            } else if (result->selectedButton == ButtonType::Retry) {
                if (auto* p = self.Get()) p->GetGameDataOnHubConnection();
            }
        };
        return true;
    };
}

void HomePageUI::ServiceRunner_OnRunning(bool silentMode, AsyncTaskPriority priority) {
    if (priority != AsyncTaskPriority::High || silentMode || !_gameHub || IsConnected(*_gameHub)) return;
    QueueGameHubWatchdog();
}

void HomePageUI::QueueGameHubWatchdog() {
    auto* hub = _gameHub;
    auto* runner = _serviceRunner;
    auto* application = _applicationService;
    Weak<HomePageUI> self(this);
    auto task = _serviceRunner->RunAsPreProcess(
        [hub, runner, application, self] { return WatchGameHub(*hub, *runner, *application, self, watchdogTimeoutSeconds); },
        false, AsyncTaskPriority::Low, watchdogTag);
    task->onFinish = [] { return true; };
}

void HomePageUI::ShowDailyRewardDialog(std::function<void()> onDone) {
    if (!_dailyRewardsService || !_dailyRewardsService->day().has_value()) {
        if (onDone) onDone();
        return;
    }
    Dialogs::DailyRewardDialogBox* dialog = nullptr;
    try {
        dialog = DialogBoxManager::Get<Dialogs::DailyRewardDialogBox>(dailyRewardDialogName);
    } catch (const std::exception& e) {
        // The scene has no such dialog: the reward waits for the next visit.
        Log().w(std::string("no daily reward dialog: ") + e.what());
        if (onDone) onDone();
        return;
    }
    if (!dialog) {
        if (onDone) onDone();
        return;
    }
    parts_.Inject(*dialog);
    if (auto* canvas = dialog->GetComponent<Platform::UI::Canvas>()) canvas->sortingOrder -= 1;
    dialog->AddCloseHandler([onDone = std::move(onDone)](Core::Dialogs::DialogBox*) {
        if (onDone) onDone();
    });
    dialog->Open();
}

void HomePageUI::OnYouAreNotInGroup() {
    if (pageNavigation()) {
        for (auto* page : pageNavigation()->pages) {
            if (!page) continue;
            if (auto* groups = page->GetComponent<WebSocket::IGroupContainerUI>()) {
                groups->ResetPagesToDefaultState();
                break;
            }
        }
    }
    if (_serviceRunner) _serviceRunner->Prompt(notInGroupText, RetryMode::NoRetry, MessageType::Error);
}

bool HomePageUI::IsGameListShown() const {
    if (!pageNavigation() || pageNavigation()->activePageIndex() != homeTabIndex) return false;
    auto* root = GetActiveRootPage();
    return root && TopPageName(*root) == PageNames::GameMenuUI;
}

bool HomePageUI::IsTurnPlaying() const {
    auto* status = gameStatusUI();
    return status && status->isTurnPlaying();
}

Header::Header* ShellHeader(Header::Header* preferred) {
    if (preferred) return preferred;
    auto* home = HomePageUI::instance();
    return home ? home->header() : nullptr;
}

void PlayShellSound(const std::function<void(const std::string&)>& own, const std::string& sound) {
    if (own) return own(sound);
    if (auto* home = HomePageUI::instance(); home && home->links().playSound) home->links().playSound(sound);
}

}  // namespace Palquin::Presentation::HomePage
