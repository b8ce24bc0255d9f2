#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace floor_bench {

// The floor of a stage's physics: static boxes in a bare Bullet world (the box colliders of a
// stage file, read with nothing but a JSON parser, or boxes a benchmark places) and a raycast
// car driving on them. From a stage file the car starts at the stage's "PlayerStart" and
// follows the stage's course line as a player does (aiming a few metres ahead, holding about
// the autopilot's pace; straight ahead if the stage has no course), and is put back at the
// start when it has left the road (fallen 3 m) or driven for kLapSteps, so that it spends its
// steps on the road as the game's car does; on boxes a benchmark places it drives in circles. No engine: what stepping the same world costs when
// the library is called directly.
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
    // The car, its chassis 0.3 m above start, facing along the rotated +Z.
    void AddCar(const btVector3& start = btVector3(0, 0, 0), const btQuaternion& facing = btQuaternion::getIdentity());
    // Steering (-1..1 of the full lock) and accelerator (0..1) for the next steps.
    void SetDrive(float steering, float accelerator);
    // How often the car was put back at the start for having left the road, and at a lap's end.
    int Falls() const { return m_falls; }
    int Laps() const { return m_lapsDone; }

    static constexpr float kStepSeconds = 0.02f;
    static constexpr int kLapSteps = 500;  // 10 s of driving before the car is put back

private:
    btRigidBody* AddBody(float mass, btCollisionShape* shape, const btTransform& pose);
    void PutBackAtStart();
    void SteerAlongCourse();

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
    btRigidBody* m_chassis = nullptr;
    btTransform m_start;
    float m_steering = 0.3f;
    float m_accelerator = 0.5f;
    bool m_laps = false;  // put back at the start (a stage file's car)
    std::vector<btVector3> m_course;  // world points of the stage's course line
    std::size_t m_courseIndex = 0;
    int m_stepsThisLap = 0;
    int m_falls = 0;
    int m_lapsDone = 0;
};

}  // namespace floor_bench
