#include "app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/CpuClock.h"
#include "engine/engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/ingame/InGameManager.h"

namespace app {

namespace {

// The exec, as seen from the program's static start: moved back by the CPU time the process has
// used so far, which until here is the kernel's exec and the loader's mapping of the libraries,
// on this one thread and without waiting (the wall time it took, but for a cold disk).
const std::chrono::steady_clock::time_point kProgramStart =
    std::chrono::steady_clock::now() -
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(engine::ProcessCpuSeconds()));

// A frame longer than this shows as a stutter; the first second (shaders, first uploads) is excused.
constexpr double kSlowFrameSeconds = 0.033;
constexpr double kSettleSeconds = 1.0;

double Milliseconds(double seconds) { return seconds * 1000.0; }

// The nearest-rank percentile of sorted values (0 when there are none).
double Percentile(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) return 0.0;
    auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats::FrameStats(engine::Engine& engine)
    : m_platform(engine.GetPlatform()),
      m_render(engine.System<engine::RenderSystem>()),
      m_traceId(engine::Trace::Subscribe([this](const std::string& line) { OnTraceLine(line); })),
      m_titleLine(fmt::format(game::InGameManager::kTraceStateFormat, "Title")) {}

FrameStats::~FrameStats() { engine::Trace::Unsubscribe(m_traceId); }

void FrameStats::OnTraceLine(const std::string& line) {
    if (!m_titleSeconds && line == m_titleLine) {
        m_titleSeconds = std::chrono::duration<double>(Clock::now() - kProgramStart).count();
    }
}

void FrameStats::OnEndFrame(engine::Engine&) {
    if (!m_platform.HasScreen()) return;
    const Clock::time_point now = Clock::now();
    const double cpu = engine::ThreadCpuSeconds();
    const double processCpu = engine::ProcessCpuSeconds();
    if (m_frames == 0) {
        m_firstFrameSeconds = std::chrono::duration<double>(now - kProgramStart).count();
        m_firstFrameEnd = now;
    } else {
        const double waitCpu = m_platform.LastWaitCpuSeconds();
        const double seconds = std::chrono::duration<double>(now - m_lastFrameEnd).count();
        m_frameSeconds.push_back(seconds);
        m_ownCpuSeconds += cpu - m_lastCpuSeconds - waitCpu;
        m_waitCpuSeconds += waitCpu;
        m_otherThreadsCpuSeconds += (processCpu - m_lastProcessCpuSeconds) - (cpu - m_lastCpuSeconds);
        const bool settled = std::chrono::duration<double>(now - m_firstFrameEnd).count() > kSettleSeconds;
        if (settled && seconds > kSlowFrameSeconds) ++m_slowFrames;
    }
    if (m_render != nullptr) {
        m_drawCalls += m_render->Stats().drawCalls;
        m_triangles += m_render->Stats().triangles;
    }
    ++m_frames;
    m_lastFrameEnd = now;
    m_lastCpuSeconds = cpu;
    m_lastProcessCpuSeconds = processCpu;
}

std::vector<std::string> FrameStats::Describe() const {
    std::vector<double> sorted = m_frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    // Frame times and CPU are measured between frame ends, so the first frame has none.
    const double timed = std::max<double>(1.0, static_cast<double>(m_frameSeconds.size()));
    const double frames = std::max<double>(1.0, static_cast<double>(m_frames));
    std::string title = m_titleSeconds ? fmt::format("{0:.1f} ms", Milliseconds(*m_titleSeconds)) : kNotReached;
    return {
        fmt::format(kFramesFormat, m_frames, Milliseconds(Percentile(sorted, 50)), Milliseconds(Percentile(sorted, 95)),
                    Milliseconds(Percentile(sorted, 99)), Milliseconds(sorted.empty() ? 0.0 : sorted.back())),
        fmt::format(kCpuFormat, Milliseconds(m_ownCpuSeconds / timed), Milliseconds(m_waitCpuSeconds / timed),
                    m_drawCalls / frames, m_triangles / frames),
        fmt::format(kStartFormat, Milliseconds(m_firstFrameSeconds), title),
        // The two clocks are read a moment apart, so a run whose other threads were idle can sum
        // to a hair under zero.
        fmt::format(kThreadsFormat, Milliseconds(std::max(0.0, m_otherThreadsCpuSeconds) / timed), m_slowFrames),
    };
}

}  // namespace app
