#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace floor_bench {

// The floor of a stage's physics: static boxes in a bare Bullet world (the box colliders of a
// stage file, read with nothing but a JSON parser, or boxes a benchmark places) and a raycast
// car driving in circles on them. No engine: what stepping the same world costs when the
// library is called directly.
class RawStage {
public:
    // An empty world: add the boxes, then the car.
    RawStage();
    // The box colliders of a stage file and the car.
    explicit RawStage(const std::filesystem::path& stageFile);
    ~RawStage();
    RawStage(const RawStage&) = delete;
    RawStage& operator=(const RawStage&) = delete;

    // One fixed step of kStepSeconds with the car's controls applied.
    void Step();
    int StaticBoxes() const { return m_staticBoxes; }
    int Triggers() const { return m_triggers; }

    // A static box (a trigger volume: one that meets without a contact response).
    void AddBox(const btVector3& halfExtents, const btTransform& pose, bool trigger);
    // The car, its chassis 0.3 m above the origin.
    void AddCar();

    static constexpr float kStepSeconds = 0.02f;

private:
    btRigidBody* AddBody(float mass, btCollisionShape* shape, const btTransform& pose);

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    int m_staticBoxes = 0;
    int m_triggers = 0;
};

}  // namespace floor_bench
