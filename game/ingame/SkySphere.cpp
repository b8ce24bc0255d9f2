/*
 * Moves the sky to the main camera's position each late frame, looking the camera up while the
 * handle is empty.
 */
#include "game/ingame/SkySphere.h"

#include "engine/scene/SceneObject.h"

namespace game {

void SkySphere::OnLateFrame() {
    if (m_mainCamera.IsEmpty()) m_mainCamera = engine::Camera::Main();
    engine::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr) return;
    Node().SetPosition(camera->Node().Position());
}

}  // namespace game
