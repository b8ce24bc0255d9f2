#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ResourceFolder;

// Reads a PNG file into a texture (rows bottom to top); throws ContentError naming the file
// and the decoder's reason when it cannot.
std::shared_ptr<Texture> LoadPngTexture(const std::filesystem::path& file);

// Serves PNG files of the resource folder as textures.
void RegisterTextureType(ResourceFolder& resources);

// Writes RGBA8 rows given from top to bottom as a PNG file; false when it cannot.
bool WritePngFile(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgbaTopDown);

// Reads a PNG file as RGBA8 rows from top to bottom (tests look at screenshots); false when it cannot.
bool ReadPngFile(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgbaTopDown);

}  // namespace engine
