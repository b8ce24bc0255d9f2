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

    const std::vector<glm::vec3>& Points() const { return m_points; }
    // Index of the point nearest to positionWorld (horizontally), searching from hint onwards a
    // little way so that a course that passes near itself is followed in order.
    int NearestIndex(const glm::vec3& positionWorld, int hint) const;

private:
    std::vector<glm::vec3> m_points;
};

}  // namespace game
