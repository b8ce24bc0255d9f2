/*
 * Turns each write into one message, with a stack trace if capture is on, prints it to standard
 * error if the switches allow, then hands it to the listeners. Switches and listeners share one
 * state built on first use, so logging also works during static initialisation. Captures are
 * ordinary subscribers that copy what they hear.
 */
#include "engine/core/Log.h"

#include "engine/core/ListenerList.h"

#include <boost/stacktrace.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace engine {
namespace {

struct LogState {
    ListenerList<const LogMessage&> listeners;
    bool printToStandardError = true;
    bool printInfo = true;
    bool captureStackTraces = true;
};

LogState& State() {
    static LogState state;
    return state;
}

// Keeps at most 32 frames; one without a symbol name becomes "?", so it still has its line.
std::string CaptureStackTrace() {
    // Skip this function and Log::Write.
    boost::stacktrace::stacktrace trace(2, 32);
    std::ostringstream out;
    for (const auto& frame : trace) {
        std::string name = frame.name();
        out << (name.empty() ? "?" : name) << '\n';
    }
    return out.str();
}

}  // namespace

const char* LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Error: return "Error";
        case LogKind::Assert: return "Assert";
        case LogKind::Warning: return "Warning";
        case LogKind::Log: return "Log";
        case LogKind::Exception: return "Exception";
    }
    return "Log";
}

void Log::Write(LogKind kind, std::string text) {
    LogState& state = State();
    LogMessage message{std::move(text), state.captureStackTraces ? CaptureStackTrace() : std::string(), kind};
    // The info switch affects only LogKind::Log: with printInfo false a Warning still prints.
    // Listeners hear the message either way.
    if (state.printToStandardError && (kind != LogKind::Log || state.printInfo)) {
        std::fprintf(stderr, "[%s] %s\n", LogKindName(kind), message.text.c_str());
    }
    state.listeners.Notify(message);
}

// A failed condition is only logged and execution goes on, so callers must handle the failure
// themselves.
void Log::Assert(bool condition, std::string text) {
    if (!condition) {
        Write(LogKind::Assert, std::move(text));
    }
}

Log::ListenerId Log::Subscribe(Listener listener) { return State().listeners.Subscribe(std::move(listener)); }

void Log::Unsubscribe(ListenerId id) { State().listeners.Unsubscribe(id); }

void Log::SetPrintToStandardError(bool print) { State().printToStandardError = print; }
bool Log::PrintsToStandardError() { return State().printToStandardError; }
void Log::SetPrintInfo(bool print) { State().printInfo = print; }
// With standard error silenced this is false even while printInfo is true.
bool Log::PrintsInfo() { return State().printToStandardError && State().printInfo; }
void Log::SetCaptureStackTraces(bool capture) { State().captureStackTraces = capture; }

// m_messages is declared before m_id, so it exists before the subscription can deliver.
LogCapture::LogCapture()
    : m_id(Log::Subscribe([this](const LogMessage& message) { m_messages.push_back(message); })) {}

LogCapture::~LogCapture() { Log::Unsubscribe(m_id); }

std::vector<std::string> LogCapture::Texts(LogKind kind) const {
    std::vector<std::string> texts;
    for (const auto& message : m_messages) {
        if (message.kind == kind) texts.push_back(message.text);
    }
    return texts;
}

bool LogCapture::Contains(LogKind kind, std::string_view text) const { return Count(kind, text) > 0; }

// Whole texts are compared: "load" does not match "load failed".
int LogCapture::Count(LogKind kind, std::string_view text) const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(), [&](const LogMessage& message) {
        return message.kind == kind && message.text == text;
    }));
}

}  // namespace engine
