/*
 * Turns image files into textures and sprites. The loader registered for ".png" calls LoadPng,
 * which takes the pixels from DecodeImageFile, uses the whole image as the region and reads the
 * border from a neighbouring file if there is one. Pixel rows are flipped while decoding, so
 * regions and borders can count from the bottom left.
 */
#include "engine/ui/Sprite.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

#include <cstring>

// Static linkage keeps this decoder private to this file, whatever else links stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

UiRect Sprite::Uv() const {
    // Converted to float so that the division keeps fractions: x from 64 to 128 in a texture 256
    // wide gives 0.25 to 0.5.
    glm::vec2 size(static_cast<float>(m_texture->Width()), static_cast<float>(m_texture->Height()));
    return UiRect{m_rect.min / size, m_rect.max / size};
}

std::shared_ptr<Texture> DecodeImageFile(const std::filesystem::path& file) {
    std::string bytes = ReadTextFile(file);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output whatever the file holds, which the row size below relies on;
    // channels only receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) throw ContentError(file.string() + ": not a readable image (" + stbi_failure_reason() + ")");
    // stb reads top row first; textures keep the bottom row first.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        // With height 3, source rows 0, 1, 2 land in rows 2, 1, 0.
        std::memcpy(rgba.data() + rowBytes * static_cast<std::size_t>(height - 1 - row),
                    pixels + rowBytes * static_cast<std::size_t>(row), rowBytes);
    }
    // The buffer belongs to stb and is released by its own function; rgba holds the copy by now.
    stbi_image_free(pixels);
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::filesystem::path& file) {
    auto texture = DecodeImageFile(file);
    UiRect rect{glm::vec2(0.0f), glm::vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()))};
    // Stays zero without a sidecar, so HasBorder() is then false.
    glm::vec4 border(0.0f);
    std::filesystem::path sidecar = file;
    sidecar.replace_extension(".sprite");
    if (std::filesystem::is_regular_file(sidecar)) {
        Json json = ContentLoader::Parse(ReadTextFile(sidecar), sidecar.string());
        LoadContext context{sidecar.filename().string(), "", "", "border", {}, nullptr};
        // The sidecar is optional, but one that exists must be an object with a "border" key.
        if (!json.is_object() || !json.contains("border")) context.Fail("expected {\"border\": [l, b, r, t]}");
        ReadField(json["border"], border, context);
    }
    return std::make_shared<Sprite>(std::move(texture), rect, border);
}

void Sprite::Register(ResourceFolder& resources) {
    resources.RegisterType<Sprite>({".png"}, [](const std::filesystem::path& file, ResourceFolder&) {
        return LoadPng(file);
    });
}

}  // namespace engine
