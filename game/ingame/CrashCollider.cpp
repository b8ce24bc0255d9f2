/*
 * Trigger events only set or clear the contact flag; the physics step turns it into time and
 * reports the miss.
 */
#include "game/ingame/CrashCollider.h"

#include "engine/engine/Engine.h"
#include "game/ingame/InGameManager.h"

#include <algorithm>

namespace game {

void CrashCollider::OnTriggerEnter(engine::Collider&) { m_isCollision = true; }

void CrashCollider::OnTriggerExit(engine::Collider&) { m_isCollision = false; }

void CrashCollider::OnPhysicsStep() {
    float dt = engine::Engine::Current().Clock().DeltaTime();
    if (!m_isCollision) {
        // At a rate of 0.5, 0.4 seconds of contact take 0.8 seconds to drain. Returning here means
        // a miss is reported only during contact.
        m_crashTime = std::max(m_crashTime - dt * m_subTimeRate, 0.0f);
        return;
    }
    m_crashTime += dt;
    if (m_crashTime >= m_judgeTime) {
        // m_crashTime is not reset by the report, so it goes on growing.
        if (InGameManager* manager = InGameManager::Instance()) manager->Miss();
    }
}

void CrashCollider::Describe(engine::ComponentDescriptor<CrashCollider>& d) {
    d.Field("m_judgeTime", &CrashCollider::m_judgeTime)
        .Field("m_subTimeRate", &CrashCollider::m_subTimeRate)
        .Field("m_isCollision", &CrashCollider::m_isCollision)
        .Field("m_crashTime", &CrashCollider::m_crashTime);
}

}  // namespace game
