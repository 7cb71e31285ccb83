#pragma once

// Reports whether the platform sees any network on the device. Remote service
// calls consult it before they send; the checker itself never sends. A network
// without internet behind it still counts as reachable (the ping tells those
// apart). Main thread.

namespace Palquin::Services::Infrastructure {

class InternetReachabilityChecker {
public:
    virtual ~InternetReachabilityChecker() = default;
    // True when neither mobile data nor a local network is available.
    virtual bool IsNotReachable() const;
};

}  // namespace Palquin::Services::Infrastructure
