#pragma once

#include "engine/content/Asset.h"

#include <cstdint>
#include <vector>

namespace engine {

// An RGBA8 image in memory (rows bottom to top, as GL expects). The renderer uploads it on
// first use and keeps its own GL name in gpuName; headless runs never upload.
class Texture : public Asset {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba)
        : m_width(width), m_height(height), m_rgba(std::move(rgba)) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<std::uint8_t>& Pixels() const { return m_rgba; }
    // Changing the pixels asks the renderer to upload them again.
    void SetPixels(std::vector<std::uint8_t> rgba) {
        m_rgba = std::move(rgba);
        ++m_version;
    }
    std::uint64_t Version() const { return m_version; }

    // Renderer side.
    mutable std::uint32_t gpuName = 0;
    mutable std::uint64_t gpuVersion = 0;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
    std::uint64_t m_version = 1;
};

}  // namespace engine
