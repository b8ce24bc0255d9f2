#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

#include <functional>

namespace game {

// Turns the trigger events on its object into callbacks set at run time, one per event
// (a new one replaces the old); an empty callback does nothing.
class ActionCollider : public engine::Component {
public:
    using Action = std::function<void(engine::Collider&)>;

    // Enables or disables the volume (_collider), not this component.
    void SetColliderEnabled(bool isEnabled);

    void SetEnterAction(Action action) { _colliderEnterAction = std::move(action); }
    void SetStayAction(Action action) { _colliderStayAction = std::move(action); }
    void SetExitAction(Action action) { _colliderExitAction = std::move(action); }
    void ResetEnterAction() { _colliderEnterAction = nullptr; }
    void ResetStayAction() { _colliderStayAction = nullptr; }
    void ResetExitAction() { _colliderExitAction = nullptr; }

    void SetCollider(engine::Collider* collider) { _collider = engine::Handle<engine::Collider>(collider); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::ComponentDescriptor<ActionCollider>& d) {
        d.Field("_collider", &ActionCollider::_collider);
    }

private:
    engine::Handle<engine::Collider> _collider;
    Action _colliderEnterAction;
    Action _colliderStayAction;
    Action _colliderExitAction;
};

}  // namespace game
