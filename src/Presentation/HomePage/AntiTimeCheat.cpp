#include "Presentation/HomePage/AntiTimeCheat.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "Platform/Engine/Object.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage {

using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;
using ServerTimeReply = ServiceResponse<std::optional<Services::Models::Startup::ServerTimeServiceOutput>>;

namespace {
double SecondsApart(const Core::Utils::DateTime& a, const Core::Utils::DateTime& b) {
    return std::abs(std::chrono::duration<double>(a - b).count());
}
}  // namespace

bool AntiTimeCheat::ClockMoved(const Core::Utils::DateTime& serverTime, const Core::Utils::DateTime& now) {
    return SecondsApart(serverTime, now) / 60.0 > maxClockDifferenceMinutes;
}

void AntiTimeCheat::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                   WebSocket::MainThreadDispatcher& mainThreadDispatcher,
                                   WebSocket::IGameHub& gameHub, Services::IStartupService& startupService,
                                   Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _mainThreadDispatcher = &mainThreadDispatcher;
    _gameHub = &gameHub;
    _startupService = &startupService;
    _applicationService = &applicationService;
}

bool AntiTimeCheat::isPlaying() const {
    auto* home = HomePageUI::instance();
    auto* status = home ? home->gameStatusUI() : nullptr;
    return status && status->isQuestionPlaying();
}

void AntiTimeCheat::OnEnable() {
    if (_mainThreadDispatcher) {
        auto paused = _isApplicationPaused;
        const std::string key = WebSocket::GameHub::updateTimeKey;
        _mainThreadDispatcher->SetOnEnqueue([paused, key](const WebSocket::MainThreadDispatcher::Key& k) {
            return !(k && paused->load() && *k == key);
        });
    }
    if (_gameHub)
        updateTime_ = _gameHub->onUpdateTime.Subscribe([this](Core::Utils::DateTime t) { OnUpdateTime(t); });
}

void AntiTimeCheat::OnDisable() {
    if (_mainThreadDispatcher) _mainThreadDispatcher->SetOnEnqueue({});
    updateTime_.Reset();
}

void AntiTimeCheat::OnApplicationPause(bool paused) {
    _isApplicationPaused->store(paused);
    if (!paused && !isPlaying()) ValidateTime();
}

void AntiTimeCheat::ValidateTime() {
    if (!_serviceRunner || !_startupService || !_applicationService) return;
    auto reply = std::make_shared<std::optional<ServerTimeReply>>();
    auto task = _serviceRunner->Run(_startupService->GetServerTime([reply](const ServerTimeReply& r) { *reply = r; }),
                                    false, ServiceRunners::AsyncTaskPriority::High);
    Platform::Engine::Weak<AntiTimeCheat> self(this);
    auto* runner = _serviceRunner;
    auto* application = _applicationService;
    task->onFinish = [self, reply, runner, application] {
        if (!reply->has_value() || (*reply)->isHandled) return true;
        const auto& response = **reply;
        if (response.isSucceeded) {
            if (response.output && ClockMoved(response.output->time, ServerTime::now())) application->Restart();
            return true;
        }
        auto prompt = runner->Prompt(response, ServiceRunners::RetryMode::RetryOrQuit);
        const bool unreachable = response.isInternetNotReachable;
        prompt->onRetry = [self, unreachable, application] {
            if (!unreachable) {
                application->Restart();
            } else if (auto* guard = self.Get()) {
                guard->ValidateTime();
            }
        };
        prompt->onQuit = [application] { application->Quit(); };
        return true;
    };
}

void AntiTimeCheat::OnUpdateTime(const Core::Utils::DateTime& serverTime) {
    if (!isPlaying() || !_startupService || !_applicationService) return;
    const auto& data = _startupService->gameData();
    if (!data) return;
    if (SecondsApart(ServerTime::now(), serverTime) > static_cast<double>(data->settings.validPauseDuration))
        _applicationService->Restart();
}

}  // namespace Palquin::Presentation::HomePage
