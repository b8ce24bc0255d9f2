#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace game {

// Finds where along a course line a position is, over a copy of the line's points taken when
// made. The points are grouped in stretches, each with a horizontal circle holding it, so that
// a stretch wholly further away than the nearest point found so far is passed over: the index
// found is the one that looking at every point of the window would give.
class CourseSearch {
public:
    static constexpr int kStretchPoints = 8;

    CourseSearch() = default;
    explicit CourseSearch(std::vector<glm::vec3> points);

    const std::vector<glm::vec3>& Points() const { return m_points; }
    // Index of the point nearest to positionWorld (squared horizontal distance plus the height
    // difference; the first of equals), among the few before hint and the window after it, so
    // that a course that passes near itself is followed in order. 0 when there are no points.
    int NearestIndex(const glm::vec3& positionWorld, int hint) const;

private:
    struct Stretch {
        glm::dvec2 centre{0.0};
        double radius = 0.0;
    };
    static Stretch Enclose(const glm::vec3* first, const glm::vec3* end);
    static bool Beyond(const Stretch& stretch, const glm::vec3& positionWorld, float distance);

    std::vector<glm::vec3> m_points;
    std::vector<Stretch> m_stretches;  // points [i * kStretchPoints, (i + 1) * kStretchPoints)
};

}  // namespace game
