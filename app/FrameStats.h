#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/engine/EngineSystem.h"

namespace engine {
class Engine;
class Platform;
class RenderSystem;
}  // namespace engine

namespace app {

// What --frame-stats measures: each frame's wall time and the main thread's CPU outside the
// frame limiter, the CPU of the process's other threads, the draw calls and triangles drawn, and
// how long the program took from its start to the first frame and to the title. Frames count
// from the first one that reaches the screen: those run before the window opens show nothing.
// Added as the last system, so a frame is measured from the end of one to the end of the next.
class FrameStats : public engine::EngineSystem {
public:
    static constexpr const char* kFramesFormat =
        "frame stats: {0} frames; frame time median {1:.2f} ms, p95 {2:.2f} ms, p99 {3:.2f} ms, max {4:.2f} ms";
    static constexpr const char* kCpuFormat =
        "frame stats: own CPU {0:.3f} ms per frame, frame limiter CPU {1:.3f} ms per frame; "
        "{2:.1f} draw calls and {3:.0f} triangles per frame";
    static constexpr const char* kStartFormat = "frame stats: program start to first frame {0:.1f} ms, to Title {1}";
    static constexpr const char* kNotReached = "not reached";
    static constexpr const char* kThreadsFormat =
        "frame stats: other threads' CPU {0:.3f} ms per frame; {1} frames over 33 ms after the first second";

    explicit FrameStats(engine::Engine& engine);
    ~FrameStats() override;
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    void OnEndFrame(engine::Engine& engine) override;

    // The four lines printed at exit.
    std::vector<std::string> Describe() const;

private:
    using Clock = std::chrono::steady_clock;

    void OnTraceLine(const std::string& line);

    engine::Platform& m_platform;
    const engine::RenderSystem* m_render;
    engine::Trace::ListenerId m_traceId;
    std::string m_titleLine;
    std::uint64_t m_frames = 0;
    Clock::time_point m_lastFrameEnd;
    Clock::time_point m_firstFrameEnd;
    double m_lastCpuSeconds = 0.0;
    double m_lastProcessCpuSeconds = 0.0;
    std::vector<double> m_frameSeconds;
    double m_ownCpuSeconds = 0.0;
    double m_waitCpuSeconds = 0.0;
    double m_otherThreadsCpuSeconds = 0.0;  // the GL driver's threads, the sound mixer's
    int m_slowFrames = 0;
    double m_drawCalls = 0.0;
    double m_triangles = 0.0;
    double m_firstFrameSeconds = 0.0;
    std::optional<double> m_titleSeconds;
};

}  // namespace app
