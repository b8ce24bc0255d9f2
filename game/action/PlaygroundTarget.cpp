#include "game/action/PlaygroundTarget.h"

namespace game {

void PlaygroundTarget::KnockBack(const glm::vec3& fromWorld, float speedChange) {
    ++m_hitCount;
    engine::RigidBody* body = m_rigidbody.Get();
    if (body == nullptr) return;
    glm::vec3 away = Node().Position() - fromWorld;
    away.y = 0.0f;
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0, 0, 1);
    // A little lift, so the target hops rather than grinds along the floor.
    glm::vec3 direction = glm::normalize(away + glm::vec3(0, 0.35f, 0));
    body->AddImpulse(direction * speedChange * body->Mass());
}

}  // namespace game
