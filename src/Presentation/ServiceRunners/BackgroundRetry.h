#pragma once

// How a silent background load of a tab page takes its failures: sent again
// after 1, 2, 4 and then 8 seconds, and after those four tries a prompt that
// offers retry or cancel, so a server that keeps failing is neither hammered
// nor waited on in silence for ever.
//
//   if (auto wait = retry_.NextDelay()) Invoke("Load", *wait, [this] { Load(); });
//   else Ask(response);                 // retry: retry_.Reset(), Load()
//   ...
//   retry_.Reset();                     // after a success
//
// Plain state. Main thread only.

#include <algorithm>
#include <optional>

namespace Palquin::Presentation::ServiceRunners {

class BackgroundRetry {
public:
    static constexpr int maxRetries = 4;
    static constexpr double firstDelaySeconds = 1;
    static constexpr double maxDelaySeconds = 8;

    // The wait before the next try after one more failure; none once the tries are used up.
    std::optional<double> NextDelay() {
        if (failures_ >= maxRetries) return std::nullopt;
        const double delay = std::min(maxDelaySeconds, firstDelaySeconds * static_cast<double>(1 << failures_));
        ++failures_;
        return delay;
    }
    void Reset() { failures_ = 0; }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace Palquin::Presentation::ServiceRunners
