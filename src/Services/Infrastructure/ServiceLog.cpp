#include "Services/Infrastructure/ServiceLog.h"

#include <iostream>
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
    // FIXME: route to the platform log once it exists.
    const char* tag = level == Level::Error ? "E " : level == Level::Warning ? "W " : "I ";
    std::clog << tag << line << '\n';
}

}  // namespace

Sink SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Info(std::string_view line) { Write(Level::Info, line); }
void Warning(std::string_view line) { Write(Level::Warning, line); }
void Error(std::string_view line) { Write(Level::Error, line); }

}  // namespace Palquin::Services::Infrastructure::ServiceLog
