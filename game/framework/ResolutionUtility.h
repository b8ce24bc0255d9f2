#pragma once

#include <glm/glm.hpp>

namespace game {

// Converts screen distances to the 540 × 960 reference canvas.
class ResolutionUtility {
public:
    static constexpr float CanvasWidth = 540.0f;
    static constexpr float CanvasHeight = 960.0f;

    // (540 / screen width, 960 / screen height), computed on first use from the screen size
    // then and never refreshed.
    static glm::vec2 AspectCorrectionValue();
    // The distance between two screen points in reference-canvas units.
    static float GetCorrectedDistance(glm::vec2 positionA, glm::vec2 positionB);
    // Forgets the cached value (tests that change the screen size).
    static void ResetCache() { _aspectCorrectionValue = glm::vec2(0.0f); }

private:
    inline static glm::vec2 _aspectCorrectionValue{0.0f};
};

}  // namespace game
