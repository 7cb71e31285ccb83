#pragma once

// One hub connection of the app: builds the connection (URL, WebSockets, the
// current access token, extra headers), connects with an endless jittered
// back-off, and announces connects, closes and server messages as events on
// the main thread.
//
//   hub.Initialize();                         // a new connection; at every home entry
//   auto op = hub.Connect();                  // co_await op; op->connected()
//   Subscription s = hub.onConnect.Subscribe([](IHub& h, bool initialConnect) { ... });
//
// Threads: the connection hands every callback it makes to the main-thread
// dispatcher, so the hub, its events and its connect attempts live on the main
// thread. Each event is raised from its own dispatcher entry, queued only when
// the event has a subscriber at that moment; "TimeUpdated" carries the key the
// clock-change guard filters by. The shared retry generator is guarded by a lock.
//
// A connect attempt ends as cancelled when its caller's token is cancelled, and
// also when the hub is disconnected, initialised again or destroyed, so no loop
// restarts a hub after its scene went away. Hub failures never reach the user;
// they show only in the log.

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Routine.h"
#include "Platform/SignalR/HubConnection.h"
#include "Presentation/WebSocket/CancellationToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Palquin::Services::Infrastructure {
class IUserTokenService;
}
namespace Palquin::WebApi::Infrastructure {
struct ServerSettings;
}

namespace Palquin::Presentation::WebSocket {

class MainThreadDispatcher;

// The end of a connect attempt: connected() is false when the connection was
// not disconnected when the attempt began.
class HubConnectOperation : public Platform::Engine::AsyncOperation {
public:
    bool connected() const { return connected_; }
    bool cancelled() const { return cancelled_; }

private:
    friend class Hub;
    bool connected_ = false;
    bool cancelled_ = false;
};

class IHub {
public:
    using Error = std::optional<std::string>;
    virtual ~IHub() = default;

    // Null before Initialize.
    virtual Platform::SignalR::HubConnection* connection() const = 0;
    virtual const std::string& name() const = 0;

    // (hub, error): none after a close the client asked for. Once per connection
    // that started; it comes a moment after the connection's state turned
    // disconnected, and a connect may be asked for in between (closeOvertaken).
    Platform::Engine::Event<IHub&, Error> onClose;
    // (hub, initialConnect): true only for the first connect of the hub's life.
    Platform::Engine::Event<IHub&, bool> onConnect;
    Platform::Engine::Event<IHub&, std::optional<std::string>> onReconnect;

    // Starts or joins the attempt in progress; a joining caller's token is ignored.
    virtual std::shared_ptr<HubConnectOperation> Connect(CancellationToken token = {}) = 0;
    // Ends any connect attempt, then stops the connection.
    virtual std::shared_ptr<Platform::SignalR::HubStopOperation> Disconnect() = 0;
    virtual void Initialize() = 0;

    // While onClose is raised: whether a connect was asked for after the closed
    // connection had started, so a newer connection is on its way (or up) and the
    // close is not the hub's last word; a handler that would end the hub's
    // connection on a close leaves it then. False at any other time, and always
    // for a hub that does not number its starts.
    virtual bool closeOvertaken() const { return false; }
};

class Hub : public virtual IHub {
public:
    using ServerSettings = WebApi::Infrastructure::ServerSettings;
    using IUserTokenService = Services::Infrastructure::IUserTokenService;

    Hub(std::string name, const ServerSettings& serverSettings, MainThreadDispatcher& mainThreadDispatcher,
        IUserTokenService& userTokenService);
    ~Hub() override;
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    Platform::SignalR::HubConnection* connection() const override { return connection_.get(); }
    const std::string& name() const override { return name_; }

    std::shared_ptr<HubConnectOperation> Connect(CancellationToken token = {}) override;
    std::shared_ptr<Platform::SignalR::HubStopOperation> Disconnect() override;
    void Initialize() override;
    bool closeOvertaken() const override { return closeOvertaken_; }

    // hostAddress + "/signalr/" + hubName, as it stands.
    std::string CreateUrl(const std::string& hubName) const;
    // Failed starts of the attempt in progress (or the last one); for diagnostics.
    int failedStarts() const { return failedStarts_; }

    // min(30000, 2^min(attempt, 5) x 1000) ms times a factor in [0.5, 1) drawn
    // from the generator all hubs share. Any thread.
    static double GetRetryDelay(int attempt);
    // Replaces the shared generator (tests seed it); null restores a fresh one.
    static void SetRandomSource(std::shared_ptr<Platform::Engine::RandomSource> source);

    // Where new connections get their transport and keep-alive clock; empty
    // keeps the network and the steady clock. Read by Initialize.
    std::shared_ptr<Platform::SignalR::Transport::Factory> transportFactory;
    std::shared_ptr<Platform::SignalR::HubClock> connectionClock;

protected:
    // Before the connection is built; the game hub adds its header here.
    virtual void OnHubInitializing(Platform::SignalR::HttpConnectionOptions& options);
    // Each hub registers its server messages on `connection()`.
    virtual void RegisterEvents() = 0;
    // Runs on the main thread as a start succeeds, before onConnect is raised.
    virtual void OnConnected() {}

    // Queues raising `event` with `args` on the main thread when it has a
    // subscriber now; the subscriber list is read again when the entry runs.
    template <typename... Args, typename... Values>
    void Dispatch(Platform::Engine::Event<Args...>& event, std::optional<std::string> key, Values... values) {
        if (!event.HasSubscribers()) return;
        Enqueue([&event, values...] { event.Raise(values...); }, std::move(key));
    }
    void Enqueue(std::function<void()> action, std::optional<std::string> key = std::nullopt);

private:
    Platform::Engine::Routine ConnectInternal(std::shared_ptr<HubConnectOperation> operation, CancellationToken token,
                                              CancellationToken own);
    void EndAttempt();

    MainThreadDispatcher& _mainThreadDispatcher;
    const ServerSettings& _serverSettings;
    IUserTokenService& _userTokenService;
    std::mutex _connectLock;
    std::shared_ptr<HubConnectOperation> _connectTask;
    CancellationSource attemptCancellation_;
    bool _hasConnected = false;
    int failedStarts_ = 0;
    // Main thread. Each start this hub makes is numbered; a start's result, which
    // the connection queues ahead of that connection's close notice, records the
    // number of the one that connected, and the close notice compares it with the
    // newest when it is raised.
    std::uint64_t startsMade_ = 0;
    std::uint64_t connectedStart_ = 0;
    bool closeOvertaken_ = false;
    std::unique_ptr<Platform::SignalR::HubConnection> connection_;
    std::string name_;
    Platform::Engine::RoutineRunner attempts_;
    // Entries queued by this hub check it before they run.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Palquin::Presentation::WebSocket
