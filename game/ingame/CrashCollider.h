#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace game {

// A contact timer on a trigger volume: time in contact adds up, time free drains it at
// m_subTimeRate; reaching m_judgeTime reports a miss, again every step while in contact.
// Any collider counts (the physics layers decide which can meet the volume). The contact
// flag is one flag, not a count: any collider leaving clears it.
class CrashCollider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnPhysicsStep() override;

    float CrashTime() const { return m_crashTime; }
    bool IsCollision() const { return m_isCollision; }

    static void Describe(engine::ComponentDescriptor<CrashCollider>& d);

private:
    float m_judgeTime = 1.0f;    // seconds of contact that make a miss
    float m_subTimeRate = 0.5f;  // drain while free, as a fraction of elapsed time
    bool m_isCollision = false;
    float m_crashTime = 0.0f;    // seconds, never below 0
};

}  // namespace game
