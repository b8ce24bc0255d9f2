#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

// A particle effect: each cycle of duration seconds starts with a burst of burstCount
// particles and emits ratePerSecond more over the cycle; looping repeats the cycle until Stop.
// Particles leave along the node's up axis within a cone of spreadDegrees (half angle) at
// startSpeed, fall with gravity (world units/s²), and fade from startColor/startSize to
// endColor/endSize over lifetime seconds. They live in world space and are drawn as
// camera-facing, alpha-blended squares. The simulation runs on scaled time, only while the
// component is active and enabled (an inactive effect neither moves nor draws).
class ParticleEmitter : public Renderer {
public:
    struct Particle {
        glm::vec3 positionWorld;
        glm::vec3 velocityWorld;
        float ageSeconds;
    };

    static void Describe(ComponentDescriptor<ParticleEmitter>& d) {
        d.Field("playOnActivate", &ParticleEmitter::m_playOnActivate)
            .Field("looping", &ParticleEmitter::m_looping)
            .Field("duration", &ParticleEmitter::m_durationSeconds)
            .Field("burstCount", &ParticleEmitter::m_burstCount)
            .Field("ratePerSecond", &ParticleEmitter::m_ratePerSecond)
            .Field("maxParticles", &ParticleEmitter::m_maxParticles)
            .Field("lifetime", &ParticleEmitter::m_lifetimeSeconds)
            .Field("startSpeed", &ParticleEmitter::m_startSpeed)
            .Field("spreadDegrees", &ParticleEmitter::m_spreadDegrees)
            .Field("startSize", &ParticleEmitter::m_startSize)
            .Field("endSize", &ParticleEmitter::m_endSize)
            .Field("startColor", &ParticleEmitter::m_startColor)
            .Field("endColor", &ParticleEmitter::m_endColor)
            .Field("gravity", &ParticleEmitter::m_gravity)
            .Field("randomSeed", &ParticleEmitter::m_randomSeed)
            .Operation("Play", &ParticleEmitter::Play)
            .Operation("Stop", &ParticleEmitter::Stop)
            .Operation("Clear", &ParticleEmitter::Clear);
    }

    // Starts a new cycle now (a burst, then the continuous emission); particles already alive stay.
    void Play();
    // Ends the emission; particles already alive live out their lifetime.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emitting (between Play and the end of a non-looping cycle or Stop).
    bool IsPlaying() const { return m_playing; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    // Advances the emission and every particle by deltaSeconds (the every-frame hook does this).
    void Simulate(float deltaSeconds);

    // Colour and size of a particle at its age.
    glm::vec4 ColorAt(float ageSeconds) const;
    float SizeAt(float ageSeconds) const;

    void SetBurstCount(int count) { m_burstCount = count; }
    void SetRatePerSecond(float rate) { m_ratePerSecond = rate; }
    void SetDuration(float seconds) { m_durationSeconds = seconds; }
    void SetLooping(bool looping) { m_looping = looping; }
    void SetLifetime(float seconds) { m_lifetimeSeconds = seconds; }
    void SetStartSpeed(float speed) { m_startSpeed = speed; }
    void SetSpreadDegrees(float degrees) { m_spreadDegrees = degrees; }
    void SetGravity(const glm::vec3& gravity) { m_gravity = gravity; }
    void SetPlayOnActivate(bool play) { m_playOnActivate = play; }
    void SetMaxParticles(int count) { m_maxParticles = count; }
    void SetColors(const glm::vec4& start, const glm::vec4& end) {
        m_startColor = start;
        m_endColor = end;
    }
    void SetSizes(float start, float end) {
        m_startSize = start;
        m_endSize = end;
    }

    void OnActivate() override;
    void OnFrame() override;
    // Around the live particles (their size included); a point at the node while there are none.
    BoundingSphere WorldBounds() const override;

private:
    void AgeAndMove(float deltaSeconds);
    void Emit(int count);
    void EmitContinuous();
    glm::vec3 RandomDirection();

    bool m_playOnActivate = true;
    bool m_looping = false;
    float m_durationSeconds = 1.0f;
    int m_burstCount = 20;
    float m_ratePerSecond = 0.0f;
    int m_maxParticles = 200;
    float m_lifetimeSeconds = 1.0f;
    float m_startSpeed = 3.0f;
    float m_spreadDegrees = 30.0f;
    float m_startSize = 0.3f;
    float m_endSize = 0.1f;
    glm::vec4 m_startColor{1.0f};
    glm::vec4 m_endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    int m_randomSeed = 1;

    bool m_playing = false;
    bool m_seeded = false;
    double m_cycleSeconds = 0.0;  // time into the current cycle
    int m_emittedInCycle = 0;     // particles of the continuous rate emitted in this cycle
    std::vector<Particle> m_particles;
    mutable BoundingSphere m_bounds;      // of m_particles while not stale
    mutable bool m_boundsStale = true;    // the particles moved, came or went since m_bounds
    std::mt19937 m_random;
};

}  // namespace engine
