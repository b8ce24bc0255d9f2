/*
 * Translates one pointer's press, drag and release into character input and charge calls. m_held
 * links the three steps across frames, so a drag or release counts only after a press seen here
 * with a character present.
 */
#include "game/action/PlaygroundController.h"

#include "game/action/CharaBase.h"

#include "engine/engine/Engine.h"

namespace game {

glm::vec2 PlaygroundController::StickFromDrag(glm::vec2 offsetPixels, float radiusPixels) {
    // With radius 90, an offset of (45, 0) gives (0.5, 0) and (180, 0) is cut to (1, 0).
    glm::vec2 stick = offsetPixels / radiusPixels;
    float length = glm::length(stick);
    return length > 1.0f ? stick / length : stick;
}

void PlaygroundController::OnFrame() {
    Controller::OnFrame();
    CharaBase* chara = TargetChara();
    if (chara == nullptr) return;
    const engine::Input& input = engine::Engine::Current().GetInput();
    PowerCharge* charge = m_powerCharge.Get();
    // A press and release seen in one frame run both this block and the last.
    if (input.PointerWentDown()) {
        m_held = true;
        m_downPixels = input.PointerPosition();
        chara->Accel(true);
        if (charge != nullptr) charge->SetEnableCharge(true);
    }
    if (m_held && input.PointerHeld()) {
        chara->SetInputDirect(StickFromDrag(input.PointerPosition() - m_downPixels, m_stickRadiusPixels));
    }
    if (m_held && !input.PointerHeld()) {
        m_held = false;
        chara->SetInputDirect({0.0f, 0.0f});
        chara->Accel(false);
        if (charge != nullptr) charge->ReleaseCharge();
    }
}

}  // namespace game
