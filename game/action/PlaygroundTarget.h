#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace game {

// A target of the playground: a strike knocks its body away from the striker, up and out.
class PlaygroundTarget : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<PlaygroundTarget>& d) {
        d.Field("m_rigidbody", &PlaygroundTarget::m_rigidbody);
    }

    // Knocks the target away from fromWorld with this speed change (metres per second); counted in HitCount.
    void KnockBack(const glm::vec3& fromWorld, float speedChange);
    int HitCount() const { return m_hitCount; }

private:
    engine::Handle<engine::RigidBody> m_rigidbody;
    int m_hitCount = 0;
};

}  // namespace game
