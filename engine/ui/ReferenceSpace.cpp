/*
 * Converts points by measuring them from the screen's centre, where the reference centre lands, so
 * a scale and a Y flip are all that remain; offsets skip the centre.
 */
#include "engine/ui/ReferenceSpace.h"

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
const glm::dvec2 kReferenceCentre(Canvas::kReferenceWidth * 0.5, Canvas::kReferenceHeight * 0.5);
}  // namespace

ReferenceSpace::ReferenceSpace(glm::ivec2 screenPixels)
    : m_screenCentre(glm::dvec2(screenPixels) * 0.5),
      m_scale(Canvas::ScaleFactorFor(screenPixels, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                     Canvas::kDefaultMatchWidthOrHeight)) {}

// With scale 2 and screen centre (540, 960), reference (0, 0) is offset (-270, -480), flipped and
// scaled to (-540, 960), giving pixel (0, 1920), the top left.
glm::vec2 ReferenceSpace::ToScreenPixels(glm::dvec2 referencePixels) const {
    glm::dvec2 offset = referencePixels - kReferenceCentre;
    return glm::vec2(m_screenCentre + glm::dvec2(offset.x, -offset.y) * m_scale);
}

glm::dvec2 ReferenceSpace::FromScreenPixels(glm::vec2 screenPixels) const {
    glm::dvec2 offset = (glm::dvec2(screenPixels) - m_screenCentre) / m_scale;
    return kReferenceCentre + glm::dvec2(offset.x, -offset.y);
}

glm::vec2 ReferenceSpace::OffsetToScreenPixels(glm::dvec2 offsetReference) const {
    return glm::vec2(glm::dvec2(offsetReference.x, -offsetReference.y) * m_scale);
}

}  // namespace engine
