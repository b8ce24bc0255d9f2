#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A camera on a scene object: it looks along its node's forward axis (+Z), up is +Y.
// The main camera is the active camera whose object is tagged "MainCamera".
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    static void Describe(ComponentDescriptor<Camera>& d) {
        d.Field("projection", &Camera::m_projection)
            .Field("fieldOfViewDegrees", &Camera::m_fieldOfViewDegrees)
            .Field("orthographicSize", &Camera::m_orthographicSize)
            .Field("nearClip", &Camera::m_nearClip)
            .Field("farClip", &Camera::m_farClip)
            .Field("clearColor", &Camera::m_clearColor)
            .Field("depth", &Camera::m_depth);
    }

    Projection GetProjection() const { return m_projection; }
    void SetProjection(Projection projection) { m_projection = projection; }
    bool Orthographic() const { return m_projection == Projection::Orthographic; }
    // Vertical field of view in degrees (perspective).
    float FieldOfViewDegrees() const { return m_fieldOfViewDegrees; }
    void SetFieldOfViewDegrees(float degrees) { m_fieldOfViewDegrees = degrees; }
    // Half the visible height in world units (orthographic).
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    float NearClip() const { return m_nearClip; }
    float FarClip() const { return m_farClip; }
    void SetClipPlanes(float nearClip, float farClip) {
        m_nearClip = nearClip;
        m_farClip = farClip;
    }
    const glm::vec4& ClearColor() const { return m_clearColor; }
    void SetClearColor(const glm::vec4& color) { m_clearColor = color; }
    // Cameras draw in ascending depth order.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    // World to view space (right-handed view space, looking down -Z, for GL).
    glm::mat4 ViewMatrix() const;
    // View to clip space for a screen of this aspect (width / height).
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point to screen pixels (origin bottom left); z is the view depth (positive in front).
    glm::vec3 WorldToScreenPoint(const glm::vec3& pointWorld, glm::ivec2 screenPixels) const;

    // The active camera tagged "MainCamera", or nullptr. With several, the one that became
    // active first.
    static Camera* Main();

    // Cameras list themselves with the render system while active and enabled.
    ~Camera() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Render system side: set while the system lists this camera.
    bool registeredWithRenderSystem = false;

private:
    Projection m_projection = Projection::Perspective;
    float m_fieldOfViewDegrees = 60.0f;
    float m_orthographicSize = 5.0f;
    float m_nearClip = 0.3f;
    float m_farClip = 1000.0f;
    glm::vec4 m_clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    float m_depth = 0.0f;
};

template <>
struct EnumTraits<Camera::Projection> {
    static constexpr std::array values{Camera::Projection::Perspective, Camera::Projection::Orthographic};
    static constexpr std::array<std::string_view, 2> names{"Perspective", "Orthographic"};
};

}  // namespace engine
