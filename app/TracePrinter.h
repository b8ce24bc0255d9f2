#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
class Engine;
}

namespace app {

// --trace: prints every trace line and every error and warning of the log on standard output,
// each as "t=8.40 state Result" with the unscaled game time of the moment it was written.
class TracePrinter {
public:
    static constexpr const char* kLineFormat = "t={:.2f} {}\n";
    static constexpr const char* kErrorFormat = "error {0}";
    static constexpr const char* kWarningFormat = "warning {0}";

    explicit TracePrinter(engine::Engine& engine);
    ~TracePrinter();
    TracePrinter(const TracePrinter&) = delete;
    TracePrinter& operator=(const TracePrinter&) = delete;

    // The last line of a run, without a time: "final state=...".
    static void PrintFinal(const std::string& line);

private:
    void Print(const std::string& text);
    void PrintLogMessage(const engine::LogMessage& message);

    engine::Engine& m_engine;
    engine::Trace::ListenerId m_traceId;
    engine::Log::ListenerId m_logId;
};

}  // namespace app
