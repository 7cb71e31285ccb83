#include "Presentation/WebSocket/Hub.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/LogText.h"
#include "Platform/Engine/Time.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "WebApi/Infrastructure/ServerSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Palquin::Presentation::WebSocket {

using Platform::Engine::Debug;
using Platform::Engine::RandomSource;
using Platform::Engine::Routine;
using Platform::Engine::Time;
using Platform::Engine::WaitUntil;
using Platform::SignalR::HttpConnectionOptions;
using Platform::SignalR::HttpTransportType;
using Platform::SignalR::HubConnectionBuilder;
using Platform::SignalR::HubConnectionState;

namespace {

std::mutex& RandomLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<RandomSource>& SharedRandom() {
    static std::shared_ptr<RandomSource> random = std::make_shared<RandomSource>();
    return random;
}

}  // namespace

Hub::Hub(std::string name, const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
         IUserTokenService& userTokenService)
    : _mainThreadDispatcher(mainThreadDispatcher),
      _serverSettings(serverSettings),
      _userTokenService(userTokenService),
      name_(std::move(name)) {}

Hub::~Hub() {
    *alive_ = false;
    EndAttempt();
    connection_.reset();
}

std::string Hub::CreateUrl(const std::string& hubName) const { return _serverSettings.hostAddress + "/signalr/" + hubName; }

void Hub::OnHubInitializing(HttpConnectionOptions&) {}

void Hub::Initialize() {
    // The attempt in progress belongs to the connection about to be replaced.
    EndAttempt();
    HubConnectionBuilder builder;
    builder
        .WithUrl(CreateUrl(name_), HttpTransportType::WebSockets,
                 [this](HttpConnectionOptions& options) {
                     options.accessTokenProvider = [this]() -> std::optional<std::string> {
                         auto tokens = _userTokenService.tokens();
                         if (!tokens) return std::nullopt;
                         return tokens->accessToken;
                     };
                     OnHubInitializing(options);
                 })
        .AddJsonProtocol()
        .WithDispatcher(_mainThreadDispatcher.HubDispatcher())
        .WithLogger([](Platform::SignalR::HubLogLevel level, const std::string& message) {
            if (level >= Platform::SignalR::HubLogLevel::Warning) Debug::LogWarning(message);
        });
    if (transportFactory) builder.WithTransport(transportFactory);
    if (connectionClock) builder.WithClock(connectionClock);
    connection_ = builder.Build();
    connection_->OnClosed([this](const std::optional<std::string>& error) {
        Debug::LogWarning("SignalR closed, error: " + Platform::Engine::LogText(error.value_or("")));
        if (!onClose.HasSubscribers()) return;
        // The connection that closed came from the start that connected last: its
        // result was queued ahead of this notice, and the result of any later start
        // is queued after it.
        Enqueue([this, error, closedStart = connectedStart_] {
            struct Restore {
                bool& flag;
                bool was;
                ~Restore() { flag = was; }
            } restore{closeOvertaken_, closeOvertaken_};
            closeOvertaken_ = startsMade_ > closedStart;
            onClose.Raise(*this, error);
        });
    });
    connection_->OnReconnected([this](const std::optional<std::string>& connectionId) {
        Dispatch(onReconnect, std::nullopt, std::ref(static_cast<IHub&>(*this)), connectionId);
    });
    RegisterEvents();
}

void Hub::Enqueue(std::function<void()> action, std::optional<std::string> key) {
    std::weak_ptr<bool> alive = alive_;
    _mainThreadDispatcher.Enqueue(
        [alive, action = std::move(action)] {
            auto flag = alive.lock();
            if (flag && *flag) action();
        },
        std::move(key));
}

std::shared_ptr<HubConnectOperation> Hub::Connect(CancellationToken token) {
    std::lock_guard lock(_connectLock);
    if (!_connectTask || _connectTask->isDone()) {
        attemptCancellation_ = CancellationSource();
        _connectTask = std::make_shared<HubConnectOperation>();
        (void)attempts_.Start(ConnectInternal(_connectTask, token, attemptCancellation_.token()));
    }
    return _connectTask;
}

Routine Hub::ConnectInternal(std::shared_ptr<HubConnectOperation> operation, CancellationToken token,
                             CancellationToken own) {
    auto cancelled = [token, own] { return token.IsCancellationRequested() || own.IsCancellationRequested(); };
    enum class Outcome { Connected, Cancelled, Failed };
    auto finish = [&operation](Outcome outcome) {
        operation->connected_ = outcome == Outcome::Connected;
        operation->cancelled_ = outcome == Outcome::Cancelled;
        operation->Complete();
    };
    auto* connection = connection_.get();
    if (!connection || connection->state() != HubConnectionState::Disconnected) {
        finish(Outcome::Failed);
        co_return;
    }
    failedStarts_ = 0;
    for (int attempt = 0;;) {
        if (cancelled()) {
            finish(Outcome::Cancelled);
            co_return;
        }
        // The result is queued on the dispatcher, so the frame that runs it resumes this wait.
        // It also marks which start the connection came from, for its close notice.
        const auto number = ++startsMade_;
        auto start = connection->StartAsync([this, number](const Platform::SignalR::HubStartOperation& result) {
            if (result.succeeded()) connectedStart_ = number;
        });
        co_await WaitUntil([&start, &cancelled] { return start->isDone() || cancelled(); });
        if (!start->isDone()) {
            start->Cancel();
            finish(Outcome::Cancelled);
            co_return;
        }
        if (start->succeeded()) {
            if (connection->state() == HubConnectionState::Connected) {
                bool initialConnect = !_hasConnected;
                OnConnected();
                Dispatch(onConnect, std::nullopt, std::ref(static_cast<IHub&>(*this)), initialConnect);
                _hasConnected = true;
            }
            finish(Outcome::Connected);
            co_return;
        }
        if (cancelled()) {
            finish(Outcome::Cancelled);
            co_return;
        }
        double due = Time::realtimeSinceStartup() + GetRetryDelay(attempt) / 1000.0;
        ++attempt;
        failedStarts_ = attempt;
        co_await WaitUntil([&cancelled, due] { return cancelled() || Time::realtimeSinceStartup() >= due; });
    }
}

void Hub::EndAttempt() {
    std::shared_ptr<HubConnectOperation> running;
    {
        std::lock_guard lock(_connectLock);
        attemptCancellation_.Cancel();
        if (_connectTask && !_connectTask->isDone()) running = _connectTask;
    }
    attempts_.StopAll();
    if (running) {
        running->cancelled_ = true;
        running->Complete();
    }
}

std::shared_ptr<Platform::SignalR::HubStopOperation> Hub::Disconnect() {
    EndAttempt();
    if (!connection_) {
        auto done = std::make_shared<Platform::SignalR::HubStopOperation>();
        done->Complete();
        return done;
    }
    return connection_->StopAsync();
}

double Hub::GetRetryDelay(int attempt) {
    double base = std::min(30000.0, std::pow(2.0, std::min(attempt, 5)) * 1000.0);
    double r;
    {
        std::lock_guard lock(RandomLock());
        r = static_cast<double>(SharedRandom()->Next()) / 4294967296.0;
    }
    return base * (r * 0.5 + 0.5);
}

void Hub::SetRandomSource(std::shared_ptr<RandomSource> source) {
    std::lock_guard lock(RandomLock());
    SharedRandom() = source ? std::move(source) : std::make_shared<RandomSource>();
}

}  // namespace Palquin::Presentation::WebSocket
