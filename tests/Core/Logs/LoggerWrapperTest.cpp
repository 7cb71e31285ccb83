#include "Core/Logs/LoggerWrapper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Palquin::Core::Logs::LoggerWrapper;
using Palquin::Core::Logs::LogLevel;

TEST(LoggerWrapper, WritesPrefixedLinesAndDropsVerboseOnesUnlessVerbose) {
    struct Case {
        bool verboseLogging;
        bool isVerbose;
        bool written;
    };
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, true, true}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.verboseLogging) + std::to_string(c.isVerbose));
        std::vector<std::pair<LogLevel, std::string>> lines;
        LoggerWrapper log("WebViewHelper", c.verboseLogging, [&](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
        log.e("boom", c.isVerbose);
        log.i("info", c.isVerbose);
        log.w("careful", c.isVerbose);
        if (c.written) {
            EXPECT_EQ(lines, (std::vector<std::pair<LogLevel, std::string>>{
                                 {LogLevel::Error, "WebViewHelper message: boom"},
                                 {LogLevel::Info, "WebViewHelper message: info"},
                                 {LogLevel::Warning, "WebViewHelper message: careful"}}));
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST(LoggerWrapper, DefaultsToThePlatformLog) {
    std::vector<std::string> lines;
    Palquin::Core::Logs::SetPlatformLogSink([&](LogLevel, const std::string& s) { lines.push_back(s); });
    LoggerWrapper log("P", false);
    log.i("{0} braces stay");
    Palquin::Core::Logs::SetPlatformLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"P message: {0} braces stay"}));
}

}  // namespace

#include "support/RuntimeFixture.h"

namespace {

class LoggerWrapperOnTheRuntime : public Palquin::Testing::RuntimeFixture {};

TEST_F(LoggerWrapperOnTheRuntime, WritesToTheApplicationLogByDefault) {
    LoggerWrapper log("WebViewHelper", false);
    log.e("load failed");
    log.w("slow");
    log.i("shown");
    using Palquin::Platform::Engine::LogType;
    EXPECT_EQ(Logs(LogType::Error), (std::vector<std::string>{"WebViewHelper message: load failed"}));
    EXPECT_EQ(Logs(LogType::Warning), (std::vector<std::string>{"WebViewHelper message: slow"}));
    EXPECT_EQ(Logs(LogType::Log), (std::vector<std::string>{"WebViewHelper message: shown"}));
}

}  // namespace
