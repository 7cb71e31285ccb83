#pragma once

// Prefixed log lines "{prefix} message: {message}" with a verbose switch: a verbose
// line is written only when the logger was made verbose.
//
//   LoggerWrapper log("WebViewHelper", false);
//   log.e("load failed", false);   // "WebViewHelper message: load failed" as an error
//   log.i("page shown", true);     // dropped: verbose logging is off
//
// Lines go to the sink given at construction, by default the platform log: the
// application's log-message callback (errors as errors, warnings as warnings,
// information as plain log lines).
// Fields never change after construction; callable from any thread the sink allows.

#include <functional>
#include <string>
#include <string_view>

namespace Palquin::Core::Logs {

enum class LogLevel { Error, Info, Warning };

using LogSink = std::function<void(LogLevel, const std::string&)>;

// The process-wide platform log used when a logger is given no sink.
LogSink PlatformLogSink();
// Sends the platform log elsewhere (tests record); an empty sink restores the
// application log.
void SetPlatformLogSink(LogSink sink);

class LoggerWrapper {
public:
    LoggerWrapper(std::string prefix, bool verboseLogging, LogSink sink = {});

    void e(std::string_view message, bool isVerbose = false) const { Write(LogLevel::Error, message, isVerbose); }
    void i(std::string_view message, bool isVerbose = false) const { Write(LogLevel::Info, message, isVerbose); }
    void w(std::string_view message, bool isVerbose = false) const { Write(LogLevel::Warning, message, isVerbose); }

    const std::string prefix;
    const bool verboseLogging;
    static constexpr std::string_view messageFormat = "{0} message: {1}";

private:
    void Write(LogLevel level, std::string_view message, bool isVerbose) const;
    LogSink sink_;
};

}  // namespace Palquin::Core::Logs
