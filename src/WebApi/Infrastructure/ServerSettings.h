#pragma once

// The server address record: created at build time, and the same object is
// registered with the container. It is shared and may change; because readers
// fetch both fields on each use, an address set while running (for instance
// from the debug console) governs every later request. Main thread only.

#include <string>

namespace Palquin::WebApi::Infrastructure {

struct ServerSettings {
    std::string apiVersion;   // put into every Web API URL
    std::string hostAddress;  // scheme, host and optional port, no "/" at the end
};

}  // namespace Palquin::WebApi::Infrastructure
