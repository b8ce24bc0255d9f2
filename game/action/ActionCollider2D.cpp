#include "game/action/ActionCollider2D.h"

namespace game {

void ActionCollider2D::SetColliderEnabled(bool isEnabled) {
    if (engine::Collider2D* collider = _collider.Get()) collider->SetEnabled(isEnabled);
}

void ActionCollider2D::OnContactBegin2D(const engine::Contact2D& contact) {
    if (m_collisionEnterAction) m_collisionEnterAction(contact);
}

void ActionCollider2D::OnContactStay2D(const engine::Contact2D& contact) {
    if (m_collisionStayAction) m_collisionStayAction(contact);
}

void ActionCollider2D::OnContactEnd2D(const engine::Contact2D& contact) {
    if (m_collisionExitAction) m_collisionExitAction(contact);
}

void ActionCollider2D::OnTriggerEnter2D(engine::Collider2D& other) {
    if (m_triggerEnterAction) m_triggerEnterAction(other);
}

void ActionCollider2D::OnTriggerStay2D(engine::Collider2D& other) {
    if (m_triggerStayAction) m_triggerStayAction(other);
}

void ActionCollider2D::OnTriggerExit2D(engine::Collider2D& other) {
    if (m_triggerExitAction) m_triggerExitAction(other);
}

}  // namespace game
