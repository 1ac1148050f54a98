// Log: the engine's and the game's one debug log, and a capture for tests.
//
// Everything goes to one spdlog logger named "tumbleyard" with a console sink (stderr, Info and above by
// default). Messages use fmt's compile-checked format strings. A message below every active threshold is
// dropped before it is formatted, so a filtered-out Debug line costs one atomic load and no allocation.
// LogCapture records every message, Debug included, while it is alive; captures may nest.
// Depends on spdlog 1.10 and fmt 9 (link both).
#pragma once

#include <fmt/format.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace ty {

// Off is only meaningful for SetConsoleLevel: it silences the console.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

namespace Log {

namespace detail {
// Lowest level anyone listens to: the console level, or Debug while a capture is alive.
inline std::atomic<int> threshold{int(LogLevel::Info)};

inline bool Enabled(LogLevel level) {
    return int(level) >= threshold.load(std::memory_order_relaxed);
}
void Write(LogLevel level, fmt::string_view format, fmt::format_args args);
}  // namespace detail

template <class... A>
void Debug(fmt::format_string<A...> format, A&&... args) {
    if (detail::Enabled(LogLevel::Debug)) {
        detail::Write(LogLevel::Debug, format, fmt::make_format_args(args...));
    }
}

template <class... A>
void Info(fmt::format_string<A...> format, A&&... args) {
    if (detail::Enabled(LogLevel::Info)) {
        detail::Write(LogLevel::Info, format, fmt::make_format_args(args...));
    }
}

template <class... A>
void Warning(fmt::format_string<A...> format, A&&... args) {
    if (detail::Enabled(LogLevel::Warning)) {
        detail::Write(LogLevel::Warning, format, fmt::make_format_args(args...));
    }
}

template <class... A>
void Error(fmt::format_string<A...> format, A&&... args) {
    if (detail::Enabled(LogLevel::Error)) {
        detail::Write(LogLevel::Error, format, fmt::make_format_args(args...));
    }
}

void SetConsoleLevel(LogLevel level);
LogLevel ConsoleLevel();

}  // namespace Log

// Records every message logged while it is alive. Meant for tests; reading the entries is not
// synchronised with other threads that are still logging.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Substring matches against the formatted text.
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    bool ContainsAt(LogLevel level, std::string_view text) const;
    const std::vector<LogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

  private:
    friend class LogCaptureSink;
    std::vector<LogEntry> entries_;
};

}  // namespace ty
