#include "Presentation/Startup/StartupUI.h"

#include <utility>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "DataAccess/IRepository.h"
#include "Domain/Games/Game.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Platform/Console/LogConsole.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/LogText.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Applications/LogErrorHandler.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/Debugging/ShowDebugConsole.h"
#include "Services/IAccountService.h"
#include "Services/IClientService.h"
#include "Services/IGameHelperService.h"
#include "Services/ILevelService.h"
#include "Services/IMessagingService.h"
#include "Services/IOneTimeRunService.h"
#include "Services/IShopService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "Services/ITutorialService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "Services/Infrastructure/PingService.h"
#include "Services/Infrastructure/RefreshedTokens.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/PlatformVersion.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"

namespace Palquin::Presentation::Startup {

using Core::Dialogs::DialogBox;
using Core::Utils::DateTime;
using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Domain::Enums::ApiResultCode;
using Domain::Enums::OAuthTokensValidationResult;
using Platform::Engine::Application;
using Platform::Engine::Debug;
using Platform::Engine::GameObject;
using Platform::Engine::LogText;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Engine::Time;
using Platform::Engine::Weak;
using ServiceRunners::AsyncTaskPriority;
using ServiceRunners::ButtonType;
using ServiceRunners::MessageBoxResult;
using ServiceRunners::RetryMode;
using Services::VersionCheck;
using Services::Infrastructure::ServiceCallback;

namespace {

// An absent or empty version asks for nothing; a text that does not read is Unreadable.
VersionCheck CheckVersion(const std::string& current, const std::optional<std::string>& required) {
    if (!required || required->empty()) return VersionCheck::UpToDate;
    return Services::PlatformVersion::IsUpToDate(current, *required);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

void StartupUI::Initialize(
    Services::IStartupService& startupService, Services::IAccountService& accountService,
    Services::IClientService& clientService, Services::Infrastructure::IPingService& pingService,
    Services::IStartupHelperService& startupHelperService, Services::IGameHelperService& gameHelperService,
    Services::IShopService& shopService, Services::ILevelService& levelService,
    Services::IMessagingService& messagingService, ServiceRunners::ServiceRunner& serviceRunner,
    WebApi::Infrastructure::IPendingRequestService& pendingRequestService,
    Applications::IApplicationService& applicationService, Services::IOneTimeRunService& /*oneTimeRunService*/,
    Services::ITutorialService& tutorialService, Services::Infrastructure::IUserTokenService& userTokenService,
    DataAccess::IRepository& repository,
    Services::Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
    Services::Infrastructure::ResponsePreprocessorService& responsePreprocessorService,
    Platform::DI::DiContainer& /*container*/, WebApi::Infrastructure::ServerSettings& serverSettings,
    Applications::LogErrorHandler& logErrorHandler, StartupRestarts& startupRestarts) {
    _startupService = &startupService;
    _accountService = &accountService;
    _clientService = &clientService;
    pingService_ = &pingService;
    _startupHelperService = &startupHelperService;
    _gameHelperService = &gameHelperService;
    shopService_ = &shopService;
    _levelService = &levelService;
    _messagingService = &messagingService;
    _serviceRunner = &serviceRunner;
    _pendingRequestService = &pendingRequestService;
    _applicationService = &applicationService;
    _tutorialService = &tutorialService;
    _userTokenService = &userTokenService;
    _repository = &repository;
    _internetReachabilityChecker = &internetReachabilityChecker;
    _responsePreprocessorService = &responsePreprocessorService;
    serverSettings_ = &serverSettings;
    startupRestarts_ = &startupRestarts;
    logErrorHandler.Initialize();
}

bool StartupUI::IsOpenableUpdateLink(std::string_view link) {
    for (std::string_view scheme : {"https://", "market://", "bazaar://", "myket://"}) {
        if (StartsWith(link, scheme) && link.size() > scheme.size()) return true;
    }
    return false;
}

void StartupUI::Start() { StartCoroutine(FirstFrame()); }

Routine StartupUI::FirstFrame() {
    Application::SetTargetFrameRate(60);
    Application::SetVSyncCount(0);
    Application::SetSleepTimeout(Platform::Engine::SleepTimeout::NeverSleep);
    Application::SetRunInBackground(false);

    progressSplitter.onProgress = [bar = progressBar](float value) {
        if (auto* b = bar.Get()) b->SetAmount(value);
    };
    if (auto* label = versionText.Get()) label->SetText(std::string(versionPrefix) + Application::version());

    Routine loading = LoadResources();
    co_await loading;

    // The console object is kept across restarts; its commands are added once.
    if (auto* console = Platform::Console::LogConsole::instance()) {
        auto* commands = console->gameObject()->GetComponent<Debugging::ConsoleCommands>();
        if (!commands) {
            commands = console->gameObject()->AddComponent<Debugging::ConsoleCommands>();
            if (serverSettings_) commands->Initialize(*serverSettings_);
        }
    }
    SetCentralHandlers();
    StartLoading();
}

Routine StartupUI::LoadResources() {
    if (auto* bar = progressBar.Get()) bar->SetAmount(0);
    co_await NextFrame{};
    progressSplitter.segments.at(LOAD_RESOURCES_PROGRESS_SEGMENT).steps = static_cast<int>(resources.size()) + 1;
    for (const auto& resource : resources) {
        if (resource.enabled) {
            if (auto* made = Platform::Engine::Resources::Instantiate(resource.path)) {
                if (auto* console = made->GetComponent<Platform::Console::LogConsole>()) {
                    auto* kept = Platform::Console::LogConsole::instance();
                    if (kept && kept != console) {
                        Platform::Engine::Object::Destroy(made);
                    } else {
                        Platform::Engine::Object::DontDestroyOnLoad(made);
                        Debugging::ShowDebugConsole::debugLogManager = console;
                    }
                }
            }
        }
        progressSplitter.NextStep(LOAD_RESOURCES_PROGRESS_SEGMENT);
        co_await NextFrame{};
    }
}

void StartupUI::SetCentralHandlers() {
    // App-wide objects only: these outlive the screen.
    auto* runner = _serviceRunner;
    auto* app = _applicationService;
    _responsePreprocessorService->onInvalidateAccessToken = [runner, app] {
        auto prompt = runner->Prompt(invalidTokenMessage, RetryMode::RetryOrQuit, MessageType::Error);
        prompt->onRetry = [app] { app->Restart(); };
        prompt->onQuit = [app] { app->Quit(); };
    };
    _responsePreprocessorService->onGeneralError = [runner](const std::optional<std::string>& message) {
        runner->Prompt(message.value_or(""), RetryMode::NoRetry, MessageType::Error);
    };
}

template <typename T>
void StartupUI::RunStep(const std::function<Routine(ServiceCallback<T>)>& start,
                        std::function<void(StartupUI&, const Reply<T>&)> check) {
    auto reply = std::make_shared<std::optional<Reply<T>>>();
    auto task = _serviceRunner->Run(start([reply](const Reply<T>& r) { *reply = r; }), true, AsyncTaskPriority::High);
    task->onFinish = [self = Weak<StartupUI>(this), reply, check = std::move(check)] {
        if (auto* screen = self.Get(); screen && reply->has_value()) check(*screen, **reply);
        return true;
    };
}

void StartupUI::RetryChainOrQuit(const std::shared_ptr<MessageBoxResult>& prompt) {
    prompt->onRetry = [self = Weak<StartupUI>(this)] {
        if (auto* screen = self.Get()) screen->StartLoading();
    };
    prompt->onQuit = [app = _applicationService] { app->Quit(); };
}

void StartupUI::StartLoading() {
    progressSplitter.segments.at(LOAD_SERVICES_PROGRESS_SEGMENT).Reset();
    const Weak<StartupUI> self(this);
    GetStartUpData([self] {
        auto* s = self.Get();
        if (!s) return;
        Debug::Log("GetStartUpData done");
        s->progressSplitter.NextStep(LOAD_SERVICES_PROGRESS_SEGMENT);
        s->RunPendingRequest([self] {
            auto* s = self.Get();
            if (!s) return;
            Debug::Log("RunPersistentRequest done");
            s->ValidateTokens([self](bool loginNeeded) {
                auto* s = self.Get();
                if (!s) return;
                Debug::Log("ValidateTokens done");
                s->progressSplitter.NextStep(LOAD_SERVICES_PROGRESS_SEGMENT);
                if (loginNeeded) {
                    s->progressSplitter.NextStep(LOAD_SERVICES_PROGRESS_SEGMENT);
                    s->OnLoadingDone(true);
                    return;
                }
                s->GetGameData([self] {
                    auto* s = self.Get();
                    if (!s) return;
                    Debug::Log("GetGameData done");
                    s->progressSplitter.NextStep(LOAD_SERVICES_PROGRESS_SEGMENT);
                    s->_messagingService->LoadStickers();
                    s->LoadShops([self] {
                        auto* s = self.Get();
                        if (!s) return;
                        Debug::Log("LoadShops done");
                        s->progressSplitter.NextStep(LOAD_SERVICES_PROGRESS_SEGMENT);
                        s->LoadLevelDescriptors([self] {
                            if (auto* s = self.Get()) s->OnLoadingDone(false);
                        });
                    });
                });
            });
        });
    });
}

void StartupUI::GetStartUpData(Done onDone) {
    using Output = std::optional<Services::Models::Startup::StartupDataServiceOutput>;
    const float sentAt = Time::realtimeSinceStartup();
    RunStep<Output>(
        [service = _startupService](ServiceCallback<Output> done) { return service->GetStartupData(std::move(done)); },
        [sentAt, onDone](StartupUI& s, const Reply<Output>& response) {
            if (response.isHandled) return;
            if (response.isSucceeded) {
                const bool slow = Time::realtimeSinceStartup() - sentAt >= slowStartupDataSeconds;
                if (slow && s._startUpDataConsecutiveRun++ < maxStartupDataResends) {
                    s.GetStartUpData(onDone);
                    return;
                }
                s.CheckVersions(response, onDone);
                return;
            }
            if (response.isNetworkError && !response.isInternetNotReachable) {
                // Our server or the whole connection? The probe tells.
                auto echoed = std::make_shared<bool>(true);
                auto task = s._serviceRunner->Run(s.pingService_->Echo([echoed](bool replied) { *echoed = replied; }),
                                                  true, AsyncTaskPriority::High);
                task->onFinish = [self = Weak<StartupUI>(&s), echoed] {
                    if (auto* screen = self.Get()) {
                        screen->RetryChainOrQuit(screen->_serviceRunner->Prompt(
                            *echoed ? serverUnreachableMessage : noInternetMessage, RetryMode::RetryOrQuit,
                            MessageType::Error));
                    }
                    return true;
                };
                return;
            }
            if (response.httpStatusCode == 404)
                s.RetryChainOrQuit(
                    s._serviceRunner->Prompt(serverUnreachableMessage, RetryMode::RetryOrQuit, MessageType::Error));
            else
                s.RetryChainOrQuit(s._serviceRunner->Prompt(response, RetryMode::RetryOrQuit));
        });
}

void StartupUI::CheckVersions(
    const Reply<std::optional<Services::Models::Startup::StartupDataServiceOutput>>& response, Done onDone) {
    const auto data = response.output.value_or(Services::Models::Startup::StartupDataServiceOutput{});
    // The calendar's last day is a sentinel (the largest value the server's type
    // holds), not a reading: every time the app keeps would sit at the end of time.
    if (data.serverTime.ticks() > DateTime::MaxTicks - DateTime::TicksPerDay) {
        Debug::LogWarning("Unreadable server time from the server: " + data.serverTime.ToIsoString());
        RetryChainOrQuit(
            _serviceRunner->Prompt(unreadableServerTimeMessage, RetryMode::RetryOrQuit, MessageType::Error));
        return;
    }
    const std::string& current = Application::version();
    const auto minimum = CheckVersion(current, data.minVersion);
    const auto target = minimum == VersionCheck::UpToDate ? CheckVersion(current, data.targetVersion) : minimum;
    if (minimum == VersionCheck::Unreadable || target == VersionCheck::Unreadable) {
        // A silent stop would leave the player on a frozen bar.
        Debug::LogWarning("Unreadable version from the server: min='" + LogText(data.minVersion.value_or("")) +
                          "' target='" + LogText(data.targetVersion.value_or("")) + "' current='" + current + "'");
        RetryChainOrQuit(_serviceRunner->Prompt(unreadableVersionMessage, RetryMode::RetryOrQuit, MessageType::Error));
        return;
    }
    if (minimum == VersionCheck::Outdated) {
        PromptNecessaryUpdate(data.updateMessage.value_or(""), data.updateLink.value_or(""));
        shopService_->ClearCache();
        _gameHelperService->DeleteAllGames();
        return;
    }
    if (target == VersionCheck::Outdated) {
        PromptOptionalUpdate(data.updateMessage.value_or(""), data.updateLink.value_or(""), std::move(onDone));
        return;
    }
    onDone();
}

void StartupUI::OpenUpdateLink(const std::string& updateLink) {
    if (IsOpenableUpdateLink(updateLink)) Application::OpenURL(updateLink);
    else Debug::LogWarning("Update link not opened: neither an https address nor a store link");
}

void StartupUI::PromptNecessaryUpdate(const std::string& updateMessage, const std::string& updateLink) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    box->AddCloseHandler([self = Weak<StartupUI>(this), updateLink, app = _applicationService](DialogBox* closed) {
        if (static_cast<WarningMessageBox*>(closed)->selectedButton() == WarningMessageBox::BTN_OK) {
            if (auto* screen = self.Get()) screen->OpenUpdateLink(updateLink);
        } else {
            app->Quit();
        }
    });
    box->Open(necessaryUpdateTitle, updateMessage, WarningMessageBox::BTN_OK_CANCEL, MessageType::Error);
}

void StartupUI::PromptOptionalUpdate(const std::string& updateMessage, const std::string& updateLink,
                                     Done onIgnore) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    box->AddCloseHandler([self = Weak<StartupUI>(this), updateLink, onIgnore](DialogBox* closed) {
        auto* screen = self.Get();
        if (!screen) return;
        if (static_cast<WarningMessageBox*>(closed)->selectedButton() == WarningMessageBox::BTN_YES)
            screen->OpenUpdateLink(updateLink);
        else
            onIgnore();
    });
    box->Open(optionalUpdateTitle, updateMessage, WarningMessageBox::BTN_YES_NO, MessageType::Warning);
}

void StartupUI::RunPendingRequest(Done onDone) {
    if (!_pendingRequestService->pendingRequest()) {
        onDone();
        return;
    }
    // A held refresh carries the only refresh token the server still takes (its
    // first send may have retired the stored one), so it is replayed whatever the
    // access token's time; only without any tokens is it dropped.
    const auto tokenState = _accountService->ValidateTokens(pendingRequestTokenThreshold);
    const bool heldRefresh = _pendingRequestService->pendingRequest()->url &&
                             Services::Infrastructure::IsRefreshTokensUrl(*_pendingRequestService->pendingRequest()->url);
    if (tokenState != OAuthTokensValidationResult::Valid &&
        !(heldRefresh && tokenState == OAuthTokensValidationResult::RefreshTokensNeeded)) {
        _pendingRequestService->Delete();
        onDone();
        return;
    }
    if (_internetReachabilityChecker->IsNotReachable()) {
        auto prompt = _serviceRunner->Prompt(noInternetMessage, RetryMode::RetryOrQuit, MessageType::Error);
        prompt->onRetry = [self = Weak<StartupUI>(this), onDone] {
            if (auto* screen = self.Get()) screen->RunPendingRequest(onDone);
        };
        prompt->onQuit = [app = _applicationService] { app->Quit(); };
        return;
    }
    auto request = _pendingRequestService->Restore();
    if (!request) {
        onDone();
        return;
    }
    StartCoroutine(WaitForPersistentRequest(std::move(request), std::move(onDone)));
}

Routine StartupUI::WaitForPersistentRequest(std::shared_ptr<WebApi::Infrastructure::Request> request, Done onDone) {
    Platform::Engine::AsyncOperationPtr sending = request->Send();
    co_await sending;
    // Only whether the slot may be emptied; what a refresh's reply carries is kept
    // by the slot's own listener (RefreshedTokens.h) before it lets the request go.
    // A reply that keeps it (network, 503) leaves it for the next replayed operation
    // or the next start, and the chain goes on.
    _pendingRequestService->DeleteIfRequestSucceeded(*request);
    onDone();
}

void StartupUI::ValidateTokens(std::function<void(bool loginNeeded)> onDone) {
    switch (_accountService->ValidateTokens(tokenRefreshThreshold)) {
        case OAuthTokensValidationResult::Valid: onDone(false); return;
        case OAuthTokensValidationResult::LogingNeeded: onDone(true); return;
        case OAuthTokensValidationResult::RefreshTokensNeeded: break;
    }
    Debug::Log("Refreshing Tokens");
    using Output = std::optional<Domain::OAuthTokens>;
    RunStep<Output>(
        [service = _clientService](ServiceCallback<Output> done) { return service->RefreshTokens(std::move(done)); },
        [onDone](StartupUI& s, const Reply<Output>& response) {
            if (response.isHandled) return;
            if (response.isSucceeded) {
                onDone(false);
                return;
            }
            if (response.resultCode == ApiResultCode::InvalidRefreshToken) {
                onDone(true);
                return;
            }
            // The pending slot still holds a request whose path fails (the refresh
            // replays it first and answers its failure, or the refresh itself was
            // kept). With tokens still good for a while the start goes on with them,
            // so one failing path never keeps the player out; the held request
            // stays, unsent twice, for the next replayed operation or start.
            if ((response.isNetworkError || response.httpStatusCode == 503) &&
                s._pendingRequestService->pendingRequest() &&
                s._accountService->ValidateTokens(pendingRequestTokenThreshold) == OAuthTokensValidationResult::Valid) {
                Debug::LogWarning("Token refresh postponed: a held request could not be settled");
                onDone(false);
                return;
            }
            auto prompt = s._serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
            prompt->onRetry = [self = Weak<StartupUI>(&s), unreachable = response.isInternetNotReachable,
                               app = s._applicationService] {
                if (!unreachable) app->Restart();
                else if (auto* screen = self.Get()) screen->StartLoading();
            };
            prompt->onQuit = [app = s._applicationService] { app->Quit(); };
        });
}

void StartupUI::GetGameData(Done onDone) {
    (void)_repository->DeleteAll<Domain::Games::Game>();
    using Output = Services::IStartupHelperService::Games;
    RunStep<Output>(
        [service = _startupHelperService](ServiceCallback<Output> done) {
            // The step reads only the reply's flags: the matches (megabytes for a long
            // history) are not copied into the step's reply.
            return service->GetGameData([done = std::move(done)](const Reply<Output>& r) {
                if (done) done(Reply<Output>(static_cast<const Services::Infrastructure::ServiceResponse<>&>(r), {}));
            });
        },
        [onDone](StartupUI& s, const Reply<Output>& response) {
            if (response.isHandled) return;
            if (response.isSucceeded) {
                s.startupRestarts_->invalidPlatformRestarts = 0;
                if (!s._tutorialService->isTutorialCompleted()) s._tutorialService->CreateCacheIfNotExists();
                onDone();
                return;
            }
            if (response.resultCode == ApiResultCode::InvalidPlatform) {
                s.OnInvalidPlatform();
                return;
            }
            auto* helper = s._startupHelperService;
            std::shared_ptr<MessageBoxResult> prompt =
                response.resultCode == ApiResultCode::AlreadyLoggedIn
                    ? s._serviceRunner->Prompt(alreadyLoggedInMessage, RetryMode::RetryOrQuit, MessageType::Error)
                    : s._serviceRunner->Prompt(response, helper->isConsecutiveGameDataErrorOccurred()
                                                             ? RetryMode::NoRetry
                                                             : RetryMode::RetryOrQuit);
            // One decision on close: quit only quits; after repeated failures a
            // restart replaces the retry; else retry fetches again.
            prompt->onClose = [self = Weak<StartupUI>(&s), result = std::weak_ptr<MessageBoxResult>(prompt), helper,
                               app = s._applicationService, onDone] {
                auto held = result.lock();
                const ButtonType pressed = held && held->selectedButton ? *held->selectedButton : ButtonType::Cancel;
                if (pressed == ButtonType::Quit) {
                    app->Quit();
                    return;
                }
                if (helper->isConsecutiveGameDataErrorOccurred()) {
                    helper->ResetConsecutiveGameDataErrorCounter();
                    app->Restart();
                    return;
                }
                if (pressed == ButtonType::Retry) {
                    if (auto* screen = self.Get()) screen->GetGameData(onDone);
                }
            };
        });
}

void StartupUI::OnInvalidPlatform() {
    if (startupRestarts_->invalidPlatformRestarts >= maxInvalidPlatformRestarts) {
        // Restarting again would only loop: the server will not take this build.
        auto prompt = _serviceRunner->Prompt(unsupportedPlatformMessage, RetryMode::NoRetry, MessageType::Error);
        prompt->onClose = [app = _applicationService] { app->Quit(); };
        return;
    }
    ++startupRestarts_->invalidPlatformRestarts;
    shopService_->ClearCache();
    _userTokenService->InvalidateAccessToken();
    _applicationService->Restart();
}

template <typename T>
void StartupUI::RunStepRetryingItself(const std::function<Routine(ServiceCallback<T>)>& start, Done onDone,
                                      void (StartupUI::*step)(Done)) {
    RunStep<T>(start, [onDone, step](StartupUI& s, const Reply<T>& response) {
        if (response.isHandled) return;
        if (response.isSucceeded) {
            onDone();
            return;
        }
        auto prompt = s._serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
        prompt->onRetry = [self = Weak<StartupUI>(&s), onDone, step] {
            if (auto* screen = self.Get()) (screen->*step)(onDone);
        };
        prompt->onQuit = [app = s._applicationService] { app->Quit(); };
    });
}

void StartupUI::LoadShops(Done onDone) {
    using Output = std::optional<Domain::Shops::Shop>;
    RunStepRetryingItself<Output>(
        [service = shopService_](ServiceCallback<Output> done) { return service->GetAll(std::move(done)); },
        std::move(onDone), &StartupUI::LoadShops);
}

void StartupUI::LoadLevelDescriptors(Done onDone) {
    using Output = Services::LevelTable;
    RunStepRetryingItself<Output>(
        [service = _levelService](ServiceCallback<Output> done) { return service->GetAll(std::move(done)); },
        std::move(onDone), &StartupUI::LoadLevelDescriptors);
}

void StartupUI::OnLoadingDone(bool loginNeeded) { StartCoroutine(LoadSceneAsync(loginNeeded ? loginScene : homeScene)); }

Routine StartupUI::LoadSceneAsync(int sceneIndex) {
    auto loading = Platform::Engine::SceneManager::LoadSceneAsync(sceneIndex);
    while (loading && !loading->isDone()) {
        progressSplitter.SetProgressManually(LOAD_NEXT_SCENE_PROGRESS_SEGMENT, loading->progress());
        co_await NextFrame{};
    }
}

}  // namespace Palquin::Presentation::Startup
