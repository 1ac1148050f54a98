/*
 * Sends each message through one spdlog logger that feeds two sinks: the console, which filters by
 * a level of its own, and a capture sink that copies the message into every live LogCapture. The
 * header's templates test the shared threshold first; Write then formats the text and passes it
 * on. Logger, console sink and capture list live in a single State built on first use. A change to
 * the capture list or the console level recomputes the threshold under captureMutex.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace ty {

namespace {

// Off leaves the switch for the shared return, as would a value outside the enum.
spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            break;
    }
    return spdlog::level::off;
}

// Not an exact inverse of ToSpdlog: trace folds into Debug, and critical falls to the default and
// becomes Error.
LogLevel FromSpdlog(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            return LogLevel::Debug;
        case spdlog::level::info:
            return LogLevel::Info;
        case spdlog::level::warn:
            return LogLevel::Warning;
        default:
            return LogLevel::Error;
    }
}

struct State {
    std::mutex captureMutex;
    std::vector<LogCapture*> captures;  // alive right now, oldest first; guarded by captureMutex
    std::atomic<int> consoleLevel{int(LogLevel::Info)};
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
};

State& TheState();

// Caller holds captureMutex.
void UpdateThreshold(State& state) {
    // With the console at Warning (2) and no capture the threshold is 2. A capture lowers it to 0,
    // so Debug lines pass Enabled, and the end of the last capture brings back 2.
    int level = state.captures.empty() ? state.consoleLevel.load() : int(LogLevel::Debug);
    Log::detail::threshold.store(level, std::memory_order_relaxed);
}

}  // namespace

// Hands each message to every live capture. Lives in the logger next to the console sink.
class LogCaptureSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        State& state = TheState();
        // base_sink gets a null mutex here, so this lock is what keeps two logging threads from
        // appending to the same entries at once.
        std::lock_guard lock(state.captureMutex);
        if (state.captures.empty()) {
            return;
        }
        LogEntry entry{FromSpdlog(msg.level), std::string(msg.payload.data(), msg.payload.size())};
        for (LogCapture* capture : state.captures) {
            capture->entries_.push_back(entry);
        }
    }
    void flush_() override {}
};

namespace {

State& TheState() {
    // Never destroyed: objects torn down at exit may still log.
    static State* state = [] {
        auto* made = new State();
        made->console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // The console needs a filter of its own: while a capture holds the threshold at Debug,
        // Debug lines reach the logger too and would otherwise be printed.
        made->console->set_level(spdlog::level::info);
        made->console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        auto capture = std::make_shared<LogCaptureSink>();
        capture->set_level(spdlog::level::trace);
        made->logger =
            std::make_shared<spdlog::logger>("tumbleyard", spdlog::sinks_init_list{made->console, capture});
        // Our own threshold filters first; the logger passes everything through to the sinks.
        made->logger->set_level(spdlog::level::trace);
        // An error is often the last line before a crash: get it out at once.
        made->logger->flush_on(spdlog::level::err);
        // register_logger throws when the name is already taken.
        if (!spdlog::get("tumbleyard")) {
            spdlog::register_logger(made->logger);
        }
        return made;
    }();
    return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "off";
}

namespace Log {

void detail::Write(LogLevel level, fmt::string_view format, fmt::format_args args) {
    // Short messages format into the buffer's inline storage.
    fmt::memory_buffer buffer;
    try {
        fmt::vformat_to(std::back_inserter(buffer), format, args);
    } catch (const fmt::format_error& e) {
        // A failure midway can leave half a message in the buffer.
        buffer.clear();
        fmt::format_to(std::back_inserter(buffer), "(bad log format \"{}\": {})", format, e.what());
    }
    // The text goes in as a finished string, so braces in it are not read as format fields again.
    TheState().logger->log(ToSpdlog(level), spdlog::string_view_t(buffer.data(), buffer.size()));
}

void SetConsoleLevel(LogLevel level) {
    State& state = TheState();
    // Stored before UpdateThreshold, which reads it. With a capture alive, a change to Error (3)
    // quiets the console but leaves the threshold at 0.
    state.consoleLevel.store(int(level));
    state.console->set_level(ToSpdlog(level));
    std::lock_guard lock(state.captureMutex);
    UpdateThreshold(state);
}

LogLevel ConsoleLevel() {
    return LogLevel(TheState().consoleLevel.load());
}

}  // namespace Log

LogCapture::LogCapture() {
    State& state = TheState();
    std::lock_guard lock(state.captureMutex);
    state.captures.push_back(this);
    UpdateThreshold(state);
}

LogCapture::~LogCapture() {
    State& state = TheState();
    // Waits for a sink call in progress. Once the address is off the list the sink cannot append
    // to entries_, which is destroyed after this body.
    std::lock_guard lock(state.captureMutex);
    auto& captures = state.captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    UpdateThreshold(state);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts entries, not occurrences: "a a" counts once for "a". An empty text matches every entry.
int LogCapture::Count(std::string_view text) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [text](const LogEntry& entry) {
        return entry.text.find(text) != std::string::npos;
    }));
}

bool LogCapture::ContainsAt(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [level, text](const LogEntry& entry) {
        return entry.level == level && entry.text.find(text) != std::string::npos;
    });
}

}  // namespace ty
