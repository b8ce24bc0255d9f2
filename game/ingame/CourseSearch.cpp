/*
 * Finds the nearest course point within a window around a hint, skipping groups of points that
 * cannot win. The constructor cuts the points into fixed-size stretches and gives each an
 * enclosing circle. NearestIndex then walks the window stretch by stretch, testing each circle
 * against the best distance so far before it looks at single points. The circles are built once,
 * so they rely on the points staying unchanged afterwards.
 */
#include "game/ingame/CourseSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr int kWindowBehind = 5;
constexpr int kWindowAhead = 30;

glm::dvec2 Horizontal(const glm::vec3& point) { return {point.x, point.z}; }

}  // namespace

// 20 points give stretches 0 to 7, 8 to 15 and 16 to 19; the last may be short.
CourseSearch::CourseSearch(std::vector<glm::vec3> points) : m_points(std::move(points)) {
    for (std::size_t first = 0; first < m_points.size(); first += kStretchPoints) {
        std::size_t end = std::min(first + kStretchPoints, m_points.size());
        m_stretches.push_back(Enclose(m_points.data() + first, m_points.data() + end));
    }
}

// The centre is the middle of the bounding box and the radius reaches the farthest point from it,
// so the circle holds every point though it need not be the smallest. The range must not be empty.
CourseSearch::Stretch CourseSearch::Enclose(const glm::vec3* first, const glm::vec3* end) {
    glm::dvec2 low(std::numeric_limits<double>::max());
    glm::dvec2 high(std::numeric_limits<double>::lowest());
    for (const glm::vec3* p = first; p != end; ++p) {
        low = glm::min(low, Horizontal(*p));
        high = glm::max(high, Horizontal(*p));
    }
    Stretch stretch;
    stretch.centre = (low + high) * 0.5;
    for (const glm::vec3* p = first; p != end; ++p) {
        stretch.radius = std::max(stretch.radius, glm::length(Horizontal(*p) - stretch.centre));
    }
    return stretch;
}

bool CourseSearch::Beyond(const Stretch& stretch, const glm::vec3& positionWorld, float distance) {
    // Each point of the stretch lies at least (centre distance - radius) away horizontally, and a
    // point's distance is at least its squared horizontal one; the margin covers the float
    // rounding of the distances compared in NearestIndex.
    double reach = stretch.radius + std::sqrt(static_cast<double>(distance)) * 1.001 + 1e-3;
    glm::dvec2 delta = stretch.centre - Horizontal(positionWorld);
    // Squares are compared to save a root. With radius 4 and a best distance of 9, reach is about
    // 7.004, so a centre 8 away is skipped.
    return glm::dot(delta, delta) > reach * reach;
}

int CourseSearch::NearestIndex(const glm::vec3& positionWorld, int hint) const {
    int count = static_cast<int>(m_points.size());
    if (count == 0) return 0;
    int from = std::clamp(hint - kWindowBehind, 0, count - 1);
    int to = std::clamp(hint + kWindowAhead, 0, count - 1);
    int best = from;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = from; i <= to;) {
        int stretch = i / kStretchPoints;
        // The window can start or end inside a stretch: from 45, stretch 5 (40 to 47) is scanned
        // only up to 47.
        int last = std::min(to, (stretch + 1) * kStretchPoints - 1);
        // The first stretch is always scanned, since no distance has been measured yet.
        if (i != from && Beyond(m_stretches[static_cast<std::size_t>(stretch)], positionWorld, bestDistance)) {
            i = last + 1;
            continue;
        }
        for (; i <= last; ++i) {
            const glm::vec3& point = m_points[static_cast<std::size_t>(i)];
            glm::vec2 delta(point.x - positionWorld.x, point.z - positionWorld.z);
            float distance = glm::dot(delta, delta) + std::abs(point.y - positionWorld.y);
            // Strictly less keeps the earliest of equal points; skipping preserves this because a
            // skipped stretch holds only points further away.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
    }
    return best;
}

}  // namespace game
