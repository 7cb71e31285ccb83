#pragma once

// The one screen of scene 0: from the first frame of every launch and restart
// to the login scene (1) or the home scene (2). It sets the runtime settings,
// loads the start-up resources, wires the central prompts for an invalid token
// and a general server error (they stay for the whole run), then runs the
// chain, each step only after the previous one succeeded:
//
//   1. start-up data: sent again while a round trip takes 2 s or more (at most
//      three more times), then the forced or optional update;
//   2. the stored pending request: replayed when the tokens hold 120 s more,
//      else dropped;
//   3. the tokens against two days: refreshed when needed; login needed ends
//      the chain in scene 1;
//   4. the game data (stored matches cleared first), then stickers (not
//      awaited); 5. the shop; 6. the level table; then scene 2.
//
// Every server call runs through the service runner as a silent High task; its
// completion check does the step's work and always answers true. Failures end
// in the runner's prompt (retry or quit) except: a response the central
// preprocessor handled (its prompt alone, the chain stops), result code 42 of
// the game data (restart, at most `maxInvalidPlatformRestarts` in a row, then a
// quit prompt), game data that keeps failing (a prompt offering no retry,
// followed by a restart) and the forced update. The update link opens only when it is an
// https address or a store link.
//
//   auto* ui = object->AddComponent<StartupUI>();   // the scene builder fills the fields
//   container.Inject(*ui, &StartupUI::Initialize);
//
// Owned by scene 0; the runner may outlive it, so every completion check holds
// a weak handle and does nothing once the screen is gone. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Core/Dialogs/ProgressBar/ProgressSplitter.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Text.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Startup/ResourceModel.h"
#include "Presentation/Startup/StartupRestarts.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Startup/StartupServiceOutputs.h"

namespace Palquin::DataAccess {
class IRepository;
}
namespace Palquin::WebApi::Infrastructure {
class IPendingRequestService;
class Request;
struct ServerSettings;
}  // namespace Palquin::WebApi::Infrastructure
namespace Palquin::Services {
class IAccountService;
class IClientService;
class IGameHelperService;
class ILevelService;
class IMessagingService;
class IOneTimeRunService;
class IShopService;
class IStartupHelperService;
class IStartupService;
class ITutorialService;
namespace Infrastructure {
class InternetReachabilityChecker;
class IPingService;
class IUserTokenService;
class ResponsePreprocessorService;
}  // namespace Infrastructure
}  // namespace Palquin::Services
namespace Palquin::Presentation::Applications {
class IApplicationService;
class LogErrorHandler;
}  // namespace Palquin::Presentation::Applications

namespace Palquin::Presentation::Startup {

class StartupUI : public Platform::Engine::Component {
public:
    static constexpr int LOAD_RESOURCES_PROGRESS_SEGMENT = 0;
    static constexpr int LOAD_SERVICES_PROGRESS_SEGMENT = 1;
    static constexpr int LOAD_NEXT_SCENE_PROGRESS_SEGMENT = 2;
    static constexpr int loginScene = 1;
    static constexpr int homeScene = 2;

    static constexpr double slowStartupDataSeconds = 2.0;
    static constexpr int maxStartupDataResends = 3;
    static constexpr int pendingRequestTokenThreshold = 120;
    static constexpr int tokenRefreshThreshold = 172800;
    static constexpr int maxInvalidPlatformRestarts = 3;

    static constexpr const char* versionPrefix = "نسخه  ";
    static constexpr const char* invalidTokenMessage = "دسترسی به حساب کاربری ممکن نیست";
    static constexpr const char* serverUnreachableMessage = "ارتباط با سرور ممکن نیست لطفا بعدا تلاش کنید";
    static constexpr const char* noInternetMessage = "ارتباط با اینترنت نداری";
    static constexpr const char* alreadyLoggedInMessage = "امکان ورود همزمان دو کاربر با یک حساب وجود نداره";
    static constexpr const char* unreadableVersionMessage = "نسخه‌ای که سرور فرستاده خوانا نیست";
    static constexpr const char* unreadableServerTimeMessage = "ساعتی که سرور فرستاده خوانا نیست";
    static constexpr const char* unsupportedPlatformMessage =
        "این نسخه از برنامه با سرور سازگار نیست. لطفا برنامه را بروزرسانی کنید";
    static constexpr const char* necessaryUpdateTitle = "بروزرسانی اجباری";
    static constexpr const char* optionalUpdateTitle = "بروزرسانی";

    // Scene data.
    Platform::Engine::Weak<Core::Dialogs::ProgressBar::ProgressBar> progressBar;
    Core::Dialogs::ProgressBar::ProgressSplitter progressSplitter;
    std::vector<ResourceModel> resources;
    Platform::Engine::Weak<Platform::UI::Text> versionText;

