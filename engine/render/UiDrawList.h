#pragma once

#include <glm/glm.hpp>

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
struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace engine
