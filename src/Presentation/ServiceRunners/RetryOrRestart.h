#pragma once

// Wires a retry-or-quit prompt the way most screens want it. Retry after a
// connectivity failure calls `again`; retry after any other failure restarts
// the whole app, since the screen's state can no longer be trusted. Quit ends
// the app. A null application service makes those two a no-op.
//
//   auto prompt = runner.Prompt(response, RetryMode::RetryOrQuit);
//   RetryOrRestart(*prompt, response.isInternetNotReachable, app, [self] { if (auto* p = self.Get()) p->Send(); });
//
// `again` checks itself that its screen still exists. Main thread only.

#include <functional>

#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/MessageBoxResult.h"

namespace Palquin::Presentation::ServiceRunners {

inline void RetryOrRestart(MessageBoxResult& prompt, bool internetWasUnreachable,
                           Applications::IApplicationService* applicationService, std::function<void()> again) {
    prompt.onRetry = [internetWasUnreachable, applicationService, again = std::move(again)] {
        if (internetWasUnreachable) {
            if (again) again();
        } else if (applicationService) {
            applicationService->Restart();
        }
    };
    prompt.onQuit = [applicationService] {
        if (applicationService) applicationService->Quit();
    };
}

}  // namespace Palquin::Presentation::ServiceRunners
