#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A sphere around what a renderer draws, in world units.
struct BoundingSphere {
    glm::vec3 centreWorld{0.0f};
    float radius = 0.0f;
};

// The base of everything the cameras draw (meshes, the sky, particles). While active and
// enabled it is known to the render system, which culls it per camera and calls the
// before-camera-draw hooks of its object's components when it is visible.
class Renderer : public Component {
public:
    // Leaves the render system's list when freed without being deactivated first.
    ~Renderer() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // What the culling tests against each camera's view.
    virtual BoundingSphere WorldBounds() const = 0;

    // Render system side: set while the system lists this renderer.
    bool registeredWithRenderSystem = false;
};

}  // namespace engine
