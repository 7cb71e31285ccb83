#pragma once

// Restarts the app when the device clock has been moved, so the start-up
// sequence measures the server clock's difference again. Two checks: when the
// app comes back from the background it asks the server for the time and
// compares it with ServerTime::now (more than a minute apart: restart); while
// a question is being answered, every time push of the game hub is compared
// (further apart than the server's valid pause: restart). The dispatcher
// discards any time push received while the app sits in the background.
//
//   auto* guard = homeShell->AddComponent<AntiTimeCheat>();
//   container.Inject(*guard);   // active while shown
//
// Main thread only, except the dispatcher's filter, which may run on any
// thread and reads only the paused flag.

#include <atomic>
#include <memory>

#include "Core/Utils/DateTime.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::WebSocket {
class IGameHub;
class MainThreadDispatcher;
}  // namespace Palquin::Presentation::WebSocket
namespace Palquin::Services {
class IStartupService;
}

namespace Palquin::Presentation::HomePage {

class AntiTimeCheat : public Platform::Engine::Component {
public:
    static constexpr double maxClockDifferenceMinutes = 1.0;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                        WebSocket::MainThreadDispatcher& mainThreadDispatcher, WebSocket::IGameHub& gameHub,
                        Services::IStartupService& startupService,
                        Applications::IApplicationService& applicationService);

    // A question of the home game list's match page is being answered.
    bool isPlaying() const;
    bool isApplicationPaused() const { return _isApplicationPaused->load(); }

    // The fetched server time is more than a minute away from ServerTime::now.
    static bool ClockMoved(const Core::Utils::DateTime& serverTime, const Core::Utils::DateTime& now);

    void ValidateTime();
    void OnUpdateTime(const Core::Utils::DateTime& serverTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    Applications::IApplicationService* _applicationService = nullptr;
    WebSocket::IGameHub* _gameHub = nullptr;
    // Shared with the dispatcher's filter, which the dispatcher keeps after this guard has gone.
    std::shared_ptr<std::atomic<bool>> _isApplicationPaused = std::make_shared<std::atomic<bool>>(false);
    WebSocket::MainThreadDispatcher* _mainThreadDispatcher = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Platform::Engine::Subscription updateTime_;
};

}  // namespace Palquin::Presentation::HomePage
