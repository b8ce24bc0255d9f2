#pragma once

#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>

namespace engine {

// Finds the topmost UI quad that surely hides the whole screen under opaque pixels (a loading
// screen's background, a fade while fully black): nothing drawn before it can show, so the
// cameras and the quads below it need not be drawn. Conservative: a quad counts only when its
// colour's alpha is exactly 1, it samples no texture or one whose every pixel is known to be
// opaque, and it contains the whole screen (clipping is already applied to the quads).
class ScreenCover {
public:
    // The index of that quad in list, or nothing when no quad surely covers the screen.
    static std::optional<std::size_t> Topmost(const UiDrawList& list, glm::ivec2 screenPixels);
    static bool Covers(const UiQuad& quad, glm::ivec2 screenPixels);

private:
    static bool ContainsScreen(const UiQuad& quad, glm::ivec2 screenPixels);
};

}  // namespace engine
