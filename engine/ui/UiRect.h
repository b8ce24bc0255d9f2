#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in some UI space (a layout rectangle's local space, or screen
// pixels); min is the bottom-left corner.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    UiRect Intersect(const UiRect& other) const {
        return UiRect{glm::max(min, other.min), glm::min(max, other.max)};
    }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
