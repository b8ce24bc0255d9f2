#pragma once

#include "game/action/Controller.h"
#include "game/action/PowerCharge.h"

#include <glm/glm.hpp>

namespace game {

// Drives the playground's character with the single pointer: pressing starts the charge, sets
// a stick centre and the accelerate input, dragging away from the centre walks (a full stick at
// m_stickRadiusPixels), letting go strikes at the level reached and stops.
class PlaygroundController : public Controller {
public:
    static void Describe(engine::ComponentDescriptor<PlaygroundController>& d) {
        d.Field("m_powerCharge", &PlaygroundController::m_powerCharge)
            .Field("m_stickRadiusPixels", &PlaygroundController::m_stickRadiusPixels);
    }

    // The stick for a pointer at this offset from where it went down: full length at the radius.
    static glm::vec2 StickFromDrag(glm::vec2 offsetPixels, float radiusPixels);
    float StickRadiusPixels() const { return m_stickRadiusPixels; }

    void OnFrame() override;

private:
    engine::Handle<PowerCharge> m_powerCharge;
    float m_stickRadiusPixels = 90.0f;
    glm::vec2 m_downPixels{0.0f};
    bool m_held = false;
};

}  // namespace game
