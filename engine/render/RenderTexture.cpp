/*
 * Allocates a zeroed RGBA image and refills it by nearest-texel scaling of another texture.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(std::string name, int widthPixels, int heightPixels, int depthBits)
    : m_name(std::move(name)),
      m_width(widthPixels),
      m_height(heightPixels),
      m_depthBits(depthBits),
      m_color(std::make_shared<Texture>(widthPixels, heightPixels,
                                        std::vector<std::uint8_t>(static_cast<std::size_t>(widthPixels) * heightPixels * 4, 0))) {}

void RenderTexture::DrawScaled(const Texture& source) {
    if (!m_color || source.Width() <= 0 || source.Height() <= 0) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * m_height * 4);
    const auto& from = source.Pixels();
    for (int y = 0; y < m_height; ++y) {
        // Integer division rounds down, so the row stays below the source height: from 2 rows to
        // 4, y = 0, 1, 2, 3 reads rows 0, 0, 1, 1.
        int sy = y * source.Height() / m_height;
        for (int x = 0; x < m_width; ++x) {
            int sx = x * source.Width() / m_width;
            std::size_t to = (static_cast<std::size_t>(y) * m_width + x) * 4;
            std::size_t at = (static_cast<std::size_t>(sy) * source.Width() + sx) * 4;
            for (int c = 0; c < 4; ++c) pixels[to + c] = from[at + c];
        }
    }
    // Built in a separate buffer, the image does not overwrite texels still to be read if source
    // is this same texture.
    m_color->SetPixels(std::move(pixels));
}

}  // namespace engine
