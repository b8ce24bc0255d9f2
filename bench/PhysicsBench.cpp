// A physics step of a stage-like world: 300 static road and wall boxes, 20 trigger volumes
// and one car driving in circles. BM_StageStep_Ours steps it through the engine's physics
// system (syncing, vehicle drive call, world step, pose write-back, trigger and contact
// events); BM_StageStep_Raw builds the same world with raw Bullet calls and only steps it.
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/SceneObject.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kTilesX = 15;
constexpr int kTilesZ = 15;   // 225 road tiles
constexpr int kWalls = 75;    // 300 static boxes in all
constexpr int kTriggers = 20;
constexpr float kTile = 10.0f;
constexpr int kWarmUpSteps = 100;

struct Box {
    glm::vec3 center;
    glm::vec3 size;
};

std::vector<Box> StageBoxes() {
    std::vector<Box> boxes;
    for (int x = 0; x < kTilesX; ++x) {
        for (int z = 0; z < kTilesZ; ++z) {
            boxes.push_back({{(x - kTilesX / 2) * kTile, -0.5f, (z - kTilesZ / 2) * kTile}, {kTile, 1, kTile}});
        }
    }
    for (int i = 0; i < kWalls; ++i) {
        float along = (i % 25 - 12) * kTile * 0.6f;
        float side = 70.0f + 2.0f * (i / 25);
        boxes.push_back({{side, 1, along}, {1, 2, 5}});
    }
    return boxes;
}

std::vector<Box> TriggerBoxes() {
    std::vector<Box> boxes;
    for (int i = 0; i < kTriggers; ++i) {
        float angle = 6.2831853f * static_cast<float>(i) / kTriggers;
        boxes.push_back({{20.0f * std::cos(angle), 1, 20.0f * std::sin(angle) + 20.0f}, {4, 2, 4}});
    }
    return boxes;
}

const glm::vec3 kWheelPlaces[4] = {{-0.75f, 0.3f, 1.2f}, {0.75f, 0.3f, 1.2f}, {-0.75f, 0.3f, -1.2f}, {0.75f, 0.3f, -1.2f}};

// ---- through the engine's physics layer ----

