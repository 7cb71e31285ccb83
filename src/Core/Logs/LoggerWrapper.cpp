#include "Core/Logs/LoggerWrapper.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>

namespace Palquin::Core::Logs {

namespace {

std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
}

LogSink& InstalledSink() {
    static LogSink sink;
    return sink;
}

void WriteToStderr(LogLevel level, const std::string& line) {
    const char* tag = level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
    std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
}

}  // namespace

LogSink PlatformLogSink() {
    return [](LogLevel level, const std::string& line) {
        LogSink sink;
        {
            std::lock_guard guard(SinkLock());
            sink = InstalledSink();
        }
        if (sink) sink(level, line);
        else WriteToStderr(level, line);
    };
}

void SetPlatformLogSink(LogSink sink) {
    std::lock_guard guard(SinkLock());
    InstalledSink() = std::move(sink);
}

LoggerWrapper::LoggerWrapper(std::string prefix_, bool verboseLogging_, LogSink sink)
    : prefix(std::move(prefix_)), verboseLogging(verboseLogging_), sink_(sink ? std::move(sink) : PlatformLogSink()) {}

void LoggerWrapper::Write(LogLevel level, std::string_view message, bool isVerbose) const {
    if (isVerbose && !verboseLogging) return;
    sink_(level, fmt::format(fmt::runtime(messageFormat), prefix, message));
}

}  // namespace Palquin::Core::Logs
