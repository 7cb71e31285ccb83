#pragma once

// The home scene's one root page, which every other page reaches through
// `instance`: the tab pages under one page navigation with the bottom bar, the
// header and the home tab's root page. On its first frame it opens itself,
// offers the daily reward, connects the game hub and binds the three hub
// binders; it fetches the game data again whenever the game hub comes back,
// runs the back key, asks before the app is left, and takes the hubs down
// again when the scene goes away.
//
//   container.Inject(*homePage);                 // initialises the hubs
//   HomePageUI::instance()->OpenShopUI(ShopGroupType::Coin);
//   HomePageUI::instance()->OnBackButtonClick(); // dialog, child page, then "leave?"
//
// Game-hub watchdog: a foreground High call made while the game hub is not
// connected queues a task that holds the runner's queue until the hub is
// connected again, for at most `watchdogTimeoutSeconds` of unscaled time; then
// a prompt offers to wait again or quit.
//
// The scene owns the page and every widget it names; the services and hubs
// belong to the container. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/HomePage/HomePageParts.h"
#include "Presentation/Notifications/HomeShellState.h"
#include "Presentation/ServiceRunners/AsyncTask.h"
#include "Presentation/WebSocket/HubPages.h"

namespace Palquin::Core::Views::BottomNavigations {
class BottomNavigation;
}
namespace Palquin::Core::Views::PageNavigations {
class PageNavigation;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::WebSocket {
class GameHubBinder;
class GroupHubBinder;
class HubCloseHandler;
class IGameHub;
class IGroupHub;
class IHub;
class IRealtimeMiniGameHub;
class RealtimeInformativeGameHubBinder;
}  // namespace Palquin::Presentation::WebSocket
namespace Palquin::Services {
class IDailyRewardsService;
class IStartupHelperService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Services::Infrastructure {
class ResponsePreprocessorService;
}

namespace Palquin::Presentation::Notifications {
class NotificationManager;
}

namespace Palquin::Presentation::HomePage {

namespace Dialogs {
class DailyRewardDialogBox;
}
namespace Header {
class Header;
}
class HomeUI;

class HomePageUI : public Core::Page::Page, public WebSocket::IHomePageUI, public Notifications::IHomeShellState {
public:
    PALQUIN_PAGE_NAME(HomePageUI)
    static constexpr int shopTabIndex = 0;
    static constexpr int homeTabIndex = 2;
    static constexpr int settingsTabIndex = 3;
    static constexpr double watchdogTimeoutSeconds = 30;
    static constexpr const char* watchdogTag = "CheckGameHubConnectivity";
    static constexpr const char* gameDataTag = "_startupHelperService.GetGameData";
    static constexpr const char* dailyRewardDialogName = "DailyRewardDialogBox";
    static constexpr const char* leaveTitle = "هشدار";
    static constexpr const char* leaveQuestion = "می‌خوای خارج بشی؟";
    static constexpr const char* alreadyLoggedInText = "امکان ورود همزمان دو کاربر با یک حساب وجود نداره";
    static constexpr const char* notInGroupText = "عضویتت در گروه لغو شده";
    static constexpr const char* gameHubLostText = "ارتباط با سرور برقرار نشد";

    // The shell's pieces and the tab pages it drives, each a handle that answers
    // null once its object is gone; the tab pages the hubs reach are seen
    // through their contracts (`groupContainerUI()`, ...). The scene passes them
    // in one call to Build, once every page and piece is built.
    struct Links {
        Platform::Engine::Weak<Core::Views::BottomNavigations::BottomNavigation> bottomNavigation{};
        Platform::Engine::Weak<Header::Header> header{};
        Platform::Engine::Weak<HomeUI> homeUI{};
        Platform::Engine::Weak<Core::Views::PageNavigations::PageNavigation> pageNavigation{};
        Platform::Engine::Weak<Core::Page::Page> groupContainerUI{};  // a WebSocket::IGroupContainerUI
        Platform::Engine::Weak<Core::Page::Page> settingsUI{};        // an ISettingsUI
        Platform::Engine::Weak<Core::Page::Page> realtimeCompetitionUI{};  // a WebSocket::IRealtimeCompetitionUI
        // A WebSocket::IRealtimeMiniGameChallengeSearchUI.
        Platform::Engine::Weak<Core::Page::Page> realtimeInformativeChallengeSearchPage{};
        // The scene's banner queue, handed to the hub binders while they are bound.
        Platform::Engine::Weak<Notifications::NotificationManager> notificationManager{};
        TutorialPlaying tutorialPlaying{};
        // The app's sound player: a named effect, and the background music.
        std::function<void(const std::string&)> playSound{};
        std::function<void()> playBackgroundMusic{};
    };
    // The shell on `canvas` (built inactive), with its links.
    static HomePageUI* Build(Platform::Engine::GameObject* canvas, Links links);
    // Replaces the links; read again at each use (the hubs' pages when they are bound).
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }

    Core::Views::BottomNavigations::BottomNavigation* bottomNavigation() const { return links_.bottomNavigation.Get(); }
    Header::Header* header() const { return links_.header.Get(); }
    HomeUI* homeUI() const { return links_.homeUI.Get(); }
    Core::Views::PageNavigations::PageNavigation* pageNavigation() const { return links_.pageNavigation.Get(); }
    WebSocket::IGroupContainerUI* groupContainerUI() const {
        return dynamic_cast<WebSocket::IGroupContainerUI*>(links_.groupContainerUI.Get());
    }
    ISettingsUI* settingsUI() const { return dynamic_cast<ISettingsUI*>(links_.settingsUI.Get()); }
    WebSocket::IRealtimeCompetitionUI* realtimeCompetitionUI() const {
        return dynamic_cast<WebSocket::IRealtimeCompetitionUI*>(links_.realtimeCompetitionUI.Get());
    }
    WebSocket::INotificationManager* notificationManager() const;
    bool isTutorialPlaying() const { return links_.tutorialPlaying && links_.tutorialPlaying(); }
    bool isShopUIEnabled = true;

