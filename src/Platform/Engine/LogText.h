#pragma once

// Text from outside (a server's reply, a page, a hub message) as a log line may
// carry it: control characters written as escapes ("\n", "\x1b"), so one entry
// stays one line and no terminal sequence reaches a console, and at most
// `maxCharacters` code points, the rest replaced by a marker telling how many
// were left out.
//
//   Debug::LogWarning("Unreadable version: '" + LogText(reply.minVersion) + "'");
//   LogText(std::string(70000, 'x'));   // 200 x's, then "…[+69800]"
//
// Application::Log applies the same escaping to every line, keeping line feeds
// and tabs (the app's own texts have them), with a wider cap.
// Pure functions, any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace Palquin::Platform::Engine {

inline constexpr std::size_t kLoggedOutsideText = 200;
// The most code points of one whole log entry (its message).
inline constexpr std::size_t kLoggedLine = 16000;

std::string LogText(std::string_view text, std::size_t maxCharacters = kLoggedOutsideText);
// The same, keeping line feeds and tabs (for the app's own texts of many lines).
std::string LogTextKeepingLines(std::string_view text, std::size_t maxCharacters);

}  // namespace Palquin::Platform::Engine
