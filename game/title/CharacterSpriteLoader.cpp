/*
 * Turns a skin id, animation name and variation into a resource path and loads the sprite found
 * there. The exact path is tried first; if that fails, the skin's folder is searched for a PNG
 * whose name differs only in case. The returned list holds one sprite or none.
 */
#include "game/title/CharacterSpriteLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/engine/Engine.h"

namespace game {

namespace {

// The characters are taken as unsigned because std::tolower is undefined for negative values other
// than EOF.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::string CharacterSpriteLoader::SpritePath(std::int32_t characterSkinId, const std::string& animationName,
                                              std::int32_t animationVariation) {
    // Id 3, "idle" and variation 1 give "Character/Character_03/chara_03_idle_01", without an
    // extension.
    return fmt::format(assetPathFormat, characterSkinId) +
           fmt::format(assetNameFormat, characterSkinId, animationName, animationVariation);
}

std::vector<std::shared_ptr<engine::Sprite>> CharacterSpriteLoader::LoadSpriteList(std::int32_t characterSkinId,
                                                                                   const std::string& animationName,
                                                                                   std::int32_t animationVariation) {
    engine::ResourceFolder& resources = engine::Engine::Current().Resources();
    std::string path = SpritePath(characterSkinId, animationName, animationVariation);
    if (auto sprite = resources.TryLoad<engine::Sprite>(path)) return {sprite};

    // The sheet's own file name may spell the animation otherwise ("idle" and "Idle").
    std::string folder = fmt::format(assetPathFormat, characterSkinId);
    std::filesystem::path directory = resources.Root() / folder;
    std::error_code error;
    // With the error code a missing folder yields an empty list instead of an exception.
    if (!std::filesystem::is_directory(directory, error)) return {};
    std::string wanted = std::filesystem::path(path).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.path().extension() != ".png" || !SameIgnoringCase(entry.path().stem().string(), wanted)) continue;
        // The file's own spelling goes into the path, and a failed load moves on to the next
        // entry.
        if (auto sprite = resources.TryLoad<engine::Sprite>(folder + entry.path().stem().string())) return {sprite};
    }
    return {};
}

}  // namespace game
