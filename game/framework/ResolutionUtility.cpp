/*
 * Scales screen points to the reference canvas with one factor per axis, computed once and shared
 * through a static member.
 */
#include "game/framework/ResolutionUtility.h"

#include "engine/engine/Engine.h"

#include <glm/geometric.hpp>

namespace game {

glm::vec2 ResolutionUtility::AspectCorrectionValue() {
    if (_aspectCorrectionValue == glm::vec2(0.0f)) {
        glm::vec2 screen(engine::Engine::Current().ScreenSizePixels());
        _aspectCorrectionValue = glm::vec2(CanvasWidth / screen.x, CanvasHeight / screen.y);
    }
    return _aspectCorrectionValue;
}

// Both points are scaled before measuring because the axes can have different factors: on a 1080 ×
// 960 screen the correction is (0.5, 1), so 100 pixels across count as 50.
float ResolutionUtility::GetCorrectedDistance(glm::vec2 positionA, glm::vec2 positionB) {
    glm::vec2 correction = AspectCorrectionValue();
    return glm::distance(positionA * correction, positionB * correction);
}

}  // namespace game
