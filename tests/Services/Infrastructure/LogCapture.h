#pragma once

#include "Services/Infrastructure/ServiceLog.h"

#include <string>
#include <utility>
#include <vector>

namespace Palquin::Services::Infrastructure::Testing {

// Collects the service log's lines for the life of the object.
class LogCapture {
public:
    struct Line {
        ServiceLog::Level level;
        std::string text;
    };

    LogCapture() {
        previous_ = ServiceLog::SetSink(
            [this](ServiceLog::Level level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    }
    ~LogCapture() { ServiceLog::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
    bool Contains(std::string_view fragment) const {
        for (const auto& l : lines)
            if (l.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

private:
    ServiceLog::Sink previous_;
};

}  // namespace Palquin::Services::Infrastructure::Testing
