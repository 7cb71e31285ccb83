#pragma once

// Reports every uncaught exception: sends its message, stack trace and kind to
// the server, then tells the user in the standard message box (the details
// behind its icon) and quits the app when the box closes. Errors, warnings and
// plain log lines are ignored. Each exception starts its own report.
//
//   container.BindComponentOnNewObject<LogErrorHandler>();   // listens from its creation
//
// The report never stops the rest: a failed upload (or one that throws) still
// leads to the box, and without a dialog manager the app quits at once; the
// handler's own work never throws, so it cannot feed itself.
// A component on an object of its own, for the whole run; main thread only.

#include <string>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Services/IClientService.h"

namespace Palquin::Presentation::Applications {

class LogErrorHandler : public Platform::Engine::Component {
public:
    static constexpr const char* title = "خطا";
    // What the player reads; the error's own (English) condition and stack trace
    // are the box's hidden detail text, for copying into a report.
    static constexpr const char* message = "متاسفانه خطایی رخ داده";

    void InjectServices(Services::IClientService& clientService, IApplicationService& applicationService);
    void Initialize() { _initialized = true; }
    bool initialized() const { return _initialized; }

    void Application_LogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                        Platform::Engine::LogType type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Engine::Routine LogError(std::string condition, std::string stackTrace, Platform::Engine::LogType type);
    void ShowAndQuit(const std::string& condition, const std::string& stackTrace);

    IApplicationService* _applicationService = nullptr;
    Services::IClientService* _clientService = nullptr;
    bool _initialized = false;
    Platform::Engine::Subscription logMessages_;
};

}  // namespace Palquin::Presentation::Applications
