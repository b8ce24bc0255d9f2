#pragma once

#include "engine/content/Asset.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRect.h"

#include <filesystem>
#include <memory>

namespace engine {

class ResourceFolder;

// A picture for UI images: a region of a texture, with an optional border for nine-slice
// drawing. Loaded from a PNG of the resource folder; a text file next to it with the same
// name and the ending ".sprite" may set the border in pixels: {"border": [left, bottom,
// right, top]}.
class Sprite : public Asset {
public:
    // An image without its picture still shows its colour.
    static constexpr bool kContentMayLackIt = true;

    Sprite(std::shared_ptr<Texture> texture, UiRect rectPixels, glm::vec4 borderPixels = glm::vec4(0.0f))
        : m_texture(std::move(texture)), m_rect(rectPixels), m_border(borderPixels) {}

    const Texture& GetTexture() const { return *m_texture; }
    const std::shared_ptr<Texture>& TexturePtr() const { return m_texture; }
    // The region in texture pixels (origin bottom left).
    const UiRect& RectPixels() const { return m_rect; }
    glm::vec2 SizePixels() const { return m_rect.Size(); }
    // Left, bottom, right, top border widths in pixels (0: no slicing on that side).
    const glm::vec4& BorderPixels() const { return m_border; }
    bool HasBorder() const { return m_border != glm::vec4(0.0f); }
    // The region as texture coordinates.
    UiRect Uv() const;

    // Decodes a PNG into a sprite covering the whole image; throws ContentError naming the
    // file when it cannot be read.
    static std::shared_ptr<Sprite> LoadPng(const std::filesystem::path& file);
    // Registers the sprite type for ".png" in a resource folder.
    static void Register(ResourceFolder& resources);

private:
    std::shared_ptr<Texture> m_texture;
    UiRect m_rect;
    glm::vec4 m_border;
};

// Decodes a PNG (or other stb-readable image) into an RGBA texture, rows bottom to top;
// throws ContentError naming the file when it cannot.
std::shared_ptr<Texture> DecodeImageFile(const std::filesystem::path& file);

}  // namespace engine
