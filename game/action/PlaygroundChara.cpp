/*
 * Turns the input direction into movement and heading, once per frame. MoveDirection either takes
 * the input as world axes or maps it through the camera's ground axes. OnFrame limits its length,
 * steps the position by speed and frame time, clamps it to the arena and writes position and
 * rotation together.
 */
#include "game/action/PlaygroundChara.h"

#include "engine/engine/Engine.h"
#include "engine/scene/PositionNode.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The camera's right and forward axes flattened onto the ground.
void GroundAxes(const engine::PositionNode& camera, glm::vec3& right, glm::vec3& forward) {
    glm::vec3 f = camera.Forward();
    f.y = 0.0f;
    // A camera looking straight up or down leaves almost nothing to normalize, so world +Z stands
    // in.
    forward = glm::length(f) > 1e-5f ? glm::normalize(f) : glm::vec3(0, 0, 1);
    // Left-handed world, +Y up: right is forward turned a quarter toward +X.
    right = {forward.z, 0.0f, -forward.x};
}

}  // namespace

glm::vec3 PlaygroundChara::StickToWorld(glm::vec2 stick, const engine::PositionNode& camera) {
    glm::vec3 right, forward;
    GroundAxes(camera, right, forward);
    return right * stick.x + forward * stick.y;
}

glm::vec2 PlaygroundChara::WorldToStick(const glm::vec3& direction, const engine::PositionNode& camera) {
    glm::vec3 right, forward;
    GroundAxes(camera, right, forward);
    // The axes are perpendicular unit vectors, so dot products undo StickToWorld.
    return {glm::dot(direction, right), glm::dot(direction, forward)};
}

glm::vec3 PlaygroundChara::MoveDirection() const {
    if (m_inputMode == InputMode::World) return {m_inputDirect.x, 0.0f, m_inputDirect.z};
    const engine::Camera* camera = m_camera.Get();
    if (camera == nullptr) return {m_inputDirect.x, 0.0f, m_inputDirect.z};
    return StickToWorld({m_inputDirect.x, m_inputDirect.z}, camera->Node());
}

void PlaygroundChara::OnFrame() {
    if (!IsInputAccel()) return;
    glm::vec3 direction = MoveDirection();
    float length = glm::length(direction);
    // Stopping here keeps the last heading; atan2 of a zero direction would turn the character to
    // +Z.
    if (length < 1e-4f) return;
    // Only longer input is shortened: (1, 1) drops from about 1.41 to 1, while 0.5 still walks at
    // half speed.
    if (length > 1.0f) direction /= length;
    float dt = engine::Engine::Current().Clock().DeltaTime();
    glm::vec3 position = Node().Position() + direction * m_speed * dt;
    position.x = std::clamp(position.x, -m_arenaHalfSize, m_arenaHalfSize);
    position.z = std::clamp(position.z, -m_arenaHalfSize, m_arenaHalfSize);
    // Yaw 0 faces +Z, hence x before z: direction (1, 0, 0) gives 90 degrees.
    float yaw = std::atan2(direction.x, direction.z);
    Node().SetPositionAndRotation(position, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

}  // namespace game
