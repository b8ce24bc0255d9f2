#pragma once

#include "engine/core/Handle.h"

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

// What the event system tells a handler about the pointer, in screen pixels (origin bottom left).
struct PointerEventData {
    glm::vec2 position{0.0f};       // now
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    glm::vec2 delta{0.0f};          // since the previous event
    Handle<SceneObject> hitObject;  // the raycast target under the pointer now (may be empty)
    Handle<SceneObject> pressObject;  // the object whose handlers took the pointer down
};

// Interfaces a component implements to hear pointer events. The event system finds, from
// the topmost raycast target under the pointer upwards, the first object with an active and
// enabled component of the interface, and calls every such component on that object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Called on the object that took the pointer down, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// Called when the pointer is released over the same click-handling object it went down on
// (and no drag of another object began in between).
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Drags begin once the held pointer has moved kDragThresholdPixels from where it went down.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}
};

}  // namespace engine
