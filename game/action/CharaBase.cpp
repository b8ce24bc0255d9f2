/*
 * Stores a character's input and finds its partner components; the look-ups give null until
 * OnBeforeFirstFrame has run, unless SetController was called.
 */
#include "game/action/CharaBase.h"

#include "game/action/CharaRenderer.h"
#include "game/action/Controller.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game {

game::CharaRenderer* CharaBase::CharaRenderer() const { return m_charaRenderer.Get(); }

game::Controller* CharaBase::Controller() const { return m_controller.Get(); }

// The game:: prefix is needed: inside CharaBase, plain Controller names the member function.
void CharaBase::SetController(game::Controller* controller) { m_controller = engine::Handle<game::Controller>(controller); }

void CharaBase::SetInputDirect(glm::vec2 a_inputDirect) {
    m_inputDirect.x = a_inputDirect.x;
    m_inputDirect.z = a_inputDirect.y;
}

void CharaBase::AddInputDirect(glm::vec2 a_inputDirect) {
    // The limit applies at each call, so order matters: 0.8 + 0.5 stops at 1, and adding -0.5 then
    // gives 0.5, not 0.8.
    m_inputDirect.x = std::clamp(m_inputDirect.x + a_inputDirect.x, -1.0f, 1.0f);
    m_inputDirect.z = std::clamp(m_inputDirect.z + a_inputDirect.y, -1.0f, 1.0f);
}

bool CharaBase::IsRendered() const {
    const game::CharaRenderer* charaRenderer = m_charaRenderer.Get();
    return charaRenderer != nullptr && charaRenderer->IsRendered();
}

void CharaBase::OnBeforeFirstFrame() {
    m_charaRenderer = engine::Handle<game::CharaRenderer>(Owner().GetComponentInChildren<game::CharaRenderer>());
    m_controller = engine::Handle<game::Controller>(Owner().GetComponent<game::Controller>());
}

}  // namespace game
