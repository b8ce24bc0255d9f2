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
    // Topmost's answer for this frame's list, looked for again only where the list changed since
    // the last call: an unchanged list keeps it, a list patched in place has only its patched
    // quads looked at (and the cover found before checked again: its texture may have changed).
    std::optional<std::size_t> Find(const UiDrawList& list, glm::ivec2 screenPixels);

    // The index of that quad in list, or nothing when no quad surely covers the screen.
    static std::optional<std::size_t> Topmost(const UiDrawList& list, glm::ivec2 screenPixels);
    static bool Covers(const UiQuad& quad, glm::ivec2 screenPixels);

private:
    static bool ContainsScreen(const UiQuad& quad, glm::ivec2 screenPixels);
    // Folds the patched quads into the last answer; false when it must be looked for anew.
    bool FoldPatches(const UiDrawList& list, glm::ivec2 screenPixels);

    std::uint64_t m_revision = 0;  // of the list last answered for (0: none)
    std::size_t m_quads = 0;
    glm::ivec2 m_screen{0};
    std::optional<std::size_t> m_found;
};

}  // namespace engine
