/*
 * Compares CourseSearch with a plain scan: both must name the same index for the same position and
 * hint. The hairpin course, whose way back runs 6 units beside the way out, makes the window
 * around the hint matter, since the nearest point of all may lie outside it. Further tests cover
 * the search's own copy of the points and courses of no point or one.
 */
#include "game/ingame/CourseSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using game::CourseSearch;

// Every point of the window looked at, as the search must agree with.
int NearestByLookingAtEveryPoint(const std::vector<glm::vec3>& points, glm::vec3 position, int hint) {
    int count = static_cast<int>(points.size());
    // Needs at least one point, as std::clamp requires a lower bound no greater than the upper. A
    // hint far past the end shrinks the window: 200 on 47 points gives 46 to 46.
    int from = std::clamp(hint - 5, 0, count - 1);
    int to = std::clamp(hint + 30, 0, count - 1);
    int best = from;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = from; i <= to; ++i) {
        glm::vec2 delta(points[i].x - position.x, points[i].z - position.z);
        // Horizontal distance is squared but height is added as it is. The strict comparison below
        // keeps the lowest index on a tie.
        float distance = glm::dot(delta, delta) + std::abs(points[i].y - position.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Out along +Z, round a tight hairpin and back beside the way out, climbing a little.
std::vector<glm::vec3> Hairpin() {
    std::vector<glm::vec3> points;
    // Indices 0 to 19 lead out, 20 to 26 follow the bend of radius 3, and 27 to 46 lead back.
    for (int i = 0; i < 20; ++i) points.push_back({0.0f, 0.05f * i, 2.0f * i});
    for (int i = 1; i < 8; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / 8.0f;
        points.push_back({3.0f - 3.0f * std::cos(a), 1.0f, 38.0f + 3.0f * std::sin(a)});
    }
    for (int i = 0; i < 20; ++i) points.push_back({6.0f, 1.0f, 38.0f - 2.0f * i});
    return points;
}

TEST(CourseSearch, FindsThePointThatLookingAtEveryPointOfTheWindowFinds) {
    std::vector<glm::vec3> points = Hairpin();
    CourseSearch search(points);
    struct Case {
        glm::vec3 position;
        int hint;
    };
    // The position (3, 1, 20) lies midway between the two ways. From hint 5 the window is 0 to 35
    // and index 10 wins with 9.5; from hint 28 it is 23 to 46 and index 36 wins with 9.
    const Case cases[] = {
        {{0.1f, 0.0f, 0.2f}, 0},     {{0.3f, 0.4f, 17.1f}, 6},   {{0.0f, 0.0f, 25.0f}, 0},
        {{3.0f, 1.0f, 36.0f}, 14},   {{5.9f, 1.0f, 20.0f}, 30},  {{3.0f, 1.0f, 20.0f}, 5},
        {{3.0f, 1.0f, 20.0f}, 28},   {{50.0f, 0.0f, 50.0f}, 10}, {{6.0f, 1.0f, 0.0f}, 46},
        {{-1.0f, 9.0f, 30.0f}, 200}, {{1.0f, 0.5f, 9.0f}, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search.NearestIndex(c.position, c.hint), NearestByLookingAtEveryPoint(points, c.position, c.hint))
            << "at " << c.position.x << ", " << c.position.z << " from " << c.hint;
    }
    // Along the way out and back, every hint, as the autopilot meets them.
    for (int hint = 0; hint < static_cast<int>(points.size()); ++hint) {
        for (float x = -2.0f; x <= 8.0f; x += 0.7f) {
            for (float z = -1.0f; z <= 42.0f; z += 1.3f) {
                glm::vec3 position{x, 0.5f, z};
                ASSERT_EQ(search.NearestIndex(position, hint), NearestByLookingAtEveryPoint(points, position, hint));
            }
        }
    }
}

TEST(CourseSearch, KeepsThePointsAsTheyWereWhenItWasMade) {
    std::vector<glm::vec3> points = Hairpin();
    CourseSearch search(points);
    points.assign(points.size(), glm::vec3(100.0f));
    EXPECT_EQ(search.Points(), Hairpin());
    // Index 5 lies at z = 10 in the hairpin as first built, while the caller's points now all
    // coincide.
    EXPECT_EQ(search.NearestIndex({0.0f, 0.0f, 10.0f}, 0), 5);
}

TEST(CourseSearch, AnEmptyCourseGivesTheFirstIndex) {
    EXPECT_EQ(CourseSearch().NearestIndex({1.0f, 2.0f, 3.0f}, 7), 0);
    // With a single point the window shrinks to index 0, whatever the hint.
    EXPECT_EQ(CourseSearch({{4.0f, 0.0f, 4.0f}}).NearestIndex({1.0f, 2.0f, 3.0f}, 7), 0);
}

}  // namespace
