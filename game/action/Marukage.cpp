#include "game/action/Marukage.h"

#include "game/action/BlobShadowMath.h"

#include "engine/scene/PositionNode.h"

namespace game {

void Marukage::OnLateFrame() {
    glm::vec3 position = Node().Position();
    Node().SetPositionAndRotation({position.x, m_forceHeight, position.z}, YawOnly(Node().Rotation()));
}

}  // namespace game
