#pragma once

// Where the app finds its server when the build's own address is not to be used:
// the environment of the process ("PALQUIN_SERVER", "PALQUIN_API_VERSION"), which
// scripts/run sets to the local server it starts.
//
//   auto settings = ServerSettingsFrom(std::getenv("PALQUIN_SERVER"), std::getenv("PALQUIN_API_VERSION"), builtIn);
//   if (!settings) ... refuse to start: the address is not an http(s) URL ...
//
// Pure; any thread.

#include "WebApi/Infrastructure/ServerSettings.h"

#include <optional>

namespace Palquin::WebApi::Infrastructure {

inline constexpr const char* kServerAddressVariable = "PALQUIN_SERVER";
inline constexpr const char* kApiVersionVariable = "PALQUIN_API_VERSION";

// Absent or empty values keep the built-in ones. An address must be an http or https
// URL of a host (and port), without path, query or user part; one "/" at the end is
// dropped. A version is digits and dots. Anything else gives none.
std::optional<ServerSettings> ServerSettingsFrom(const char* address, const char* apiVersion,
                                                 const ServerSettings& builtIn);

}  // namespace Palquin::WebApi::Infrastructure
