/*
 * Computes the pixel scale of a canvas and places its node so that its centred rectangle covers
 * the screen. Activation and deactivation add it to and remove it from the UI system, when there
 * is one.
 */
#include "engine/ui/Canvas.h"

#include "engine/engine/Engine.h"
#include "engine/scene/PositionNode.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFactorFor(glm::ivec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    if (screenPixels.x <= 0 || screenPixels.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;
    }
    // Blending logarithms mixes ratios evenly: a 1080x960 screen with a 540x960 reference has
    // ratios 2 and 1, and a match of 0.5 gives about 1.414.
    float logWidth = std::log(static_cast<float>(screenPixels.x) / referenceResolution.x);
    float logHeight = std::log(static_cast<float>(screenPixels.y) / referenceResolution.y);
    return std::exp(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void Canvas::SetSortOrder(int order) { UiSystem::ChangeLayoutValue(m_sortOrder, order); }

void Canvas::SetMatchWidthOrHeight(float match) { UiSystem::ChangeLayoutValue(m_matchWidthOrHeight, match); }

const UiRect& Canvas::LayOut(glm::ivec2 screenPixels) {
    m_scaleFactor = ScaleFactorFor(screenPixels);
    glm::vec2 screen(screenPixels);
    // At 1080x1920 and scale 2 the half size is (270, 480). The node sits at pixel (540, 960), so
    // the local corner (-270, -480) lands on pixel (0, 0).
    glm::vec2 half = screen / m_scaleFactor * 0.5f;
    m_rect = UiRect{-half, half};
    PositionNode& node = Node();
    glm::vec3 position(screen * 0.5f, 0.0f);
    glm::vec3 scale(m_scaleFactor, m_scaleFactor, 1.0f);
    // Each setter runs only on a difference, so laying out again at the same size writes nothing
    // to the node.
    if (node.LocalPosition() != position) node.SetLocalPosition(position);
    if (node.LocalScale() != scale) node.SetLocalScale(scale);
    if (node.LocalRotation() != glm::quat(1, 0, 0, 0)) node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    return m_rect;
}

void Canvas::OnActivate() {
    if (auto* system = Engine::Current().System<UiSystem>()) system->AddCanvas(*this);
}

void Canvas::OnDeactivate() {
    if (auto* system = Engine::Current().System<UiSystem>()) system->RemoveCanvas(*this);
}

}  // namespace engine
