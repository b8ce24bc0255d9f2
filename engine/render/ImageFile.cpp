/*
 * Decodes image files to RGBA8 through stb, and writes RGBA8 pixels as PNG. Both readers share one
 * decode step, whose buffer is freed when its holder leaves scope, so each copies the pixels out
 * first. Files and raw buffers run top to bottom but textures bottom to top, so only the texture
 * path flips rows.
 */
#include "engine/render/ImageFile.h"

#include "engine/content/ContentError.h"
#include "engine/content/ResourceFolder.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine {

namespace {

// One owner for a decoded stb image.
struct StbImage {
    unsigned char* pixels = nullptr;
    // Also runs after a failed decode, when pixels is null and the free does nothing.
    ~StbImage() { stbi_image_free(pixels); }
};

std::vector<std::uint8_t> FlipRows(const std::uint8_t* rgba, int width, int height) {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                    rgba + row * static_cast<std::size_t>(y), row);
    }
    return flipped;
}

bool Decode(const std::filesystem::path& file, int& width, int& height, StbImage& image) {
    int channels = 0;
    // The final 4 makes stb convert to four channels; channels receives the file's own count, so
    // sizes must not use it.
    image.pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    return image.pixels != nullptr;
}

}  // namespace

std::shared_ptr<Texture> LoadPngTexture(const std::filesystem::path& file) {
    int width = 0, height = 0;
    StbImage image;
    if (!Decode(file, width, height, image)) {
        throw ContentError(file.string() + ": cannot read the image (" + stbi_failure_reason() + ")");
    }
    return std::make_shared<Texture>(width, height, FlipRows(image.pixels, width, height));
}

void RegisterTextureType(ResourceFolder& resources) {
    resources.RegisterType<Texture>({".png"}, [](const std::filesystem::path& file, ResourceFolder&) {
        return LoadPngTexture(file);
    });
}

bool WritePngFile(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgbaTopDown) {
    // A 2x2 image needs 16 bytes; extra bytes are ignored. The cast makes the product size_t, not
    // int.
    if (width <= 0 || height <= 0 || rgbaTopDown.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(file.string().c_str(), width, height, 4, rgbaTopDown.data(), width * 4) != 0;
}

bool ReadPngFile(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgbaTopDown) {
    StbImage image;
    // On failure rgbaTopDown keeps its old contents.
    if (!Decode(file, width, height, image)) return false;
    rgbaTopDown.assign(image.pixels, image.pixels + static_cast<std::size_t>(width) * height * 4);
    return true;
}

}  // namespace engine