    void Initialize(Services::IStartupService& startupService, Services::IAccountService& accountService,
                    Services::IClientService& clientService, Services::Infrastructure::IPingService& pingService,
                    Services::IStartupHelperService& startupHelperService,
                    Services::IGameHelperService& gameHelperService, Services::IShopService& shopService,
                    Services::ILevelService& levelService, Services::IMessagingService& messagingService,
                    ServiceRunners::ServiceRunner& serviceRunner,
                    WebApi::Infrastructure::IPendingRequestService& pendingRequestService,
                    Applications::IApplicationService& applicationService,
                    Services::IOneTimeRunService& oneTimeRunService, Services::ITutorialService& tutorialService,
                    Services::Infrastructure::IUserTokenService& userTokenService, DataAccess::IRepository& repository,
                    Services::Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                    Services::Infrastructure::ResponsePreprocessorService& responsePreprocessorService,
                    Platform::DI::DiContainer& container, WebApi::Infrastructure::ServerSettings& serverSettings,
                    Applications::LogErrorHandler& logErrorHandler, StartupRestarts& startupRestarts);

    // The links the update prompts may open: https addresses and the stores' own
    // schemes (market, bazaar, myket); anything else opens nothing.
    static bool IsOpenableUpdateLink(std::string_view link);

    // Slow start-up data replies seen by this screen.
    int startUpDataConsecutiveRun() const { return _startUpDataConsecutiveRun; }

protected:
    void Start() override;

private:
    template <typename T>
    using Reply = Services::Infrastructure::ServiceResponse<T>;
    using Done = std::function<void()>;

    Platform::Engine::Routine FirstFrame();
    Platform::Engine::Routine LoadResources();
    void SetCentralHandlers();

    void StartLoading();
    void GetStartUpData(Done onDone);
    void CheckVersions(const Reply<std::optional<Services::Models::Startup::StartupDataServiceOutput>>& response,
                       Done onDone);
    void RunPendingRequest(Done onDone);
    void ValidateTokens(std::function<void(bool loginNeeded)> onDone);
    void GetGameData(Done onDone);
    void LoadShops(Done onDone);
    void LoadLevelDescriptors(Done onDone);
    void OnLoadingDone(bool loginNeeded);
    Platform::Engine::Routine LoadSceneAsync(int sceneIndex);
    Platform::Engine::Routine WaitForPersistentRequest(std::shared_ptr<WebApi::Infrastructure::Request> request,
                                                       Done onDone);
    void PromptNecessaryUpdate(const std::string& updateMessage, const std::string& updateLink);
    void PromptOptionalUpdate(const std::string& updateMessage, const std::string& updateLink, Done onIgnore);
    void OpenUpdateLink(const std::string& updateLink);
    void OnInvalidPlatform();
    // Retry starts the chain over, quit quits.
    void RetryChainOrQuit(const std::shared_ptr<ServiceRunners::MessageBoxResult>& prompt);

    // Runs one silent High task; `check` gets the stored reply while the screen lives.
    template <typename T>
    void RunStep(const std::function<Platform::Engine::Routine(Services::Infrastructure::ServiceCallback<T>)>& start,
                 std::function<void(StartupUI&, const Reply<T>&)> check);
    // A step whose failure prompt retries that same step.
    template <typename T>
    void RunStepRetryingItself(
        const std::function<Platform::Engine::Routine(Services::Infrastructure::ServiceCallback<T>)>& start,
        Done onDone, void (StartupUI::*step)(Done));

    Services::IStartupService* _startupService = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IClientService* _clientService = nullptr;
    Services::Infrastructure::IPingService* pingService_ = nullptr;
    Services::IStartupHelperService* _startupHelperService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::IShopService* shopService_ = nullptr;
    Services::ILevelService* _levelService = nullptr;
    Services::IMessagingService* _messagingService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    WebApi::Infrastructure::IPendingRequestService* _pendingRequestService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::ITutorialService* _tutorialService = nullptr;
    Services::Infrastructure::IUserTokenService* _userTokenService = nullptr;
    DataAccess::IRepository* _repository = nullptr;
    Services::Infrastructure::InternetReachabilityChecker* _internetReachabilityChecker = nullptr;
    Services::Infrastructure::ResponsePreprocessorService* _responsePreprocessorService = nullptr;
    WebApi::Infrastructure::ServerSettings* serverSettings_ = nullptr;  // what the console commands switch
    StartupRestarts* startupRestarts_ = nullptr;

    int _startUpDataConsecutiveRun = 0;
};

}  // namespace Palquin::Presentation::Startup
