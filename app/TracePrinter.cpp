/*
 * Sends trace lines and log messages to standard output for as long as the object lives. Two
 * subscriptions lead to Print, which puts the game time in front, and log messages get their error
 * or warning prefix on the way.
 */
#include "app/TracePrinter.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/engine/Engine.h"

namespace app {

TracePrinter::TracePrinter(engine::Engine& engine)
    : m_engine(engine),
      m_traceId(engine::Trace::Subscribe([this](const std::string& line) { Print(line); })),
      m_logId(engine::Log::Subscribe([this](const engine::LogMessage& message) { PrintLogMessage(message); })) {}

// Both callbacks hold this object's address, so they are removed before it goes.
TracePrinter::~TracePrinter() {
    engine::Trace::Unsubscribe(m_traceId);
    engine::Log::Unsubscribe(m_logId);
}

void TracePrinter::PrintFinal(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void TracePrinter::Print(const std::string& text) {
    // Flushed line by line, so the trace interleaves in order with the autopilot's lines.
    fmt::print(kLineFormat, m_engine.Clock().UnscaledTime(), text);
    std::fflush(stdout);
}

void TracePrinter::PrintLogMessage(const engine::LogMessage& message) {
    switch (message.kind) {
        case engine::LogKind::Error:
        case engine::LogKind::Assert:
        case engine::LogKind::Exception:
            Print(fmt::format(kErrorFormat, message.text));
            break;
        case engine::LogKind::Warning:
            Print(fmt::format(kWarningFormat, message.text));
            break;
        // Info messages are left out of the trace.
        case engine::LogKind::Log:
            break;
    }
}

}  // namespace app
