#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {

struct LayerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
        if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(objectA->isStaticObject() && objectB->isStaticObject());
    }
};

// A stage touches a few dozen pairs at most; the library's default pools (4,096 contact
// manifolds and pair algorithms, about 4 MB written through at creation) would sit unused.
// A full pool falls back to the heap, so a busier world still works.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

BulletWorld::BulletWorld(float gravity)
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_filter(std::make_unique<LayerPairFilter>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                          m_configuration.get())) {
    m_world->setGravity(btVector3(0, -gravity, 0));
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
}

BulletWorld::~BulletWorld() {
    m_world.reset();
    m_solver.reset();
    m_broadphase.reset();
    m_filter.reset();
    m_dispatcher.reset();
    m_configuration.reset();
}

}  // namespace engine
