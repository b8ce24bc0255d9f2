#include "engine/physics/RayQuery.h"

#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The nearest hit so far: boxes report to it as the library's single-object test does for the
// other shapes, so both compete under one rule (a later hit must be strictly nearer).
struct Nearest : btCollisionWorld::ClosestRayResultCallback {
    Nearest(const btVector3& from, const btVector3& to, const RayQuery::Filter& filter)
        : ClosestRayResultCallback(from, to), ignored(filter.ignored) {
        m_collisionFilterGroup = filter.group;
        m_collisionFilterMask = filter.mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignored || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }
    const btCollisionObject* ignored;
    int part = -1;
};

// Where the segment from + t * along (t in 0..1), in a box's own frame, enters the box of these half
// extents: the slab test. No hit when it starts inside or on the surface, or ends before it.
bool EnterBox(const btVector3& half, const btVector3& from, const btVector3& along, btScalar& fraction,
              btVector3& normal) {
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (along[i] == 0) {
            if (std::abs(from[i]) > half[i]) return false;
            continue;
        }
        btScalar facing = std::copysign(half[i], along[i]);
        btScalar near = (-facing - from[i]) / along[i];
        btScalar far = (facing - from[i]) / along[i];
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
    }
    if (axis < 0 || enter <= 0 || enter > 1 || enter > leave) return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = along[axis] > 0 ? -1 : 1;
    return true;
}

// Reports the ray's entry into a box object to the nearest hit.
void CastBox(btCollisionObject& object, const btBoxShape& box, const btVector3& from, const btVector3& along,
             Nearest& nearest) {
    const btTransform& pose = object.getWorldTransform();
    btScalar fraction = 1;
    btVector3 normal;
    // A row vector times the basis: the basis's transpose (its inverse) applied.
    if (!EnterBox(box.getHalfExtentsWithMargin(), pose.invXform(from), along * pose.getBasis(), fraction, normal)) {
        return;
    }
    if (fraction >= nearest.m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult result(&object, nullptr, pose.getBasis() * normal, fraction);
    nearest.addSingleResult(result, true);
}

// The broadphase's candidates for one ray: the proxies overlapping the ray's bounding box,
// kept when the ray crosses their own box (the library's ray walk of the tree costs twice as
// many instructions per ray as this box query for the short suspension rays).
struct Candidates : btBroadphaseAabbCallback {
    Candidates(const btVector3& from, const btVector3& to, Nearest& nearest)
        : m_from(from), m_to(to), m_along(to - from), m_nearest(nearest) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (m_nearest.m_closestHitFraction == 0) return false;
        if (!m_nearest.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            CastBox(*object, *static_cast<const btBoxShape*>(shape), m_from, m_along, m_nearest);
        } else if (Crosses(*proxy)) {
            btTransform fromPose(btMatrix3x3::getIdentity(), m_from);
            btTransform toPose(btMatrix3x3::getIdentity(), m_to);
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), m_nearest);
        }
        return true;
    }
    // The library's ray-box test, in fractions of the ray.
    bool Crosses(const btBroadphaseProxy& proxy) const {
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = m_along[i] == 0 ? BT_LARGE_FLOAT : 1 / m_along[i];
            signs[i] = inverse[i] < 0;
        }
        const btVector3 bounds[2] = {proxy.m_aabbMin, proxy.m_aabbMax};
        btScalar enter = 0;
        return btRayAabb2(m_from, inverse, signs, bounds, enter, 0, 1);
    }
    btVector3 m_from;
    btVector3 m_to;
    btVector3 m_along;
    Nearest& m_nearest;
};

}  // namespace

RayQuery::RayQuery(btCollisionWorld& world, const Filter& filter) : m_world(world), m_filter(filter) {}

bool RayQuery::Closest(const btVector3& from, const btVector3& to, Hit& hit) const {
    if ((to - from).length2() == 0) return false;
    Nearest nearest(from, to, m_filter);
    Candidates candidates(from, to, nearest);
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    m_world.getBroadphase()->aabbTest(low, high, candidates);
    if (!nearest.hasHit()) return false;
    hit.object = nearest.m_collisionObject;
    hit.pointWorld = nearest.m_hitPointWorld;
    hit.normalWorld = nearest.m_hitNormalWorld.normalized();
    hit.fraction = nearest.m_closestHitFraction;
    hit.part = nearest.part;
    return true;
}

}  // namespace engine
