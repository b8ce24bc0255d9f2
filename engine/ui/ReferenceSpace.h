#pragma once

#include <glm/glm.hpp>

namespace engine {

// Reference pixels: the canvas's reference resolution (540 × 960) with Y down from the top left,
// placed on the screen as a canvas with the default scaler places it: centred and scaled by the
// canvas scale factor. Replay scripts use them, so a script plays the same on any window size.
// Conversions run in double, so screen → reference → screen gives the same float pixel back.
class ReferenceSpace {
public:
    explicit ReferenceSpace(glm::ivec2 screenPixels);

    glm::vec2 ToScreenPixels(glm::dvec2 referencePixels) const;
    glm::dvec2 FromScreenPixels(glm::vec2 screenPixels) const;
    // An offset in reference pixels (Y down) as an offset in screen pixels (Y up).
    glm::vec2 OffsetToScreenPixels(glm::dvec2 offsetReference) const;

private:
    glm::dvec2 m_screenCentre;
    double m_scale;  // screen pixels per reference pixel
};

}  // namespace engine
