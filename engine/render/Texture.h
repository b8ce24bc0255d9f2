#pragma once

#include "engine/content/Asset.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// What holds a texture's uploaded copy (the GL backend): told when the texture goes, so the
// copy goes with it.
class TextureGpuOwner {
public:
    virtual void ReleaseTexture(const Texture& texture) = 0;

protected:
    ~TextureGpuOwner() = default;
};

// An RGBA8 image in memory (rows bottom to top, as GL expects). The renderer uploads it on
// first use and releases its copy when the texture is freed; headless runs never upload, and
// may keep a texture by its size alone (no pixels).
class Texture : public Asset {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba)
        : m_width(width), m_height(height), m_rgba(std::move(rgba)) {}
    ~Texture() override {
        if (gpuOwner != nullptr) gpuOwner->ReleaseTexture(*this);
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<std::uint8_t>& Pixels() const { return m_rgba; }
    // Changing the pixels asks the renderer to upload them again.
    void SetPixels(std::vector<std::uint8_t> rgba) {
        m_rgba = std::move(rgba);
        ++m_version;
    }
    std::uint64_t Version() const { return m_version; }

    // Renderer side: the holder of the uploaded copy, if any (it clears this when it lets go).
    mutable TextureGpuOwner* gpuOwner = nullptr;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
    std::uint64_t m_version = 1;
};

}  // namespace engine
