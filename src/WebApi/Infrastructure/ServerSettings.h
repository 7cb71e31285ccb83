#pragma once

// The server address record, made when the app is built and bound as a ready
// instance. Shared and mutable: readers take both fields anew at every call, so
// a change at run time (the debug console's address command) applies from the
// next request on. Main thread only.

#include <string>

namespace Palquin::WebApi::Infrastructure {

struct ServerSettings {
    std::string apiVersion;   // put into every Web API URL
    std::string hostAddress;  // scheme, host and optional port, no "/" at the end
};

}  // namespace Palquin::WebApi::Infrastructure
