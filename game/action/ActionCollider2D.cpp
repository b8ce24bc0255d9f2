/*
 * Hands each 2D contact or trigger event to the callback stored for it, or drops the event when
 * that callback is empty.
 */
#include "game/action/ActionCollider2D.h"

namespace game {

void ActionCollider2D::SetColliderEnabled(bool isEnabled) {
    // With no collider behind the handle the request is dropped, not remembered for a collider set
    // later.
    if (engine::Collider2D* collider = _collider.Get()) collider->SetEnabled(isEnabled);
}

// The callbacks are copied before the call: a handler may replace or clear its own.
void ActionCollider2D::OnContactBegin2D(const engine::Contact2D& contact) {
    // The local copy keeps the handler's captures alive until it returns; a replacement set
    // meanwhile first runs on the next event.
    if (auto action = m_collisionEnterAction) action(contact);
}

void ActionCollider2D::OnContactStay2D(const engine::Contact2D& contact) {
    if (auto action = m_collisionStayAction) action(contact);
}

void ActionCollider2D::OnContactEnd2D(const engine::Contact2D& contact) {
    if (auto action = m_collisionExitAction) action(contact);
}

void ActionCollider2D::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto action = m_triggerEnterAction) action(other);
}

void ActionCollider2D::OnTriggerStay2D(engine::Collider2D& other) {
    if (auto action = m_triggerStayAction) action(other);
}

void ActionCollider2D::OnTriggerExit2D(engine::Collider2D& other) {
    if (auto action = m_triggerExitAction) action(other);
}

}  // namespace game
