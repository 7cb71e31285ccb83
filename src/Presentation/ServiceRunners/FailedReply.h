#pragma once

// A reply that says it succeeded yet carries no payload leaves a screen with
// nothing to show, so every screen takes it for a failure. `AsFailure` hands on
// the same reply marked failed: the runner's prompt (which refuses a succeeded
// reply) then shows the general error text. A failed reply passes unchanged.
//
//   if (r.isSucceeded && r.output) return Show(*r.output);
//   runner.Prompt(AsFailure(r), RetryMode::RetryOrQuit);
//
// Plain values.

#include "Services/Infrastructure/ServiceResponse.h"

namespace Palquin::Presentation::ServiceRunners {

inline Services::Infrastructure::ServiceResponse<> AsFailure(const Services::Infrastructure::ServiceResponse<>& reply) {
    Services::Infrastructure::ServiceResponse<> failed = reply;
    failed.isSucceeded = false;
    return failed;
}

}  // namespace Palquin::Presentation::ServiceRunners
