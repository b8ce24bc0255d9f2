/*
 * Drives particle emitters and checks how many particles live, where they fly and what bounds they
 * report. Most tests take a quiet emitter from AddEmitter, set only the values they are about,
 * call Play and step time by hand with Simulate, so the results do not hang on the length of a
 * frame. The activation test runs engine frames instead, and the colour test needs no engine at
 * all.
 */
#include "RenderTestEngine.h"

#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace {

using rendertest::RenderTestEngine;

// Gives an emitter that emits nothing and pulls nothing down until a test says so. The object is
// inactive while the values are set, so the activation at the end already finds playOnActivate,
// the zero burst and the zero rate in place.
engine::ParticleEmitter* AddEmitter(engine::Engine& e, bool playOnActivate = false) {
    engine::SceneObject* object = e.CreateObject("Effect");
    object->SetActive(false);
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->SetPlayOnActivate(playOnActivate);
    emitter->SetBurstCount(0);
    emitter->SetRatePerSecond(0.0f);
    emitter->SetGravity({0, 0, 0});
    object->SetActive(true);
    return emitter;
}

TEST(ParticleEmitter, BurstEmitsAtOnceAndEndsAfterItsLifetime) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->SetBurstCount(25);
    emitter->SetLifetime(0.5f);
    emitter->SetDuration(0.1f);
    emitter->Play();
    EXPECT_EQ(emitter->ParticleCount(), 25);
    EXPECT_TRUE(emitter->IsPlaying());
    // Past the duration of 0.1 the emitter stops playing, but the particles are only 0.2 old and
    // live to 0.5.
    emitter->Simulate(0.2f);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(emitter->ParticleCount(), 25);
    // The age is now 0.51, just over the lifetime, so the whole burst goes together.
    emitter->Simulate(0.31f);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST(ParticleEmitter, ContinuousRateEmitsOverTheDurationOnly) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->SetRatePerSecond(10.0f);
    emitter->SetDuration(1.0f);
    emitter->SetLifetime(10.0f);
    emitter->Play();
    // Two seconds pass, but emission ends after the first: 10 per second for 1 second gives 10.
    // The lifetime of 10 keeps any from expiring before the count.
    for (int i = 0; i < 20; ++i) emitter->Simulate(0.1f);
    EXPECT_EQ(emitter->ParticleCount(), 10);
}

TEST(ParticleEmitter, LoopingBurstsAgainEachCycleUntilStopped) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->SetBurstCount(5);
    emitter->SetDuration(0.5f);
    emitter->SetLifetime(10.0f);
    emitter->SetLooping(true);
    emitter->Play();
    // Play gave the first 5; this step ends the cycle and the next one bursts 5 more.
    emitter->Simulate(0.5f);
    EXPECT_EQ(emitter->ParticleCount(), 10);
    emitter->Stop();
    emitter->Simulate(0.5f);
    EXPECT_EQ(emitter->ParticleCount(), 10);
    // Stop ends emission only. The particles already out keep the emitter alive until Clear
    // removes them.
    EXPECT_TRUE(emitter->IsAlive());
    emitter->Clear();
    EXPECT_FALSE(emitter->IsAlive());
}

TEST(ParticleEmitter, GravityBendsTheFlightAndMaxParticlesCaps) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->SetBurstCount(50);
    emitter->SetMaxParticles(8);
    emitter->SetStartSpeed(0.0f);
    emitter->SetGravity({0, -10, 0});
    emitter->SetLifetime(5.0f);
    emitter->Node().SetPosition({1, 2, 3});
    emitter->Play();
    // A burst of 50 is cut to the cap of 8.
    EXPECT_EQ(emitter->ParticleCount(), 8);
    for (int i = 0; i < 10; ++i) emitter->Simulate(0.1f);
    // Explicit steps: v after n steps is n·g·dt; summed positions give g·dt²·n(n+1)/2.
    const auto& particle = emitter->Particles().front();
    // Ten steps of 0.1 give 2 - 10 * 0.01 * 55 = -3.5, where the exact parabola would give -3.
    // With a start speed of zero, gravity alone moves the particle and x stays put.
    EXPECT_NEAR(particle.positionWorld.y, 2.0f - 10.0f * 0.01f * 55.0f, 1e-3f);
    EXPECT_FLOAT_EQ(particle.positionWorld.x, 1.0f);
}

