#pragma once

#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>
#include <vector>

namespace engine {

class SceneObject;

// Turns the frame's pointer events into UI events: pointer down goes to the handlers found
// from the topmost raycast target under the pointer; pointer up goes to the handlers that
// took the pointer down; a click goes to the click handler the pointer went down on when it
// is released over that same handler; drags begin past a small threshold.
class EventSystem {
public:
    static constexpr float kDragThresholdPixels = 8.0f;
    using Raycaster = std::function<SceneObject*(glm::vec2)>;

    // Handles this frame's events in order, hitting targets with raycast.
    void Process(const std::vector<PointerEvent>& events, const Raycaster& raycast);

    // The object that took the current press (empty when the pointer is up).
    SceneObject* PressObject() const { return m_downObject.Get(); }
    bool IsPressed() const { return m_pressed; }
    bool IsDragging() const { return m_dragging; }

private:
    void PointerDown(glm::vec2 position, const Raycaster& raycast);
    void PointerMove(glm::vec2 position, const Raycaster& raycast);
    void PointerUp(glm::vec2 position, const Raycaster& raycast);
    PointerEventData MakeEvent(glm::vec2 position, SceneObject* hit) const;

    bool m_pressed = false;
    bool m_dragging = false;
    glm::vec2 m_pressPosition{0.0f};
    glm::vec2 m_lastPosition{0.0f};
    Handle<SceneObject> m_downObject;
    Handle<SceneObject> m_upObject;
    Handle<SceneObject> m_clickObject;
    Handle<SceneObject> m_dragObject;
};

// The first object from object upwards with an active, enabled component implementing I.
template <typename I>
SceneObject* FindHandlerObject(SceneObject* object);
// Every active, enabled component implementing I on object.
template <typename I>
std::vector<I*> HandlersOn(SceneObject* object);

}  // namespace engine
