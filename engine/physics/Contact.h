#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Collider;

// One point of a solid contact, in world space.
struct ContactPoint {
    glm::vec3 pointWorld{0.0f};
    // Unit normal pointing from the other collider towards this one.
    glm::vec3 normalWorld{0.0f};
    // Metres; negative while the shapes interpenetrate.
    float separation = 0.0f;
};

// A solid contact as seen from one of its two colliders. Delivered to the components of both
// objects, each with its own view. Valid only during the call that delivers it.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // The touching points of this step; empty when the contact ends.
    std::vector<ContactPoint> points;
    // The mean of the points' normals, from the other collider towards this one; zero when none.
    glm::vec3 normalWorld{0.0f};
    // Velocity of the other collider's body relative to this one's (other minus this), m/s,
    // as they met: taken before the step's collision response.
    glm::vec3 relativeVelocity{0.0f};

    Collider& Other() const { return *otherCollider; }
    Collider& This() const { return *thisCollider; }
};

}  // namespace engine
