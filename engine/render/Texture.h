#pragma once

#include "engine/content/Asset.h"

#include <cstdint>
#include <functional>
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

// An image in memory (rows bottom to top, as GL expects): RGBA8, or one coverage byte a pixel
// read as white with that alpha (font atlases, a quarter of the memory). The renderer uploads
// it on first use and releases its copy when the texture is freed; headless runs never upload,
// and may keep a texture by its size alone (no pixels). A texture that can make its pixels
// again (SetPixelSource) lets them go once uploaded and makes them again only when another
// context needs them.
class Texture : public Asset {
public:
    enum class Format { Rgba8, Coverage8 };
    using PixelSource = std::function<std::vector<std::uint8_t>()>;

    Texture(int width, int height, std::vector<std::uint8_t> pixels, Format format = Format::Rgba8)
        : m_width(width), m_height(height), m_format(format), m_rgba(std::move(pixels)) {}
    ~Texture() override {
        if (gpuOwner != nullptr) gpuOwner->ReleaseTexture(*this);
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Format PixelFormat() const { return m_format; }
    // The pixels in memory: empty when known by size alone, or let go after an upload.
    const std::vector<std::uint8_t>& Pixels() const { return m_rgba; }
    // Changing the pixels asks the renderer to upload them again.
    void SetPixels(std::vector<std::uint8_t> rgba) {
        m_rgba = std::move(rgba);
        ++m_version;
    }
    // What makes the same pixels again (the source of a baked atlas).
    void SetPixelSource(PixelSource source) { m_source = std::move(source); }
    // Renderer side: the pixels to upload, made again first when they were let go.
    const std::vector<std::uint8_t>& PixelsForUpload() const {
        if (m_rgba.empty() && m_source) m_rgba = m_source();
        return m_rgba;
    }
    // Renderer side, after an upload: pixels that can be made again need not stay.
    void LetPixelsGoIfRemakeable() const {
        if (m_source) std::vector<std::uint8_t>().swap(m_rgba);
    }
    std::uint64_t Version() const { return m_version; }
    // Whether every pixel is known to be opaque: RGBA8 pixels in memory, each of alpha 255
    // (false when they are not in memory). Worked out once per version of the pixels.
    bool KnownOpaque() const {
        if (m_opaqueVersion != m_version) {
            m_opaque = m_format == Format::Rgba8 && !m_rgba.empty() && m_rgba.size() % 4 == 0 && AllOpaque(m_rgba);
            m_opaqueVersion = m_version;
        }
        return m_opaque;
    }

    // Renderer side: the holder of the uploaded copy, if any (it clears this when it lets go).
    mutable TextureGpuOwner* gpuOwner = nullptr;

private:
    static bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] != 255) return false;
        }
        return true;
    }

    int m_width;
    int m_height;
    Format m_format;
    mutable std::vector<std::uint8_t> m_rgba;  // a cache of m_source's pixels when it has one
    PixelSource m_source;
    std::uint64_t m_version = 1;
    mutable std::uint64_t m_opaqueVersion = 0;  // of the pixels m_opaque was worked out for
    mutable bool m_opaque = false;
};

}  // namespace engine
