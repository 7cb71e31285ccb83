/*
 * Turns a logged exception into an upload, then an error box, then a quit. The log subscription
 * starts one coroutine per exception, and that coroutine reaches the box whether or not the upload
 * worked. The services must be injected before an exception arrives: without a client the upload
 * is skipped, and without an application service nothing quits.
 */
#include "Presentation/Applications/LogErrorHandler.h"

#include <exception>
#include <utility>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"

namespace Palquin::Presentation::Applications {

using Core::Dialogs::DialogBox;
using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Platform::Engine::Application;
using Platform::Engine::LogType;
using Platform::Engine::Routine;

void LogErrorHandler::InjectServices(Services::IClientService& clientService, IApplicationService& applicationService) {
    _clientService = &clientService;
    _applicationService = &applicationService;
}

void LogErrorHandler::Awake() {
    if (_initialized) return;
    logMessages_ = Application::logMessageReceived().Subscribe(
        [this](const std::string& condition, const std::string& stackTrace, LogType type) {
            Application_LogMessageReceived(condition, stackTrace, type);
        });
}

// The subscribed lambda holds this, so it must be dropped before the component goes.
void LogErrorHandler::OnDestroy() { logMessages_.Reset(); }

void LogErrorHandler::Application_LogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                                     LogType type) {
    if (type != LogType::Exception) return;
    StartCoroutine(LogError(condition, stackTrace, type));
}

// The strings are taken by value because the coroutine suspends during the upload, when the log
// callback's references may no longer be valid.
Routine LogErrorHandler::LogError(std::string condition, std::string stackTrace, LogType type) {
    if (_clientService) {
        // The answer is not examined: a failed report changes nothing.
        Routine upload;
        try {
            upload = _clientService->LogError(condition, stackTrace, type, [](const auto&) {});
        } catch (...) {
        }
        // Starting the upload and awaiting it can each throw, so each has its own try and control
        // still reaches ShowAndQuit.
        try {
            co_await upload;
        } catch (...) {
        }
    }
    ShowAndQuit(condition, stackTrace);
}

void LogErrorHandler::ShowAndQuit(const std::string& condition, const std::string& stackTrace) {
    // The close handler captures this local pointer instead of the component, so it still works if
    // the box outlives the handler.
    IApplicationService* application = _applicationService;
    try {
        auto* box = DialogBoxManager::Get<WarningMessageBox>();
        box->Open(title, message, WarningMessageBox::BTN_OK, MessageType::Error);
        box->SetHiddenMessage(condition + "\n" + stackTrace);
        box->AddCloseHandler([application](DialogBox*) {
            if (application) application->Quit();
        });
    } catch (...) {
        // Nothing to tell the user with: quit as the box would have.
        if (application) application->Quit();
    }
}

}  // namespace Palquin::Presentation::Applications
