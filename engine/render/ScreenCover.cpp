#include "engine/render/ScreenCover.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::optional<std::size_t> ScreenCover::Find(const UiDrawList& list, glm::ivec2 screenPixels) {
    const bool known = list.revision != 0 && m_revision != 0 && screenPixels == m_screen && list.quads.size() == m_quads;
    const bool same = known && list.revision == m_revision;
    const bool patched = known && list.patchOf == m_revision;
    if (same && m_found && !Covers(list.quads[*m_found], screenPixels)) {
        m_found = Topmost(list, screenPixels);
    } else if (!same && !(patched && FoldPatches(list, screenPixels))) {
        m_found = Topmost(list, screenPixels);
    }
    m_revision = list.revision;
    m_quads = list.quads.size();
    m_screen = screenPixels;
    return m_found;
}

bool ScreenCover::FoldPatches(const UiDrawList& list, glm::ivec2 screenPixels) {
    std::optional<std::size_t> found = m_found;
    for (const UiDrawList::Span& span : list.patched) {
        for (std::size_t i = span.first; i < std::size_t{span.first} + span.count; ++i) {
            if ((!found || i > *found) && Covers(list.quads[i], screenPixels)) found = i;
        }
    }
    // The old cover, still the topmost, no longer covering (rewritten, or its texture's pixels
    // changed): what lies below it must be looked at.
    if (m_found && found == m_found && !Covers(list.quads[*m_found], screenPixels)) return false;
    m_found = found;
    return true;
}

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
    const glm::vec2 size(screenPixels);
    // Nearly every quad (a glyph, a button) is smaller than the screen: one whose corners do not
    // reach past all four of its edges is passed over at once, as every frame looks at them all.
    glm::vec2 low = quad.corners[0];
    glm::vec2 high = quad.corners[0];
    for (int i = 1; i < 4; ++i) {
        low = glm::min(low, quad.corners[i]);
        high = glm::max(high, quad.corners[i]);
    }
    if (!(low.x <= 0.0f && low.y <= 0.0f && high.x >= size.x && high.y >= size.y)) return false;
    // A convex quad of either winding contains a point when the point lies on the inner side of
    // every edge; the screen is inside when its four corners are (NaNs fail every comparison).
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
