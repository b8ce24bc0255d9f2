/*
 * Turns raw pointer events into handler calls on scene objects. A press fixes the targets for
 * down, up, click and drag; later moves and the release go to those stored targets, whatever is
 * under the pointer by then. Targets are kept as handles and their handlers looked up again at
 * each dispatch, so objects destroyed or deactivated in between drop out. One press is tracked at
 * a time.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace engine {

// Collects the active, enabled components of one object that implement I, in component order. A
// null or inactive object gives an empty list, so callers can loop over the result unchecked.
template <typename I>
std::vector<I*> HandlersOn(SceneObject* object) {
    std::vector<I*> handlers;
    if (object == nullptr || !object->ActiveInHierarchy()) return handlers;
    for (const auto& component : object->Components()) {
        if (component->IsDestroyPending() || !component->IsActiveAndEnabled()) continue;
        if (auto* handler = ComponentCast<I>(component.get())) handlers.push_back(handler);
    }
    return handlers;
}

// Walks from the hit object up through its parents and returns the nearest one with a usable
// handler, so a hit on a label can reach the button above it.
template <typename I>
SceneObject* FindHandlerObject(SceneObject* object) {
    for (SceneObject* current = object; current != nullptr; current = current->Parent()) {
        if (!HandlersOn<I>(current).empty()) return current;
    }
    return nullptr;
}

// The template bodies live in this file, so a new handler interface needs its own pair of
// instantiations here for use elsewhere.
template std::vector<PointerDownHandler*> HandlersOn<PointerDownHandler>(SceneObject*);
template std::vector<PointerUpHandler*> HandlersOn<PointerUpHandler>(SceneObject*);
template std::vector<PointerClickHandler*> HandlersOn<PointerClickHandler>(SceneObject*);
template std::vector<DragHandler*> HandlersOn<DragHandler>(SceneObject*);
template SceneObject* FindHandlerObject<PointerDownHandler>(SceneObject*);
template SceneObject* FindHandlerObject<PointerUpHandler>(SceneObject*);
template SceneObject* FindHandlerObject<PointerClickHandler>(SceneObject*);
template SceneObject* FindHandlerObject<DragHandler>(SceneObject*);

void EventSystem::Process(const std::vector<PointerEvent>& events, const Raycaster& raycast) {
    for (const PointerEvent& event : events) {
        switch (event.phase) {
            case PointerPhase::Down: PointerDown(event.positionPixels, raycast); break;
            case PointerPhase::Move: PointerMove(event.positionPixels, raycast); break;
            case PointerPhase::Up: PointerUp(event.positionPixels, raycast); break;
        }
    }
}

PointerEventData EventSystem::MakeEvent(glm::vec2 position, SceneObject* hit) const {
    PointerEventData data;
    data.position = position;
    data.pressPosition = m_pressPosition;
    // Measured from the previous position, so the event must be built before m_lastPosition is
    // updated.
    data.delta = position - m_lastPosition;
    data.hitObject = Handle<SceneObject>(hit);
    data.pressObject = m_downObject;
    return data;
}

void EventSystem::PointerDown(glm::vec2 position, const Raycaster& raycast) {
    if (m_pressed) PointerUp(m_lastPosition, raycast);  // a lost release: end the old press first
    SceneObject* hit = raycast(position);
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = position;
    m_lastPosition = position;
    // The four searches are independent and may find different objects: for a button in a scroll
    // view, the click can go to the button and the drag to the view.
    m_downObject = Handle<SceneObject>(FindHandlerObject<PointerDownHandler>(hit));
    m_upObject = Handle<SceneObject>(FindHandlerObject<PointerUpHandler>(hit));
    m_clickObject = Handle<SceneObject>(FindHandlerObject<PointerClickHandler>(hit));
    m_dragObject = Handle<SceneObject>(FindHandlerObject<DragHandler>(hit));
    PointerEventData data = MakeEvent(position, hit);
    for (PointerDownHandler* handler : HandlersOn<PointerDownHandler>(m_downObject.Get())) handler->OnPointerDown(data);
}

void EventSystem::PointerMove(glm::vec2 position, const Raycaster& raycast) {
    if (!m_pressed) {
        m_lastPosition = position;
        return;
    }
    // Distance is taken from the press position, not the last move, so many small steps still add
    // up to a drag. The move that crosses the threshold sends OnBeginDrag and then OnDrag.
    if (!m_dragging && m_dragObject && glm::distance(position, m_pressPosition) >= kDragThresholdPixels) {
        m_dragging = true;
        // A drag of another object (a scroll view under a button) takes the click away.
        if (m_clickObject != m_dragObject) m_clickObject = Handle<SceneObject>();
        PointerEventData data = MakeEvent(position, raycast(position));
        for (DragHandler* handler : HandlersOn<DragHandler>(m_dragObject.Get())) handler->OnBeginDrag(data);
    }
    if (m_dragging) {
        PointerEventData data = MakeEvent(position, raycast(position));
        for (DragHandler* handler : HandlersOn<DragHandler>(m_dragObject.Get())) handler->OnDrag(data);
    }
    m_lastPosition = position;
}

void EventSystem::PointerUp(glm::vec2 position, const Raycaster& raycast) {
    if (!m_pressed) return;
    // The release position is first handled as a move, which may start a drag and cancel the
    // click. It also leaves m_lastPosition at the release point, so the event built below has a
    // zero delta.
    if (position != m_lastPosition) PointerMove(position, raycast);
    SceneObject* hit = raycast(position);
    PointerEventData data = MakeEvent(position, hit);
    // Cleared before handlers run, while the stored targets stay set because the dispatches below
    // still need them.
    m_pressed = false;
    for (PointerUpHandler* handler : HandlersOn<PointerUpHandler>(m_upObject.Get())) handler->OnPointerUp(data);
    if (m_dragging) {
        for (DragHandler* handler : HandlersOn<DragHandler>(m_dragObject.Get())) handler->OnEndDrag(data);
    }
    SceneObject* releasedOn = FindHandlerObject<PointerClickHandler>(hit);
    // A click needs press and release to resolve to the same handler object; the hit children may
    // differ, such as a button's label and its icon. The null test keeps a release over nothing
    // from matching an emptied click target.
    if (releasedOn != nullptr && m_clickObject == releasedOn) {
        for (PointerClickHandler* handler : HandlersOn<PointerClickHandler>(releasedOn)) handler->OnPointerClick(data);
    }
    m_dragging = false;
    m_downObject = Handle<SceneObject>();
    m_upObject = Handle<SceneObject>();
    m_clickObject = Handle<SceneObject>();
    m_dragObject = Handle<SceneObject>();
}

}  // namespace engine
