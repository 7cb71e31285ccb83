#pragma once

// Asks the platform whether the device has a network at all. Every remote
// service operation asks before sending; it sends nothing itself. A network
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
