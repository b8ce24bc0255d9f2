#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace game {

// A charge attack: while charging is on, the charge climbs through the levels over time, each
// with its own charge effect; releasing plays the current level's burst and switches that
// level's attack collider object on for two frame updates.
class PowerCharge : public engine::Component {
public:
    static constexpr const char* kNoLevels = "PowerCharge : {0} has no charge levels";
    static constexpr const char* kLastLevelTimed = "PowerCharge : {0} last level must have a charge time of 0 or less";
    static constexpr const char* kNoSuchLevel = "PowerCharge : {0} has no level {1}";
    // Trace lines, levels counted from 1 as a player does.
    static constexpr const char* kTraceLevelFormat = "charge level {0}";
    static constexpr const char* kTraceReleaseFormat = "charge release at level {0}";

    struct ChargeLevel {
        // Seconds of charging at this level after which the next starts; 0 or less: the last level.
        float m_nextChargeTime = 0.0f;
        engine::Handle<engine::ParticleEmitter> m_chargeParticle;   // may be empty
        engine::Handle<engine::ParticleEmitter> m_explodeParticle;  // may be empty
        engine::Handle<engine::SceneObject> m_attackCollider;       // may be empty

        static void Describe(engine::FieldTable<ChargeLevel>& t) {
            t.Field("m_nextChargeTime", &ChargeLevel::m_nextChargeTime)
                .Field("m_chargeParticle", &ChargeLevel::m_chargeParticle)
                .Field("m_explodeParticle", &ChargeLevel::m_explodeParticle)
                .Field("m_attackCollider", &ChargeLevel::m_attackCollider);
        }
    };

    static void Describe(engine::ComponentDescriptor<PowerCharge>& d) {
        d.Field("m_chargeLevel", &PowerCharge::m_chargeLevel);
    }

    const std::vector<ChargeLevel>& ChargeLevels() const { return m_chargeLevel; }
    void SetChargeLevels(std::vector<ChargeLevel> levels) { m_chargeLevel = std::move(levels); }
    int Level() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    bool IsCharge() const { return m_isCharge; }
    void SetIsCharge(bool isCharge) { m_isCharge = isCharge; }
    // Seconds spent at the current level.
    float ChargeTime() const { return m_chargeTime; }
    void SetChargeTime(float seconds) { m_chargeTime = seconds; }

    // On: charging starts again from level 0. Off: the current level's charge effect stops and
    // the level returns to 0, with no burst.
    void SetEnableCharge(bool a_enable);
    // Stops the previous level's charge effect, starts this one's, and times it from 0. A level
    // that does not exist is logged and nothing changes.
    void StartLevel(int a_level);
    // Plays the current level's burst, switches its attack collider on for two frame updates
    // (if it has one) and switches charging off.
    void ReleaseCharge();

    // The level timer: at most one level passed per frame; the last level holds.
    void OnFrame() override;
    void OnBeforeFirstFrame() override;

private:
    // The level, or nullptr (logged) when there is none of that index.
    ChargeLevel* LevelAt(int index);
    engine::FrameTask CoAttack(int a_level);

    std::vector<ChargeLevel> m_chargeLevel;
    int m_level = 0;
    bool m_isCharge = false;
    float m_chargeTime = 0.0f;  // seconds
};

}  // namespace game
