#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

namespace engine {

// A gradient sphere behind everything else: the sphere of radius 0.5 scaled by the node,
// coloured from bottomColor (straight down) through horizonColor to topColor (straight up).
// It is neither lit nor fogged and is drawn after the opaque geometry at the far plane, only
// where nothing else was drawn; keep it centred on the camera (the game's sky follower does)
// and larger than the near clip distance.
class Sky : public Renderer {
public:
    static void Describe(ComponentDescriptor<Sky>& d) {
        d.Field("topColor", &Sky::m_topColor)
            .Field("horizonColor", &Sky::m_horizonColor)
            .Field("bottomColor", &Sky::m_bottomColor);
    }

    const glm::vec4& TopColor() const { return m_topColor; }
    const glm::vec4& HorizonColor() const { return m_horizonColor; }
    const glm::vec4& BottomColor() const { return m_bottomColor; }
    void SetColors(const glm::vec4& top, const glm::vec4& horizon, const glm::vec4& bottom) {
        m_topColor = top;
        m_horizonColor = horizon;
        m_bottomColor = bottom;
    }
    // The gradient at a direction's vertical component (-1 down .. 1 up).
    glm::vec4 ColorAt(float upComponent) const;

    BoundingSphere WorldBounds() const override;

private:
    glm::vec4 m_topColor{0.25f, 0.45f, 0.85f, 1.0f};
    glm::vec4 m_horizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 m_bottomColor{0.45f, 0.45f, 0.5f, 1.0f};
};

}  // namespace engine
