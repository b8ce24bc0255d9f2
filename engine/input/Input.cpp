/*
 * Turns the events queued since the last frame into this frame's input state, between a source
 * that may still add some and an observer that sees the result.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame(double unscaledTimeSeconds) {
    if (m_source) m_source(*this, unscaledTimeSeconds);
    // Swapped, not moved: both lists keep their room, so a held finger allocates nothing.
    m_events.swap(m_queue);
    m_queue.clear();
    m_wentDown = m_wentUp = false;
    m_keysDown.fill(false);
    m_keyEvents.swap(m_queuedKeys);
    m_queuedKeys.clear();
    for (Key key : m_keyEvents) m_keysDown[static_cast<std::size_t>(key)] = true;
    for (const PointerEvent& event : m_events) {
        m_position = event.positionPixels;
        // Only a change of state counts. A down and an up in one frame set both flags and leave
        // the pointer released.
        if (event.phase == PointerPhase::Down && !m_held) {
            m_held = true;
            m_wentDown = true;
        } else if (event.phase == PointerPhase::Up && m_held) {
            m_held = false;
            m_wentUp = true;
        }
    }
    if (m_observer) m_observer(*this, unscaledTimeSeconds);
}

}  // namespace engine
