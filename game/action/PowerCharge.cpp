/*
 * Runs a charge as a small state machine over m_chargeLevel. SetEnableCharge(true) enters level 0,
 * OnFrame adds up time and moves on through StartLevel, and ReleaseCharge fires the current level
 * before resetting. The attack itself runs as a separate task, so it continues after the charge
 * state has gone back to level 0.
 */
#include "game/action/PowerCharge.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/engine/Engine.h"

namespace game {

namespace {

void Play(const engine::Handle<engine::ParticleEmitter>& effect) {
    if (engine::ParticleEmitter* emitter = effect.Get()) emitter->Play();
}

void Stop(const engine::Handle<engine::ParticleEmitter>& effect) {
    if (engine::ParticleEmitter* emitter = effect.Get()) emitter->Stop();
}

}  // namespace

// The pointer refers into the vector, so it must not be kept across a change of the level list.
PowerCharge::ChargeLevel* PowerCharge::LevelAt(int index) {
    if (index >= 0 && index < static_cast<int>(m_chargeLevel.size())) return &m_chargeLevel[static_cast<std::size_t>(index)];
    engine::Log::ErrorFormat(kNoSuchLevel, Owner().Name(), index);
    return nullptr;
}

void PowerCharge::SetEnableCharge(bool a_enable) {
    m_isCharge = a_enable;
    if (a_enable) {
        StartLevel(0);
        return;
    }
    // The effect is stopped before m_level is reset, since m_level is what finds it.
    if (ChargeLevel* current = LevelAt(m_level)) Stop(current->m_chargeParticle);
    m_level = 0;
}

void PowerCharge::StartLevel(int a_level) {
    ChargeLevel* next = LevelAt(a_level);
    if (next == nullptr) return;
    if (a_level - 1 >= 0) Stop(m_chargeLevel[static_cast<std::size_t>(a_level - 1)].m_chargeParticle);
    Play(next->m_chargeParticle);
    m_level = a_level;
    m_chargeTime = 0.0f;
    engine::Trace::WriteFormat(kTraceLevelFormat, a_level + 1);
}

void PowerCharge::ReleaseCharge() {
    if (ChargeLevel* current = LevelAt(m_level)) {
        engine::Trace::WriteFormat(kTraceReleaseFormat, m_level + 1);
        Play(current->m_explodeParticle);
        // The level is passed by value, so the reset below does not affect the running task.
        if (current->m_attackCollider) StartTask(CoAttack(m_level));
    }
    // Must come last: it sets m_level to 0, and the burst and attack need the level reached.
    SetEnableCharge(false);
}

engine::FrameTask PowerCharge::CoAttack(int a_level) {
    // A handle, not the level record: the level list may change while the task waits.
    engine::Handle<engine::SceneObject> collider = m_chargeLevel[static_cast<std::size_t>(a_level)].m_attackCollider;
    if (engine::SceneObject* object = collider.Get()) object->SetActive(true);
    co_await engine::WaitNextFrame{};
    co_await engine::WaitNextFrame{};
    // The object is looked up again because it may have been destroyed during the two waits.
    if (engine::SceneObject* object = collider.Get()) object->SetActive(false);
}

void PowerCharge::OnBeforeFirstFrame() {
    if (m_chargeLevel.empty()) {
        engine::Log::ErrorFormat(kNoLevels, Owner().Name());
    } else if (m_chargeLevel.back().m_nextChargeTime > 0.0f) {
        // Charging holds at the last level all the same.
        engine::Log::ErrorFormat(kLastLevelTimed, Owner().Name());
    }
}

void PowerCharge::OnFrame() {
    if (!m_isCharge) return;
    ChargeLevel* current = LevelAt(m_level);
    if (current == nullptr) return;
    m_chargeTime += engine::Engine::Current().Clock().DeltaTime();
    float next = current->m_nextChargeTime;
    bool isLast = m_level + 1 >= static_cast<int>(m_chargeLevel.size());
    // With a next time of 1.0, a timer at 1.02 starts the next level from 0, and the extra 0.02 is
    // dropped. A level whose time is 0 or less holds wherever it stands in the list.
    if (next > 0.0f && m_chargeTime >= next && !isLast) StartLevel(m_level + 1);
}

}  // namespace game
