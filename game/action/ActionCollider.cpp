#include "game/action/ActionCollider.h"

namespace game {

void ActionCollider::SetColliderEnabled(bool isEnabled) {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(isEnabled);
}

void ActionCollider::OnTriggerEnter(engine::Collider& other) {
    if (_colliderEnterAction) _colliderEnterAction(other);
}

void ActionCollider::OnTriggerStay(engine::Collider& other) {
    if (_colliderStayAction) _colliderStayAction(other);
}

void ActionCollider::OnTriggerExit(engine::Collider& other) {
    if (_colliderExitAction) _colliderExitAction(other);
}

}  // namespace game
