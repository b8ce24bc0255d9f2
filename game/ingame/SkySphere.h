#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

// Keeps the sky sphere centred on the viewer: every frame, after the camera has moved, the
// sky object takes the main camera's position (rotation and scale stay as they are).
class SkySphere : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<SkySphere>& d) { d.Field("m_mainCamera", &SkySphere::m_mainCamera); }

    engine::Camera* MainCamera() const { return m_mainCamera.Get(); }

    // After the frame updates, so the follow camera has already been placed this frame.
    void OnLateFrame() override;

private:
    engine::Handle<engine::Camera> m_mainCamera;  // empty: looked up as the engine's main camera
};

}  // namespace game
