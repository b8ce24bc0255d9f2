#include "engine/render/ParticleEmitter.h"

#include "engine/engine/Engine.h"
#include "engine/scene/PositionNode.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times summed in floating point fall a hair short of round durations.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

void ParticleEmitter::OnActivate() {
    Renderer::OnActivate();
    if (m_playOnActivate) Play();
}

void ParticleEmitter::OnFrame() { Simulate(Engine::Current().Clock().DeltaTime()); }

void ParticleEmitter::Play() {
    if (!m_seeded) {
        m_random.seed(static_cast<std::uint32_t>(m_randomSeed));
        m_seeded = true;
    }
    m_playing = true;
    m_cycleSeconds = 0.0;
    m_emittedInCycle = 0;
    Emit(m_burstCount);
    m_boundsStale = true;
}

void ParticleEmitter::Stop() { m_playing = false; }

void ParticleEmitter::Clear() {
    m_particles.clear();
    m_boundsStale = true;
}

void ParticleEmitter::Simulate(float deltaSeconds) {
    if (deltaSeconds <= 0.0f) return;
    // Age and move first, so particles emitted this step start where the emitter is.
    AgeAndMove(deltaSeconds);
    if (m_playing) {
        m_cycleSeconds += deltaSeconds;
        EmitContinuous();
        if (m_cycleSeconds + kTimeTolerance >= m_durationSeconds) {
            if (m_looping) {
                m_cycleSeconds = 0.0;
                m_emittedInCycle = 0;
                Emit(m_burstCount);
            } else {
                m_playing = false;
            }
        }
    }
    m_boundsStale = true;
}

void ParticleEmitter::AgeAndMove(float deltaSeconds) {
    // One pass: a particle past its lifetime is dropped, the others move up over it in order.
    const glm::vec3 fall = m_gravity * deltaSeconds;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle& particle = m_particles[i];
        particle.ageSeconds += deltaSeconds;
        if (particle.ageSeconds >= m_lifetimeSeconds) continue;
        particle.velocityWorld += fall;
        particle.positionWorld += particle.velocityWorld * deltaSeconds;
        if (kept != i) m_particles[kept] = particle;
        ++kept;
    }
    m_particles.resize(kept);
}

void ParticleEmitter::EmitContinuous() {
    // Counted from the cycle's start, so a rate over a duration gives exactly rate × duration.
    double emittingSeconds = std::min(m_cycleSeconds + kTimeTolerance, static_cast<double>(m_durationSeconds));
    int due = static_cast<int>(std::floor(emittingSeconds * m_ratePerSecond)) - m_emittedInCycle;
    if (due <= 0) return;
    m_emittedInCycle += due;
    Emit(due);
}

void ParticleEmitter::Emit(int count) {
    glm::vec3 origin = Node().Position();
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_maxParticles; ++i) {
        m_particles.push_back({origin, RandomDirection() * m_startSpeed, 0.0f});
    }
}

glm::vec3 ParticleEmitter::RandomDirection() {
    // Uniform over the spherical cap around the node's up axis.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float cosSpread = std::cos(glm::radians(std::clamp(m_spreadDegrees, 0.0f, 180.0f)));
    float cosTheta = 1.0f - unit(m_random) * (1.0f - cosSpread);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = glm::two_pi<float>() * unit(m_random);
    glm::vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    return Node().Rotation() * local;
}

BoundingSphere ParticleEmitter::WorldBounds() const {
    // Spanned when asked (culling asks once per camera draw, a headless run never), not every step.
    if (m_particles.empty()) return {Node().Position(), 0.0f};
    if (!m_boundsStale) return m_bounds;
    glm::vec3 low(1e30f), high(-1e30f);
    for (const Particle& particle : m_particles) {
        low = glm::min(low, particle.positionWorld);
        high = glm::max(high, particle.positionWorld);
    }
    float halfSize = 0.5f * std::max(m_startSize, m_endSize);
    m_bounds = {(low + high) * 0.5f, glm::length(high - low) * 0.5f + halfSize};
    m_boundsStale = false;
    return m_bounds;
}

glm::vec4 ParticleEmitter::ColorAt(float ageSeconds) const {
    float t = m_lifetimeSeconds > 0.0f ? std::clamp(ageSeconds / m_lifetimeSeconds, 0.0f, 1.0f) : 1.0f;
    return glm::mix(m_startColor, m_endColor, t);
}

float ParticleEmitter::SizeAt(float ageSeconds) const {
    float t = m_lifetimeSeconds > 0.0f ? std::clamp(ageSeconds / m_lifetimeSeconds, 0.0f, 1.0f) : 1.0f;
    return m_startSize + (m_endSize - m_startSize) * t;
}

}  // namespace engine
