#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace game {

// A blob shadow under a ball: before its first frame it leaves its parent (keeping its world
// placement) and then, after all frame updates, lies at m_forceHeight under the former parent,
// scaled with that parent's own scale. It does not turn with the ball.
class MarukageBall : public engine::Component {
public:
    static constexpr const char* kNoParent = "MarukageBall : {0} has no parent to follow";

    static void Describe(engine::ComponentDescriptor<MarukageBall>& d) {
        d.Field("m_forceHeight", &MarukageBall::m_forceHeight);
    }

    float ForceHeight() const { return m_forceHeight; }
    void SetForceHeight(float height) { m_forceHeight = height; }
    // The followed node (the shadow's parent at start), or nullptr.
    engine::PositionNode* AttachTrans() const;
    const glm::vec3& DefaultScale() const { return m_defaultScale; }

    void OnBeforeFirstFrame() override;
    void OnLateFrame() override;

private:
    float m_forceHeight = 0.0f;
    engine::Handle<engine::SceneObject> m_attachTrans;  // the object whose node is followed
    glm::vec3 m_defaultScale{1.0f};
};

}  // namespace game
