/*
 * Searches a window of course points around an earlier index for the one nearest to a position.
 */
#include "game/ingame/CourseLine.h"

#include <algorithm>
#include <limits>

namespace game {

int CourseLine::NearestIndex(const glm::vec3& positionWorld, int hint) const {
    constexpr int kWindow = 30;  // points ahead of the hint considered; behind: a few
    int count = static_cast<int>(m_points.size());
    if (count == 0) return 0;
    // With 100 points and hint 50 the window is 45 to 80. Clamping keeps both ends valid for a
    // hint outside the list.
    int from = std::clamp(hint - 5, 0, count - 1);
    int to = std::clamp(hint + kWindow, 0, count - 1);
    int best = from;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = from; i <= to; ++i) {
        glm::vec2 delta(m_points[static_cast<std::size_t>(i)].x - positionWorld.x,
                        m_points[static_cast<std::size_t>(i)].z - positionWorld.z);
        // A point 3 across and 2 up scores 9 + 2 = 11.
        float distance = glm::dot(delta, delta) + std::abs(m_points[static_cast<std::size_t>(i)].y - positionWorld.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace game
