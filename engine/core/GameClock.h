#pragma once

#include <cstdint>

namespace engine {

// Frame time, time scale and game time. Owned by the engine; a headless run advances it
// by a fixed frame time so every run repeats exactly.
class GameClock {
public:
    static constexpr float kPhysicsStepSeconds = 0.02f;
    // Longest frame the game reacts to; a longer stall is counted as this much.
    static constexpr float kMaximumFrameSeconds = 1.0f / 3.0f;

    // Scaled time of this frame in seconds; inside the physics step it is the physics step.
    float DeltaTime() const { return m_inPhysicsStep ? PhysicsStep() : m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float TimeScale() const { return m_timeScale; }
    // Negative scales are clamped to 0 (no game time passes).
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    // Scaled seconds since start, summed frame by frame.
    double Time() const { return m_time; }
    double UnscaledTime() const { return m_unscaledTime; }
    // Scaled time of one physics step.
    float PhysicsStep() const { return kPhysicsStepSeconds; }
    std::uint64_t FrameCount() const { return m_frameCount; }
    bool InPhysicsStep() const { return m_inPhysicsStep; }

    // Engine side: begins a frame that lasted unscaledSeconds of real (or simulated) time.
    void BeginFrame(float unscaledSeconds) {
        if (unscaledSeconds > kMaximumFrameSeconds) unscaledSeconds = kMaximumFrameSeconds;
        if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
        ++m_frameCount;
        m_unscaledDeltaTime = unscaledSeconds;
        m_deltaTime = unscaledSeconds * m_timeScale;
        m_unscaledTime += unscaledSeconds;
        m_time += m_deltaTime;
        m_physicsDebt += m_deltaTime;
    }
    // Engine side: true while another physics step is due this frame; consumes it.
    bool TakePhysicsStep() {
        // A small tolerance keeps 0.02 s steps from being lost to rounding.
        if (m_physicsDebt + 1e-7 < kPhysicsStepSeconds) return false;
        m_physicsDebt -= kPhysicsStepSeconds;
        return true;
    }
    // Engine side: the fraction of a physics step since the last one, for drawing interpolated poses.
    float PhysicsInterpolation() const { return static_cast<float>(m_physicsDebt / kPhysicsStepSeconds); }
    void SetInPhysicsStep(bool inStep) { m_inPhysicsStep = inStep; }

private:
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_physicsDebt = 0.0;
    std::uint64_t m_frameCount = 0;
    bool m_inPhysicsStep = false;
};

}  // namespace engine
