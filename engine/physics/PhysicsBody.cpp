#include "engine/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

PhysicsBody::PhysicsBody() {
    previous.setIdentity();
    current.setIdentity();
}

PhysicsBody::~PhysicsBody() {
    body.reset();  // the body goes before the shapes it uses
    compound.reset();
    childShapes.clear();
}

Collider* PhysicsBody::ColliderAt(int partIndex) const {
    if (standalone != nullptr) return standalone;
    if (partIndex < 0 || partIndex >= static_cast<int>(children.size())) {
        return children.size() == 1 ? children.front() : nullptr;
    }
    return children[static_cast<std::size_t>(partIndex)];
}

}  // namespace engine
