/*
 * Declares a component that holds one callback for each of six 2D events, three for contacts and
 * three for triggers. Code sets the callbacks at run time, the engine calls the On... overrides,
 * and these forward to whatever is stored at that moment.
 */
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"

#include <functional>

namespace game {

// Turns the 2D contact and trigger events on its object into callbacks set at run time;
// an empty callback does nothing.
class ActionCollider2D : public engine::Component, public engine::ContactListener2D {
public:
    using ContactAction = std::function<void(const engine::Contact2D&)>;
    using TriggerAction = std::function<void(engine::Collider2D&)>;

    // Enables or disables the collider (_collider), not this component.
    void SetColliderEnabled(bool isEnabled);
    // Replaces the collider loaded from data; the old one keeps the enabled state it had.
    void SetCollider(engine::Collider2D* collider) { _collider = engine::Handle<engine::Collider2D>(collider); }

    // The getters return references to the stored slots. To add to a handler, copy it first and
    // call the copy from the new one; a new handler that reads the slot through the getter would
    // find itself and recurse.
    const ContactAction& CollisionEnterAction() const { return m_collisionEnterAction; }
    const ContactAction& CollisionStayAction() const { return m_collisionStayAction; }
    const ContactAction& CollisionExitAction() const { return m_collisionExitAction; }
    const TriggerAction& TriggerEnterAction() const { return m_triggerEnterAction; }
    const TriggerAction& TriggerStayAction() const { return m_triggerStayAction; }
    const TriggerAction& TriggerExitAction() const { return m_triggerExitAction; }
    // Each slot holds one callback, so setting replaces and does not add. Passing nullptr empties
    // it, which takes the place of a separate reset method.
    void SetCollisionEnterAction(ContactAction action) { m_collisionEnterAction = std::move(action); }
    void SetCollisionStayAction(ContactAction action) { m_collisionStayAction = std::move(action); }
    void SetCollisionExitAction(ContactAction action) { m_collisionExitAction = std::move(action); }
    void SetTriggerEnterAction(TriggerAction action) { m_triggerEnterAction = std::move(action); }
    void SetTriggerStayAction(TriggerAction action) { m_triggerStayAction = std::move(action); }
    void SetTriggerExitAction(TriggerAction action) { m_triggerExitAction = std::move(action); }

    void OnContactBegin2D(const engine::Contact2D& contact) override;
    void OnContactStay2D(const engine::Contact2D& contact) override;
    void OnContactEnd2D(const engine::Contact2D& contact) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Only the collider comes from loaded data.
    static void Describe(engine::ComponentDescriptor<ActionCollider2D>& d) {
        d.Field("_collider", &ActionCollider2D::_collider);
    }

private:
    engine::Handle<engine::Collider2D> _collider;
    ContactAction m_collisionEnterAction;
    ContactAction m_collisionStayAction;
    ContactAction m_collisionExitAction;
    TriggerAction m_triggerEnterAction;
    TriggerAction m_triggerStayAction;
    TriggerAction m_triggerExitAction;
};

}  // namespace game
