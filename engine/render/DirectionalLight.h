#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

// The scene's one directional light: it shines along its node's forward axis. With several,
// the first active one found is used.
class DirectionalLight : public Component {
public:
    static void Describe(ComponentDescriptor<DirectionalLight>& d) {
        d.Field("color", &DirectionalLight::m_color).Field("intensity", &DirectionalLight::m_intensity);
    }

    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }

private:
    glm::vec4 m_color{1.0f};
    float m_intensity = 1.0f;
};

}  // namespace engine
