#pragma once

// The prompt shown when a call that a screen depends on has failed. Its retry
// button runs the call again if the failure was a missing connection, and
// restarts the app for any other failure; its quit button exits.
//
//   if (!r.isSucceeded) PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { Load(); });
//
// Main thread only.

#include <functional>

#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"

namespace Palquin::Presentation::ServiceRunners {

inline void PromptRetryOrQuit(ServiceRunner& runner, const Services::Infrastructure::ServiceResponse<>& response,
                              Applications::IApplicationService* application, std::function<void()> again) {
    auto prompt = runner.Prompt(response, RetryMode::RetryOrQuit);
    prompt->onRetry = [application, again = std::move(again), unreachable = response.isInternetNotReachable] {
        if (unreachable) {
            if (again) again();
        } else if (application) {
            application->Restart();
        }
    };
    prompt->onQuit = [application] {
        if (application) application->Quit();
    };
}

}  // namespace Palquin::Presentation::ServiceRunners
