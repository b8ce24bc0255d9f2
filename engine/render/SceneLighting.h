#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Ambient light and linear distance fog of the scenes; the first active one found is used.
// Without one the ambient is a neutral grey and there is no fog.
class SceneLighting : public Component {
public:
    static void Describe(ComponentDescriptor<SceneLighting>& d) {
        d.Field("ambientColor", &SceneLighting::m_ambientColor)
            .Field("fogEnabled", &SceneLighting::m_fogEnabled)
            .Field("fogColor", &SceneLighting::m_fogColor)
            .Field("fogStart", &SceneLighting::m_fogStart)
            .Field("fogEnd", &SceneLighting::m_fogEnd);
    }

    static constexpr glm::vec4 kDefaultAmbient{0.4f, 0.4f, 0.4f, 1.0f};

    const glm::vec4& AmbientColor() const { return m_ambientColor; }
    void SetAmbientColor(const glm::vec4& color) { m_ambientColor = color; }
    bool FogEnabled() const { return m_fogEnabled; }
    void SetFogEnabled(bool enabled) { m_fogEnabled = enabled; }
    const glm::vec4& FogColor() const { return m_fogColor; }
    void SetFogColor(const glm::vec4& color) { m_fogColor = color; }
    // Distances from the camera in world units: no fog before start, full fog from end on.
    float FogStart() const { return m_fogStart; }
    float FogEnd() const { return m_fogEnd; }
    void SetFogRange(float start, float end) {
        m_fogStart = start;
        m_fogEnd = end;
    }

private:
    glm::vec4 m_ambientColor = kDefaultAmbient;
    bool m_fogEnabled = false;
    glm::vec4 m_fogColor{0.7f, 0.8f, 0.9f, 1.0f};
    float m_fogStart = 50.0f;
    float m_fogEnd = 300.0f;
};

}  // namespace engine
