#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A named target that a video player (or other producer) draws into and an image shows: an
// RGBA colour texture of a fixed size and a depth buffer of depthBits bits, which the
// software producers here do not use. Release frees the colour texture.
class RenderTexture {
public:
    RenderTexture(std::string name, int widthPixels, int heightPixels, int depthBits);

    const std::string& Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int DepthBits() const { return m_depthBits; }
    // nullptr once released.
    const std::shared_ptr<Texture>& ColorTexture() const { return m_color; }
    void Release() { m_color.reset(); }
    bool IsCreated() const { return m_color != nullptr; }

    // Fills the colour texture with the source scaled to fit (nearest texel).
    void DrawScaled(const Texture& source);

private:
    std::string m_name;
    int m_width;
    int m_height;
    int m_depthBits;
    std::shared_ptr<Texture> m_color;
};

}  // namespace engine
