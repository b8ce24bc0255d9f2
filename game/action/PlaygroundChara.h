#pragma once

#include "game/action/CharaBase.h"

#include "engine/render/Camera.h"

namespace game {

// The playground's character: while its accelerate input is on it walks along its input
// direction (a stick seen through the camera, or world axes) at m_speed, turning to face where
// it goes, and stays inside the arena square of half size m_arenaHalfSize around the origin.
class PlaygroundChara : public CharaBase {
public:
    static void Describe(engine::ComponentDescriptor<PlaygroundChara>& d) {
        DescribeBase(d);
        d.Field("m_camera", &PlaygroundChara::m_camera)
            .Field("m_speed", &PlaygroundChara::m_speed)
            .Field("m_arenaHalfSize", &PlaygroundChara::m_arenaHalfSize);
    }

    // The world direction (y = 0) a stick input means for a camera: right on the stick is the
    // camera's right, up on the stick its forward along the ground. Length as the stick's.
    static glm::vec3 StickToWorld(glm::vec2 stick, const engine::PositionNode& camera);
    // The stick input that walks along a world direction (its ground part), the inverse of StickToWorld.
    static glm::vec2 WorldToStick(const glm::vec3& direction, const engine::PositionNode& camera);

    void OnFrame() override;

private:
    glm::vec3 MoveDirection() const;

    engine::Handle<engine::Camera> m_camera;
    float m_speed = 4.0f;          // metres per second at full stick
    float m_arenaHalfSize = 9.0f;  // metres
};

}  // namespace game
