#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/Sprite.h"

namespace game {

// A skin's picture and price as a thumbnail shows them.
class ThumbnailData {
public:
    ThumbnailData(std::shared_ptr<engine::Sprite> sprite, glm::vec2 sizeDelta, std::int32_t price)
        : Sprite(std::move(sprite)), SizeDelta(sizeDelta), Price(price) {}

    std::shared_ptr<engine::Sprite> Sprite;  // may be empty
    glm::vec2 SizeDelta;                     // the picture's width and height, UI units
    std::int32_t Price;                      // points
};

}  // namespace game
