#pragma once

// The one IOneTimeRunService, over the one stored OneTimeRun row (made and
// inserted when none is stored). Main thread only.

#include "DataAccess/IRepository.h"
#include "Domain/OneTimeRuns/OneTimeRun.h"
#include "Services/IOneTimeRunService.h"

namespace Palquin::Services {

class OneTimeRunService final : public IOneTimeRunService {
public:
    explicit OneTimeRunService(DataAccess::IRepository& repository);

    bool CheckIfGameHub() override { return Check(&Domain::OneTimeRuns::OneTimeRun::hadGameHub); }
    bool CheckIfHomePageUI() override { return Check(&Domain::OneTimeRuns::OneTimeRun::hadHomePageUI); }
    bool CheckIfSentInstallerName() override { return Check(&Domain::OneTimeRuns::OneTimeRun::hadSentInstallerName); }
    bool CheckIfStartupData() override { return Check(&Domain::OneTimeRuns::OneTimeRun::hadStartupData); }
    bool CheckIfStartupUI() override { return Check(&Domain::OneTimeRuns::OneTimeRun::hadStartupUI); }
    void ClearCache() override;

private:
    bool Check(bool Domain::OneTimeRuns::OneTimeRun::*flag);

    DataAccess::IRepository& _repository;
    Domain::OneTimeRuns::OneTimeRun _oneTimeRun;
};

}  // namespace Palquin::Services
