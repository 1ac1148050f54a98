/*
 * Checks that LogCapture records what is logged while it is alive, with level and formatted text,
 * and that captures can be nested. It also checks that the console level does not filter what a
 * capture sees, and that messages sent directly to the underlying spdlog logger are captured too.
 * Captures work by scope, so the tests use blocks to decide when one ends.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>

namespace ty {
namespace {

// Turns a level value into the matching call so a test can loop over levels. Anything other than
// the first three goes to Error.
void LogAt(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Debug:
            Log::Debug("{}", text);
            break;
        case LogLevel::Info:
            Log::Info("{}", text);
            break;
        case LogLevel::Warning:
            Log::Warning("{}", text);
            break;
        default:
            Log::Error("{}", text);
            break;
    }
}

TEST(LogTest, CaptureRecordsEachMessageAtItsLevel) {
    const LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    for (LogLevel level : levels) {
        // Made anew in each pass, so exactly one entry is expected however many levels have been
        // tried.
        LogCapture capture;
        std::string text = "message at " + std::string(LogLevelName(level));
        LogAt(level, text);
        ASSERT_EQ(capture.Entries().size(), 1u) << text;
        EXPECT_EQ(capture.Entries()[0].level, level);
        EXPECT_EQ(capture.Entries()[0].text, text);
        for (LogLevel other : levels) {
            EXPECT_EQ(capture.ContainsAt(other, text), other == level) << text;
        }
    }
}

TEST(LogTest, MessagesAreFormattedWithTheirArguments) {
    LogCapture capture;
    Log::Warning("hazard id {} has no catalogue entry; skipped ({:.2f} s)", 7, 2.5);
    EXPECT_TRUE(capture.Contains("hazard id 7 has no catalogue entry; skipped (2.50 s)"));
    EXPECT_FALSE(capture.Contains("hazard id 8"));
}

TEST(LogTest, NestedCapturesBothRecordUntilEachEnds) {
    LogCapture outer;
    Log::Info("before inner");
    {
        LogCapture inner;
        Log::Error("during inner");
        EXPECT_TRUE(inner.Contains("during inner"));
        EXPECT_FALSE(inner.Contains("before inner"));
    }
    Log::Info("after inner");
    // The outer capture has the messages from before, during and after the inner one: an inner
    // capture does not take messages away from it.
    EXPECT_EQ(outer.Entries().size(), 3u);
    EXPECT_TRUE(outer.ContainsAt(LogLevel::Error, "during inner"));
    EXPECT_TRUE(outer.Contains("after inner"));
}

TEST(LogTest, CountAndClear) {
    LogCapture capture;
    Log::Info("coin lost");
    Log::Warning("coin lost again");
    Log::Info("wallet saved");
    // Counts messages that contain the text, at any level: the Info and the Warning both match.
    EXPECT_EQ(capture.Count("coin lost"), 2);
    EXPECT_EQ(capture.Count("wallet"), 1);
    EXPECT_EQ(capture.Count("missing"), 0);
    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
    Log::Info("coin lost");
    EXPECT_EQ(capture.Count("coin lost"), 1);
}

TEST(LogTest, ConsoleLevelDoesNotHideMessagesFromCaptures) {
    // The console level is global to the process, so it is saved here and put back at the end for
    // the tests that follow.
    LogLevel previous = Log::ConsoleLevel();
    Log::SetConsoleLevel(LogLevel::Off);
    {
        LogCapture capture;
        Log::Debug("quiet debug");
        Log::Error("quiet error");
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Debug, "quiet debug"));
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "quiet error"));
    }
    EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Off);
    Log::SetConsoleLevel(previous);
    EXPECT_EQ(Log::ConsoleLevel(), previous);
}

TEST(LogTest, MessagesSentStraightToTheNamedLoggerAreCapturedToo) {
    LogCapture capture;
    // spdlog::get returns null for a name that has not been registered yet.
    Log::Info("first");  // makes sure the logger exists
    auto logger = spdlog::get("tumbleyard");
    ASSERT_NE(logger, nullptr);
    logger->warn("straight to spdlog {}", 3);
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Warning, "straight to spdlog 3"));
}

}  // namespace
}  // namespace ty
