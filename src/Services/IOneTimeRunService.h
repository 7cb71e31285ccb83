#pragma once

// Steps that happen once on this device. Each check answers true exactly once
// (and stores that it did), false ever after, across restarts, until ClearCache.
//
//   if (oneTimeRun.CheckIfStartupUI()) ShowWelcome();
//
// Main thread only.

namespace Palquin::Services {

class IOneTimeRunService {
public:
    virtual ~IOneTimeRunService() = default;
    virtual bool CheckIfGameHub() = 0;
    virtual bool CheckIfHomePageUI() = 0;
    virtual bool CheckIfSentInstallerName() = 0;
    virtual bool CheckIfStartupData() = 0;
    virtual bool CheckIfStartupUI() = 0;
    // Every flag false again (a new account on the device starts from scratch).
    virtual void ClearCache() = 0;
};

}  // namespace Palquin::Services
