#pragma once

#include <memory>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

// Owns one Bullet dynamics world and the parts it is made of, torn down in the order Bullet
// needs (world first, then solver, broadphase, dispatcher and configuration).
// Pairs are filtered by layer bits (the proxies' group and mask) and two bodies that never
// move by physics (static ones) are never paired, so a stage's static boxes and trigger
// volumes cost nothing against each other.
class BulletWorld {
public:
    // Gravity in m/s^2 along -Y.
    explicit BulletWorld(float gravity = 9.81f);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& World() { return *m_world; }
    btCollisionDispatcher& Dispatcher() { return *m_dispatcher; }

private:
    std::unique_ptr<btCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
};

}  // namespace engine
