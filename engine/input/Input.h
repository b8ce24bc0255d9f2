#pragma once

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <vector>

namespace engine {

enum class Key { Back, Space, Return, Left, Right, Up, Down, Tab, F1, Count };

enum class PointerPhase { Down, Move, Up };

// One pointer event of this frame, in screen pixels with the origin at the bottom left.
struct PointerEvent {
    PointerPhase phase;
    glm::vec2 positionPixels;
};

// The input state of the current frame: a single pointer (the mouse, or the first touch)
// and keys. Events are queued by the platform or injected by tests and the autopilot, and
// take effect at the next frame's input phase.
class Input {
public:
    glm::vec2 PointerPosition() const { return m_position; }
    bool PointerHeld() const { return m_held; }
    bool PointerWentDown() const { return m_wentDown; }
    bool PointerWentUp() const { return m_wentUp; }
    // 1 while the pointer is held, else 0 (one touch is tracked).
    int TouchCount() const { return m_held ? 1 : 0; }
    bool KeyWentDown(Key key) const { return m_keysDown[static_cast<std::size_t>(key)]; }
    // This frame's pointer events in order, for the UI event system.
    const std::vector<PointerEvent>& PointerEvents() const { return m_events; }
    // This frame's key presses in order.
    const std::vector<Key>& KeyEvents() const { return m_keyEvents; }

    bool MultiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { m_multiTouch = enabled; }

    // Queued for the next frame.
    void QueuePointerDown(glm::vec2 positionPixels) { m_queue.push_back({PointerPhase::Down, positionPixels}); }
    void QueuePointerMove(glm::vec2 positionPixels) { m_queue.push_back({PointerPhase::Move, positionPixels}); }
    void QueuePointerUp(glm::vec2 positionPixels) { m_queue.push_back({PointerPhase::Up, positionPixels}); }
    void QueueKeyDown(Key key) { m_queuedKeys.push_back(key); }

    // A source queues events for the frame being begun, after the platform's (a replay); an
    // observer sees every event a frame applies, whoever queued it (a recorder). One of each;
    // an empty function removes it. Both get the frame's unscaled time in seconds.
    using FrameSource = std::function<void(Input& input, double unscaledTimeSeconds)>;
    using FrameObserver = std::function<void(const Input& input, double unscaledTimeSeconds)>;
    void SetFrameSource(FrameSource source) { m_source = std::move(source); }
    void SetFrameObserver(FrameObserver observer) { m_observer = std::move(observer); }

    // Engine side: applies the queued events as the input of the frame at this unscaled time.
    void BeginFrame(double unscaledTimeSeconds = 0.0);

private:
    std::vector<PointerEvent> m_queue;
    std::vector<Key> m_queuedKeys;
    std::vector<PointerEvent> m_events;
    std::vector<Key> m_keyEvents;
    FrameSource m_source;
    FrameObserver m_observer;
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_keysDown{};
    glm::vec2 m_position{0.0f};
    bool m_held = false;
    bool m_wentDown = false;
    bool m_wentUp = false;
    bool m_multiTouch = true;
};

}  // namespace engine
