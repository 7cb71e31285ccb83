#pragma once

// One entry of the start-up screen's resource list: what to instantiate (by
// its path in the resource table) and whether to. Plain value.

#include <string>

namespace Palquin::Presentation::Startup {

struct ResourceModel {
    bool enabled = true;
    std::string path;
};

}  // namespace Palquin::Presentation::Startup