class OurStage {
public:
    OurStage() {
        static int counter = 0;
        m_assets = std::filesystem::temp_directory_path() /
                   ("roadwheel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_assets / "Resources");
        std::ofstream(m_assets / "ProjectSettings.json") << R"({"scenes": []})";
        engine::EngineOptions options;
        options.assetsRoot = m_assets;
        m_engine = std::make_unique<engine::Engine>(std::move(options));
        for (const Box& box : StageBoxes()) AddBox(box, false);
        for (const Box& box : TriggerBoxes()) AddBox(box, true);
        AddCar();
        m_system = m_engine->System<engine::PhysicsSystem>();
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    ~OurStage() {
        m_engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_assets, ignored);
    }
    void Step() {
        m_vehicle->Move(0.3f, 0.5f, 0.0f, 0.0f);
        m_system->Step(kStep);
        m_system->DeliverEvents();
    }

private:
    void AddBox(const Box& box, bool trigger) {
        engine::SceneObject* object = m_engine->CreateObject("Box");
        object->Node().SetLocalPosition(box.center);
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetSize(box.size);
        collider->SetTrigger(trigger);
    }
    void AddCar() {
        engine::SceneObject* car = m_engine->CreateObject("Car");
        car->Node().SetLocalPosition({0, 0.05f, 0});
        std::vector<engine::Handle<engine::SceneObject>> wheels;
        for (const glm::vec3& place : kWheelPlaces) {
            engine::SceneObject* wheel = m_engine->CreateObject("Wheel", car);
            wheel->Node().SetLocalPosition(place);
            wheels.emplace_back(wheel);
        }
        auto* body = car->AddComponent<engine::RigidBody>();
        body->SetMass(800.0f);
        body->SetCenterOfMass({0, 0.25f, 0});
        auto* shape = car->AddComponent<engine::BoxCollider>();
        shape->SetSize({1.6f, 0.6f, 3.4f});
        shape->SetCenter({0, 0.75f, 0});
        m_vehicle = car->AddComponent<engine::WheeledVehicle>();
        m_vehicle->SetWheels(std::move(wheels));
    }

    std::filesystem::path m_assets;
    std::unique_ptr<engine::Engine> m_engine;
    engine::PhysicsSystem* m_system = nullptr;
    engine::WheeledVehicle* m_vehicle = nullptr;
};

// ---- the same world in raw Bullet ----

class RawStage {
public:
    RawStage()
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {
        m_world.setGravity(btVector3(0, -9.81f, 0));
        m_world.setForceUpdateAllAabbs(false);
        for (const Box& box : StageBoxes()) AddStatic(box, false);
        for (const Box& box : TriggerBoxes()) AddStatic(box, true);
        AddCar();
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    ~RawStage() {
        m_world.removeAction(m_vehicle.get());
        for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
    }
    void Step() {
        for (int i = 0; i < 4; ++i) m_vehicle->applyEngineForce(0.5f * 8000.0f / 4, i);
        m_vehicle->setSteeringValue(0.3f * 0.5236f, 0);
        m_vehicle->setSteeringValue(0.3f * 0.5236f, 1);
        m_world.stepSimulation(kStep, 0);
    }

private:
    btRigidBody* AddBody(float mass, btCollisionShape* shape, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(pose);
        m_world.addRigidBody(body.get());
        m_bodies.push_back(std::move(body));
        return m_bodies.back().get();
    }
    void AddStatic(const Box& box, bool trigger) {
        auto shape = std::make_unique<btBoxShape>(btVector3(box.size.x, box.size.y, box.size.z) * 0.5f);
        btRigidBody* body = AddBody(0, shape.get(), btTransform(btQuaternion::getIdentity(),
                                                                 btVector3(box.center.x, box.center.y, box.center.z)));
        if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_shapes.push_back(std::move(shape));
    }
    void AddCar() {
        auto box = std::make_unique<btBoxShape>(btVector3(0.8f, 0.3f, 1.7f));
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), box.get());
        btRigidBody* chassis = AddBody(800, compound.get(),
                                       btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        m_shapes.push_back(std::move(box));
        m_shapes.push_back(std::move(compound));
        m_raycaster = std::make_unique<btDefaultVehicleRaycaster>(&m_world);
        btRaycastVehicle::btVehicleTuning tuning;
        m_vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, m_raycaster.get());
        m_vehicle->setCoordinateSystem(0, 1, 2);
        m_world.addAction(m_vehicle.get());
        for (int i = 0; i < 4; ++i) {
            glm::vec3 c = kWheelPlaces[i] - glm::vec3(0, 0.25f, 0) + glm::vec3(0, 0.25f, 0);
            btWheelInfo& info = m_vehicle->addWheel(btVector3(c.x, c.y, c.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    0.25f, 0.3f, tuning, i < 2);
            info.m_suspensionStiffness = 30;
            info.m_wheelsDampingCompression = 4.4f;
            info.m_wheelsDampingRelaxation = 5.0f;
            info.m_frictionSlip = 6;
            info.m_rollInfluence = 0.05f;
            info.m_maxSuspensionForce = 40000;
        }
    }

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
};

void BM_StageStep_Ours(benchmark::State& state) {
    engine::Log::SetPrintToStandardError(false);
    OurStage stage;
    for (auto _ : state) stage.Step();
}
BENCHMARK(BM_StageStep_Ours);

void BM_StageStep_Raw(benchmark::State& state) {
    RawStage stage;
    for (auto _ : state) stage.Step();
}
BENCHMARK(BM_StageStep_Raw);

}  // namespace

BENCHMARK_MAIN();
