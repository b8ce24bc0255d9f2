#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// One textured, coloured quad of a UI canvas in screen pixels (origin bottom left).
// corners go bottom-left, bottom-right, top-right, top-left; so do uvs.
struct UiQuad {
    glm::vec2 corners[4];
    glm::vec2 uvs[4];
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;  // nullptr: plain colour
};

// Everything the UI canvases draw this frame, back to front. The UI system fills it; the
// renderer draws it after the cameras, batching consecutive quads of one texture.
//
// The UI system numbers what it writes (revision; 0 for a list filled otherwise). When it only
// rewrote some quads of its last list in place, patchOf names that list and patched the quads
// rewritten, so a renderer that batched that list need look at those alone.
struct UiDrawList {
    struct Span {
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<UiQuad> quads;
    std::uint64_t revision = 0;
    std::uint64_t patchOf = 0;
    std::vector<Span> patched;
    void Clear() {
        quads.clear();
        revision = 0;
        patchOf = 0;
        patched.clear();
    }
};

}  // namespace engine
