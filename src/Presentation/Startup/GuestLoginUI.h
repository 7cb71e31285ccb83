#pragma once

// The login scene as the start-up sequence needs it until the full sign-in
// screen exists: it registers a new guest account for this device at once,
// signs in to it and restarts the app, which runs the start-up sequence again
// with the new tokens and reaches the home scene. Failures end in the runner's
// retry-or-quit prompt: retry registers again when the internet was
// unreachable, else restarts; quit quits.
//
//   auto* ui = object->AddComponent<GuestLoginUI>();
//   container.Inject(*ui);
//
// Owned by scene 1; its completion checks hold a weak handle. Main thread only.

#include <cstdint>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Text.h"

namespace Palquin::Services {
class IAccountService;
class IClientService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::Startup {

class GuestLoginUI : public Platform::Engine::Component {
public:
    static constexpr const char* signingInText = "در حال ساخت حساب مهمان...";

    Platform::Engine::Weak<Platform::UI::Text> statusText;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IClientService& clientService, Applications::IApplicationService& applicationService);

    // Creates the guest account, then signs in to it.
    void RegisterAsGuest();

protected:
    void Start() override;

private:
    void LoginByUserId(std::int64_t userId);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IClientService* _clientService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
};

}  // namespace Palquin::Presentation::Startup
