#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The kinds of message the engine log carries.
enum class LogKind { Error, Assert, Warning, Log, Exception };

const char* LogKindName(LogKind kind);

struct LogMessage {
    std::string text;
    std::string stackTrace;  // one frame a line, innermost first
    LogKind kind = LogKind::Log;
};

// The engine log: every message is heard by every subscriber of the message event, in
// subscription order, and printed to standard error (info messages only while SetPrintInfo
// allows it). Main thread only.
class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;
    using ListenerId = std::uint64_t;

    static void Write(LogKind kind, std::string text);
    static void Error(std::string text) { Write(LogKind::Error, std::move(text)); }
    static void Warning(std::string text) { Write(LogKind::Warning, std::move(text)); }
    static void Info(std::string text) { Write(LogKind::Log, std::move(text)); }
    static void Exception(std::string text) { Write(LogKind::Exception, std::move(text)); }
    static void Assert(bool condition, std::string text);

    // Formats with {0}-style placeholders.
    template <typename... Args>
    static void ErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void WarningFormat(fmt::format_string<Args...> format, Args&&... args) {
        Warning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }

    // The message event. A listener may subscribe or unsubscribe from inside a handler:
    // the event runs over a snapshot of the listeners.
    static ListenerId Subscribe(Listener listener);
    static void Unsubscribe(ListenerId id);

    // Printing to standard error can be silenced (benchmarks, the autopilot's quiet mode).
    static void SetPrintToStandardError(bool print);
    static bool PrintsToStandardError();
    // Whether info messages (LogKind::Log) are printed as well; warnings and errors always are.
    // On by default; the executable keeps the console to warnings and errors unless --verbose.
    static void SetPrintInfo(bool print);
    static bool PrintsInfo();
    // Stack traces cost an unwind per message; capture can be switched off.
    static void SetCaptureStackTraces(bool capture);
};

// Collects every message written while it lives; for tests that assert the exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& Messages() const { return m_messages; }
    std::vector<std::string> Texts(LogKind kind) const;
    bool Contains(LogKind kind, std::string_view text) const;
    int Count(LogKind kind, std::string_view text) const;
    void Clear() { m_messages.clear(); }

private:
    std::vector<LogMessage> m_messages;
    Log::ListenerId m_id;
};

}  // namespace engine
