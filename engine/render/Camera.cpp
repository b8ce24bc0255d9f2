/*
 * Builds a camera's matrices from its node and settings, projects world points to pixels, and
 * keeps the render system's camera list in step. World points pass through ViewMatrix, then
 * ProjectionMatrix, then the divide by w. OnActivate and OnDeactivate add and remove the camera,
 * and Main searches that list.
 */
#include "engine/render/Camera.h"

#include "engine/engine/Engine.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    // The inverse of a rotation and a translation is the transposed rotation and the turned-back
    // offset: no general 4 × 4 inverse needed.
    glm::mat3 worldToCamera = glm::transpose(glm::mat3_cast(Node().Rotation()));
    glm::mat4 view(worldToCamera);
    view[3] = glm::vec4(-(worldToCamera * Node().Position()), 1.0f);
    // The engine's world is left-handed (+Z forward); GL's view space looks down -Z.
    for (int column = 0; column < 4; ++column) view[column].z = -view[column].z;
    return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (Orthographic()) {
        float halfHeight = m_orthographicSize;
        // Size 5 at aspect 2 shows 10 units to either side and 5 up and down.
        float halfWidth = halfHeight * aspect;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, m_nearClip, m_farClip);
    }
    return glm::perspective(glm::radians(m_fieldOfViewDegrees), aspect, m_nearClip, m_farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& pointWorld, glm::ivec2 screenPixels) const {
    float aspect = static_cast<float>(screenPixels.x) / static_cast<float>(screenPixels.y);
    glm::vec4 view = ViewMatrix() * glm::vec4(pointWorld, 1.0f);
    glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // A point in the camera's own plane has w 0 in perspective and stays undivided.
    glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    // NDC -1..1 maps to 0..width: x 0.5 on 800 pixels gives 0.75 * 800 = 600. The view z is
    // negated back, since view space looks down -Z.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screenPixels.x),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screenPixels.y), -view.z};
}

Camera* Camera::Main() {
    auto* system = Engine::Current().System<RenderSystem>();
    if (system == nullptr) return nullptr;
    for (Camera* camera : system->ActiveCameras()) {
        if (camera->IsActiveAndEnabled() && camera->Owner().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

// Covers a camera destroyed while still listed; the engine itself may already be gone, hence
// CurrentOrNull.
Camera::~Camera() {
    if (!registeredWithRenderSystem) return;
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (auto* system = engine->System<RenderSystem>()) system->RemoveCamera(*this);
    }
}

void Camera::OnActivate() {
    if (auto* system = Engine::Current().System<RenderSystem>()) system->AddCamera(*this);
}

void Camera::OnDeactivate() {
    if (auto* system = Engine::Current().System<RenderSystem>()) system->RemoveCamera(*this);
}

}  // namespace engine