TEST(ParticleEmitter, ParticlesLeaveWithinTheConeAroundTheUpAxis) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->SetBurstCount(200);
    // The cap must not cut the burst, so that all 200 directions are checked.
    emitter->SetMaxParticles(200);
    emitter->SetSpreadDegrees(30.0f);
    emitter->SetStartSpeed(2.0f);
    emitter->Play();
    for (const auto& particle : emitter->Particles()) {
        EXPECT_NEAR(glm::length(particle.velocityWorld), 2.0f, 1e-4f);
        // The spread is measured from the axis to the edge: the upward share of the speed is at
        // least cos 30°, about 0.866.
        EXPECT_GE(particle.velocityWorld.y / 2.0f, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
}

TEST(ParticleEmitter, PlaysOnActivationAndStandsStillWhileInactive) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->SetPlayOnActivate(true);
    emitter->SetBurstCount(3);
    emitter->SetLifetime(0.05f);
    // AddEmitter has already activated the object, so turning playOnActivate on starts nothing
    // until the next activation.
    emitter->Owner().SetActive(false);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    emitter->Owner().SetActive(true);
    EXPECT_EQ(emitter->ParticleCount(), 3);
    emitter->Owner().SetActive(false);
    for (int i = 0; i < 10; ++i) t.Engine().RunFrame();
    EXPECT_EQ(emitter->ParticleCount(), 3);  // no time passes for an inactive effect
    emitter->Owner().SetActive(true);         // a new burst on top
    EXPECT_EQ(emitter->ParticleCount(), 6);
    // Together these frames must last longer than the lifetime of 0.05, so both bursts are gone.
    for (int i = 0; i < 10; ++i) t.Engine().RunFrame();
    EXPECT_EQ(emitter->ParticleCount(), 0);
}

TEST(ParticleEmitter, ColourAndSizeRunFromStartToEndOverTheLifetime) {
    engine::ParticleEmitter emitter;
    emitter.SetLifetime(2.0f);
    emitter.SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    emitter.SetSizes(1.0f, 0.0f);
    // The argument is an age in seconds: 1 of 2 is halfway, so each channel is the mean of start
    // and end.
    EXPECT_EQ(emitter.ColorAt(1.0f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(emitter.SizeAt(0.0f), 1.0f);
    // An age past the lifetime stays at the end value and does not run on below zero.
    EXPECT_FLOAT_EQ(emitter.SizeAt(5.0f), 0.0f);
}

// The bounds are spanned when culling asks for them: asked between steps, they must still follow
// the particles that moved, came and went since the last time they were asked.
TEST(ParticleEmitter, TheBoundsHoldEveryLiveParticleAfterEachStepAndANodePointWhenNoneAreLeft) {
    RenderTestEngine t;
    auto* emitter = AddEmitter(t.Engine());
    emitter->Owner().Node().SetPosition({1, 2, 3});
    emitter->SetBurstCount(10);
    emitter->SetStartSpeed(4.0f);
    emitter->SetSpreadDegrees(60.0f);
    emitter->SetSizes(0.5f, 0.5f);
    emitter->SetLifetime(1.0f);
    emitter->SetDuration(0.25f);
    emitter->SetLooping(true);
    emitter->Play();
    float lastRadius = -1.0f;
    for (int step = 0; step < 6; ++step) {
        engine::BoundingSphere bounds = emitter->WorldBounds();
        // Without a live particle the loop below would check nothing and pass.
        ASSERT_GT(emitter->ParticleCount(), 0) << "step " << step;
        for (const auto& particle : emitter->Particles()) {
            // The radius must also cover half the particle size of 0.5, hence the 0.25 taken off
            // before comparing with the centres.
            EXPECT_LE(glm::length(particle.positionWorld - bounds.centreWorld), bounds.radius - 0.25f + 1e-4f)
                << "step " << step;
        }
        EXPECT_GT(bounds.radius, lastRadius) << "the spreading burst grows its bounds, step " << step;
        lastRadius = bounds.radius;
        // Stepping after the question makes any bounds remembered from this round too small for
        // the next.
        emitter->Simulate(0.1f);
    }
    emitter->Clear();
    engine::BoundingSphere none = emitter->WorldBounds();
    EXPECT_EQ(none.centreWorld, glm::vec3(1, 2, 3));
    EXPECT_EQ(none.radius, 0.0f);
}

}  // namespace
