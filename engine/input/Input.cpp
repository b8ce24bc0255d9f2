#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    m_events = std::move(m_queue);
    m_queue.clear();
    m_wentDown = m_wentUp = false;
    m_keysDown.fill(false);
    for (Key key : m_queuedKeys) m_keysDown[static_cast<std::size_t>(key)] = true;
    m_queuedKeys.clear();
    for (const PointerEvent& event : m_events) {
        m_position = event.positionPixels;
        if (event.phase == PointerPhase::Down && !m_held) {
            m_held = true;
            m_wentDown = true;
        } else if (event.phase == PointerPhase::Up && m_held) {
            m_held = false;
            m_wentUp = true;
        }
    }
}

}  // namespace engine
