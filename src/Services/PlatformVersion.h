#pragma once

// The app's version as three numbers, and the check whether an installed
// version is recent enough (below the server's minimum the update is forced,
// below its target it is offered).
//
//   PlatformVersion::IsUpToDate(PlatformVersion(1, 10, 0), PlatformVersion(1, 9, 9));   // true
//   switch (PlatformVersion::IsUpToDate(AppSettings::version(), *startup.minVersion)) { ... }
//
// Parsing wants three dot-separated decimal numbers ("1.2.3"; pieces after the
// third are ignored). The text comparison answers Unreadable for a text that
// does not parse, so a completion check never meets an exception; FromString
// throws for callers that want one. Plain values; any thread.

#include <optional>
#include <stdexcept>
#include <string_view>

namespace Palquin::Services {

enum class VersionCheck { UpToDate, Outdated, Unreadable };

class PlatformVersion {
public:
    PlatformVersion(int major, int minor, int patch) : Major(major), Minor(minor), Patch(patch) {}

    int Major;
    int Minor;
    int Patch;

    // std::invalid_argument("version") when the text holds no "n.n.n"; a
    // std::invalid_argument naming the piece when a piece is not a plain number.
    static PlatformVersion FromString(std::string_view version);
    static std::optional<PlatformVersion> TryParse(std::string_view version) noexcept;

    // True when current is at least the other one (equal versions are up to date).
    static bool IsUpToDate(const PlatformVersion& currentVersion, const PlatformVersion& newVersion);
    static VersionCheck IsUpToDate(std::string_view currentVersion, std::string_view newVersion) noexcept;

    bool operator==(const PlatformVersion&) const = default;
};

}  // namespace Palquin::Services
