#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

// The line a stage is meant to be driven along (the road's centre, moved aside around
// obstacles), from the start to the goal, in world units. The autopilot follows it.
class CourseLine : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<CourseLine>& d) { d.Field("points", &CourseLine::m_points); }

    // The autopilot finds its way along them with a CourseSearch.
    const std::vector<glm::vec3>& Points() const { return m_points; }

private:
    std::vector<glm::vec3> m_points;
};

}  // namespace game
