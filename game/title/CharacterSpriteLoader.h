#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace game {

// Finds a skin's sprites in the resource folder: Character/Character_NN/chara_NN_<animation>_VV.
class CharacterSpriteLoader {
public:
    static constexpr const char* assetPathFormat = "Character/Character_{0:02d}/";
    static constexpr const char* assetNameFormat = "chara_{0:02d}_{1}_{2:02d}";

    // The resource path of a skin's animation sheet ("Character/Character_03/chara_03_Idle_01").
    static std::string SpritePath(std::int32_t characterSkinId, const std::string& animationName,
                                  std::int32_t animationVariation);
    // The sprites of that sheet; empty when there is none. The animation name matches whatever
    // its case, so one sheet serves the "idle" thumbnail and the "Idle" preview.
    static std::vector<std::shared_ptr<engine::Sprite>> LoadSpriteList(std::int32_t characterSkinId,
                                                                       const std::string& animationName,
                                                                       std::int32_t animationVariation);
};

}  // namespace game