    static HomePageUI* instance() { return instance_.Get(); }
    // The match status page of the home tab's game list; null while there is none.
    WebSocket::IGameStatusUI* gameStatusUI() const;

    void InjectServices(Applications::IApplicationService& applicationService,
                        Services::IStartupHelperService& startupHelperService, WebSocket::IGameHub& gameHub,
                        WebSocket::IGroupHub& groupHub, Services::IDailyRewardsService& dailyRewardService,
                        Platform::DI::DiContainer& container, ServiceRunners::ServiceRunner& serviceRunner,
                        Services::Infrastructure::ResponsePreprocessorService& responsePreprocessorService,
                        WebSocket::RealtimeInformativeGameHubBinder& realtimeInformativeGameHubBinder,
                        WebSocket::HubCloseHandler& hubCloseHandler, WebSocket::GameHubBinder& gameHubBinder,
                        WebSocket::GroupHubBinder& groupHubBinder, Services::IStartupService& startupService,
                        WebSocket::IRealtimeMiniGameHub& realtimeMiniGameHub);

    // The root page of the active tab; null when no tab is shown.
    Core::Page::Page* GetActiveRootPage() const;
    void OpenShopUI(ShopGroupType group);
    bool OpenAccountSettingUI();
    bool SelectPageContaining(const Platform::Engine::GameObject* child);

    bool IsSkippingGameData() const { return _isSkippingGameData; }
    void IsSkippingGameData(bool value);
    bool IsAnyPendingGameData() const { return isAnyPendingGameData_; }
    void GetGameDataOnHubConnection();
    bool isGameDataRefreshInFlight() const { return _isGameDataRefreshInFlight; }

    void OnBackButtonClick();
    void ShowDailyRewardDialog(std::function<void()> onDone);
    // Set once the hubs are connected and bound (the scene's start has ended).
    bool hubsPrepared() const { return hubsPrepared_; }

    // IHomePageUI
    void UpdateUnreadSettingsCounter() override;
    bool IsActiveRootPage(const WebSocket::IGroupContainerUI& page) const override;
    std::int32_t unreadCounter(int buttonIndex) const override;
    void unreadCounter(int buttonIndex, std::int32_t value) override;
    WebSocket::IRealtimeMiniGameChallengeSearchUI* realtimeInformativeChallengeSearchUI() override {
        return dynamic_cast<WebSocket::IRealtimeMiniGameChallengeSearchUI*>(
            links_.realtimeInformativeChallengeSearchPage.Get());
    }

    // IHomeShellState
    bool IsGameListShown() const override;
    bool IsTurnPlaying() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Platform::Engine::Routine SceneStart();
    Platform::Engine::Routine PrepareHubs();
    void UnprepareHubs();
    void BottomNavigation_OnSelect(bool initial, bool transitionSkipped);
    void ServiceRunner_OnRunning(bool silentMode, ServiceRunners::AsyncTaskPriority priority);
    void QueueGameHubWatchdog();
    void OnYouAreNotInGroup();
    void Play(const std::string& sound) const {
        if (links_.playSound) links_.playSound(sound);
    }

    Links links_;

    Applications::IApplicationService* _applicationService = nullptr;
    Services::IDailyRewardsService* _dailyRewardsService = nullptr;
    Platform::DI::PartInjector<Dialogs::DailyRewardDialogBox> parts_;  // the daily reward it opens
    WebSocket::IGameHub* _gameHub = nullptr;
    WebSocket::GameHubBinder* _gameHubBinder = nullptr;
    WebSocket::IGroupHub* _groupHub = nullptr;
    WebSocket::GroupHubBinder* _groupHubBinder = nullptr;
    WebSocket::HubCloseHandler* _hubCloseHandler = nullptr;
    bool _isGameDataRefreshInFlight = false;
    bool _isSkippingGameData = false;
    Services::Infrastructure::ResponsePreprocessorService* _responsePreprocessorService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::Engine::Weak<ServiceRunners::ServiceRunner> runnerHandle_;
    IShopUI* _shopUI = nullptr;
    Services::IStartupHelperService* _startupHelperService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    WebSocket::IRealtimeMiniGameHub* _realtimeMiniGameHub = nullptr;
    WebSocket::RealtimeInformativeGameHubBinder* _realtimeInformativeGameHubBinder = nullptr;
    bool isAnyPendingGameData_ = false;
    bool hubsPrepared_ = false;
    bool hubsTakenDown_ = false;
    // Set while this page asked a watchdog to run, so a burst of calls queues one.
    std::shared_ptr<bool> watchdogQueued_ = std::make_shared<bool>(false);

    Platform::Engine::Subscription bottomNavigationSelect_, notInGroup_, gameHubConnect_, gameHubReconnect_,
        serviceRunnerRunning_, headerBack_, headerCoins_;

    static Platform::Engine::Weak<HomePageUI> instance_;
};

// The given header, else the home page's; null without either.
Header::Header* ShellHeader(Header::Header* preferred);
// Through the page's own player when set, else the home page's.
void PlayShellSound(const std::function<void(const std::string&)>& own, const std::string& sound);

}  // namespace Palquin::Presentation::HomePage
