#include "engine/render/ScreenCover.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::optional<std::size_t> ScreenCover::Topmost(const UiDrawList& list, glm::ivec2 screenPixels) {
    if (screenPixels.x <= 0 || screenPixels.y <= 0) return std::nullopt;
    for (std::size_t i = list.quads.size(); i-- > 0;) {
        if (Covers(list.quads[i], screenPixels)) return i;
    }
    return std::nullopt;
}

bool ScreenCover::Covers(const UiQuad& quad, glm::ivec2 screenPixels) {
    // The texture's pixels are looked at last, and only for a quad over the whole screen.
    if (quad.color.a != 1.0f || !ContainsScreen(quad, screenPixels)) return false;
    return quad.texture == nullptr || quad.texture->KnownOpaque();
}

bool ScreenCover::ContainsScreen(const UiQuad& quad, glm::ivec2 screenPixels) {
    // A convex quad of either winding contains a point when the point lies on the inner side of
    // every edge; the screen is inside when its four corners are (NaNs fail every comparison).
    const glm::vec2 size(screenPixels);
    const glm::vec2 screen[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, size, {0.0f, size.y}};
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) area += Cross(quad.corners[i], quad.corners[(i + 1) % 4]);
    if (!(area > 0.0f || area < 0.0f)) return false;
    const float winding = area > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 from = quad.corners[i];
        glm::vec2 edge = quad.corners[(i + 1) % 4] - from;
        // Convex: each edge turns the same way into the next.
        if (!(winding * Cross(edge, quad.corners[(i + 2) % 4] - from) > 0.0f)) return false;
        for (const glm::vec2& corner : screen) {
            if (!(winding * Cross(edge, corner - from) >= 0.0f)) return false;
        }
    }
    return true;
}

}  // namespace engine
