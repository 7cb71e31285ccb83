#pragma once

// Flags of steps that run only the first time.

#include "Domain/Entity.h"

namespace Palquin::Domain::OneTimeRuns {

struct OneTimeRun : Entity {
    bool hadGameHub = false;
    bool hadHomePageUI = false;
    bool hadSentInstallerName = false;
    bool hadStartupData = false;
    bool hadStartupUI = false;
    bool operator==(const OneTimeRun&) const = default;
};
BOOST_DESCRIBE_STRUCT(OneTimeRun, (Entity), (hadGameHub, hadHomePageUI, hadSentInstallerName, hadStartupData, hadStartupUI))

}  // namespace Palquin::Domain::OneTimeRuns
