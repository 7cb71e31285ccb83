#include "Services/Infrastructure/ServiceLog.h"

#include "Platform/Engine/Application.h"

#include <string>
#include <utility>

namespace Palquin::Services::Infrastructure::ServiceLog {

namespace {

Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

void Write(Level level, std::string_view line) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    using Platform::Engine::Application;
    using Platform::Engine::LogType;
    Application::Log(level == Level::Error ? LogType::Error : level == Level::Warning ? LogType::Warning : LogType::Log,
                     std::string(line));
}

}  // namespace

Sink SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Info(std::string_view line) { Write(Level::Info, line); }
void Warning(std::string_view line) { Write(Level::Warning, line); }
void Error(std::string_view line) { Write(Level::Error, line); }

}  // namespace Palquin::Services::Infrastructure::ServiceLog
