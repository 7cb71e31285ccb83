#pragma once

// Where the service infrastructure writes its log lines (response warnings,
// the central preprocessor's notes). Lines never carry tokens or bodies.
// Tests install a sink to read them; by default lines go to the platform log.
// Main thread only.

#include <functional>
#include <string_view>

namespace Palquin::Services::Infrastructure::ServiceLog {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view line)>;

// Replaces the sink; an empty one restores the platform log. Returns the previous one.
Sink SetSink(Sink sink);

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);

}  // namespace Palquin::Services::Infrastructure::ServiceLog
