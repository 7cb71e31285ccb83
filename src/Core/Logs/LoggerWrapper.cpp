#include "Core/Logs/LoggerWrapper.h"

#include "Platform/Engine/Application.h"

#include <fmt/format.h>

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

void WriteToApplicationLog(LogLevel level, const std::string& line) {
    using Platform::Engine::LogType;
    LogType type = level == LogLevel::Error ? LogType::Error : level == LogLevel::Warning ? LogType::Warning : LogType::Log;
    Platform::Engine::Application::Log(type, line);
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
        else WriteToApplicationLog(level, line);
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
