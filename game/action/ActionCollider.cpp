#include "game/action/ActionCollider.h"

namespace game {

void ActionCollider::SetColliderEnabled(bool isEnabled) {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(isEnabled);
}

// The callbacks are copied before the call: a handler may replace or clear its own.
void ActionCollider::OnTriggerEnter(engine::Collider& other) {
    if (auto action = _colliderEnterAction) action(other);
}

void ActionCollider::OnTriggerStay(engine::Collider& other) {
    if (auto action = _colliderStayAction) action(other);
}

void ActionCollider::OnTriggerExit(engine::Collider& other) {
    if (auto action = _colliderExitAction) action(other);
}

}  // namespace game
