#pragma once

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

// The nearest hit of a ray in a Bullet world, for every ray the physics system casts.
// The world's broadphase picks the candidates; a box is answered in closed form in its own
// frame (the exact entry, where the library's iterative cast stops up to 1 cm short), every
// other shape by the library's own single-object ray test. As with that test, a ray that
// starts inside a box (or on its surface) does not hit it.
class RayQuery {
public:
    // Which objects a ray may hit: those whose proxy passes the group and mask (both ways, as
    // the broadphase pairs them), that have contact response, and that are not `ignored`.
    struct Filter {
        int group = -1;
        int mask = -1;
        const btCollisionObject* ignored = nullptr;
    };

    struct Hit {
        const btCollisionObject* object = nullptr;
        btVector3 pointWorld{0, 0, 0};
        btVector3 normalWorld{0, 0, 0};  // unit length, against the ray
        btScalar fraction = 1;           // of the way from the ray's start to its end
        int part = -1;                   // compound child or mesh triangle; -1 for a single shape
    };

    RayQuery(btCollisionWorld& world, const Filter& filter);

    // The nearest hit on the segment from..to, short of its end; false when nothing is hit.
    bool Closest(const btVector3& from, const btVector3& to, Hit& hit) const;

private:
    btCollisionWorld& m_world;
    Filter m_filter;
};

}  // namespace engine
