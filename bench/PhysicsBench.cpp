// A physics step of a stage-like world: 300 static road and wall boxes, 20 trigger volumes
// and one car driving in circles. BM_StageStep_Ours steps it through the engine's physics
// system (syncing, vehicle drive call, world step, pose write-back, trigger and contact
// events); BM_StageStep_Raw builds the same world with raw Bullet calls (bench/floor/RawStage,
// as StageBench's floor) and only steps it.
#include "bench/floor/RawStage.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Taken from RawStage so that the engine's world advances by the raw stage's step length.
constexpr float kStep = floor_bench::RawStage::kStepSeconds;
constexpr int kTilesX = 15;
constexpr int kTilesZ = 15;   // 225 road tiles
constexpr int kWalls = 75;    // 300 static boxes in all
constexpr int kTriggers = 20;
constexpr float kTile = 10.0f;
// Run in both constructors, so these steps stay outside the timed loops.
constexpr int kWarmUpSteps = 100;

struct Box {
    glm::vec3 center;
    glm::vec3 size;
};

// Both stages build from this list, in this order, so their static worlds match.
std::vector<Box> StageBoxes() {
    std::vector<Box> boxes;
    for (int x = 0; x < kTilesX; ++x) {
        for (int z = 0; z < kTilesZ; ++z) {
            // Tile indices are centred on 7, so centres run from -70 to 70 on both axes. A centre
            // at y -0.5 with height 1 puts the road surface at y 0.
            boxes.push_back({{(x - kTilesX / 2) * kTile, -0.5f, (z - kTilesZ / 2) * kTile}, {kTile, 1, kTile}});
        }
    }
    for (int i = 0; i < kWalls; ++i) {
        // Three rows of 25 walls: i % 25 gives the place along z, from -72 to 72 in steps of 6,
        // which leaves gaps of 1 between walls 5 long.
        float along = (i % 25 - 12) * kTile * 0.6f;
        // Integer division picks the row, so the walls stand at x 70, 72 and 74.
        float side = 70.0f + 2.0f * (i / 25);
        boxes.push_back({{side, 1, along}, {1, 2, 5}});
    }
    return boxes;
}

std::vector<Box> TriggerBoxes() {
    std::vector<Box> boxes;
    for (int i = 0; i < kTriggers; ++i) {
        // The triggers stand 18 degrees apart on a circle of radius 20 around (0, 20) in x and z.
        // Number 15, at 270 degrees, lands on the origin, where the car starts.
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
        // The process id separates concurrent runs and the counter separates stages within one
        // run, since the benchmark function may be called several times.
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
        // Step uses both m_system and m_vehicle, so the warm-up has to come after this line and
        // AddCar.
        m_system = m_engine->System<engine::PhysicsSystem>();
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    ~OurStage() {
        // Members would otherwise be destroyed only after this body, so the engine is released by
        // hand before its assets folder goes.
        m_engine.reset();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_assets, ignored);
    }
    void Step() {
        // The same input every step keeps the car in a steady turn.
        m_vehicle->Move(0.3f, 0.5f, 0.0f, 0.0f);
        m_system->Step(kStep);
        // Physics is driven directly, without RunFrame, so events need their own call here and the
        // rest of the engine's frame stays out of the timing.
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
            // Places are relative to the car, whose origin is at y 0.05, so a wheel at 0.3 starts
            // at world height 0.35.
            wheel->Node().SetLocalPosition(place);
            wheels.emplace_back(wheel);
        }
        auto* body = car->AddComponent<engine::RigidBody>();
        body->SetMass(800.0f);
        body->SetCenterOfMass({0, 0.25f, 0});
        auto* shape = car->AddComponent<engine::BoxCollider>();
        shape->SetSize({1.6f, 0.6f, 3.4f});
        // The body spans local y 0.45 to 1.05, above the wheel centres at 0.3.
        shape->SetCenter({0, 0.75f, 0});
        m_vehicle = car->AddComponent<engine::WheeledVehicle>();
        m_vehicle->SetWheels(std::move(wheels));
    }

    std::filesystem::path m_assets;
    std::unique_ptr<engine::Engine> m_engine;
    // Both pointers refer to things inside m_engine and must not be used once it is reset.
    engine::PhysicsSystem* m_system = nullptr;
    engine::WheeledVehicle* m_vehicle = nullptr;
};

// ---- the same world in raw Bullet (the floor's builder) ----

class RawStepper {
public:
    // Follows the order of OurStage: static boxes, triggers, car, then the same number of warm-up
    // steps.
    RawStepper() {
        for (const Box& box : StageBoxes()) AddBox(box, false);
        for (const Box& box : TriggerBoxes()) AddBox(box, true);
        m_stage.AddCar();
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    void Step() { m_stage.Step(); }

private:
    void AddBox(const Box& box, bool trigger) {
        // Bullet boxes are given by half extents, so a 10 x 1 x 10 road tile is passed as (5, 0.5,
        // 5).
        m_stage.AddBox(btVector3(box.size.x, box.size.y, box.size.z) * 0.5f,
                       btTransform(btQuaternion::getIdentity(), btVector3(box.center.x, box.center.y, box.center.z)),
                       trigger);
    }

    floor_bench::RawStage m_stage;
};

// One iteration is one physics step; subtracting the raw time below gives what the engine's layer
// adds.
void BM_StageStep_Ours(benchmark::State& state) {
    engine::Log::SetPrintToStandardError(false);
    OurStage stage;
    for (auto _ : state) stage.Step();
}
BENCHMARK(BM_StageStep_Ours);

void BM_StageStep_Raw(benchmark::State& state) {
    RawStepper stage;
    for (auto _ : state) stage.Step();
}
BENCHMARK(BM_StageStep_Raw);

}  // namespace

BENCHMARK_MAIN();
