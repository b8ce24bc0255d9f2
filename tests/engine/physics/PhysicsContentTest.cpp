/*
 * Checks physics set up from content: templates written to a temporary Resources folder are
 * instantiated, meshes are given in code, and settings come from JSON. Each test builds an engine,
 * runs it for some simulated seconds and looks at the resulting positions or at the log. Bad mesh
 * data is expected to be logged while the engine goes on, whereas a bad physics section makes the
 * engine's constructor throw. Template files have to be written before they are instantiated, and
 * a LogCapture has to exist before the messages it should catch.
 */
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace testsupport;

// The car as content writes it, with the tuning a car template should use.
constexpr const char* kCarTemplate = R"({
  "name": "PlayerCar", "tag": "Player", "layer": 1,
  "components": [
    {"type": "RigidBody", "mass": 800, "centerOfMass": [0, 0.25, 0], "linearDamping": 0.05, "angularDamping": 0.05},
    {"type": "BoxCollider", "size": [1.6, 0.6, 3.4], "center": [0, 0.75, 0]},
    {"type": "WheeledVehicle", "wheels": ["WheelFL", "WheelFR", "WheelRL", "WheelRR"],
     "maxSteeringAngleDegrees": 30, "motorForce": 8000, "brakeForce": 12000, "reverseForce": 6000,
     "handBrakeForce": 16000, "speedThreshold": 0.5, "maxSpeed": 25, "wheelRadius": 0.3,
     "suspensionRestLength": 0.25, "suspensionStiffness": 30, "suspensionCompressionDamping": 4.4,
     "suspensionRelaxationDamping": 5.0, "maxSuspensionForce": 40000, "frictionSlip": 6,
     "rollInfluence": 0.05, "restSpeed": 0.3}
  ],
  "children": [
    {"name": "WheelFL", "position": [-0.75, 0.3, 1.2]},
    {"name": "WheelFR", "position": [0.75, 0.3, 1.2]},
    {"name": "WheelRL", "position": [-0.75, 0.3, -1.2]},
    {"name": "WheelRR", "position": [0.75, 0.3, -1.2]}
  ]
})";

// One child for each way of describing a shape. The pill's direction is the number 2, which must
// load as the Z axis.
constexpr const char* kShapesTemplate = R"({
  "name": "Shapes",
  "children": [
    {"name": "Ramp", "scale": [6, 1, 8], "components": [{"type": "MeshCollider", "primitive": "Ramp"}]},
    {"name": "Tri", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0,1,2]}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 2, "center": [0, 1, 0], "isTrigger": true}]},
    {"name": "Pill", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 2}]}
  ]
})";

TEST(PhysicsContent, ACarTemplateWithTheRegisteredFieldNamesDrives) {
    TempAssets assets;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the engine starts. Its name without the extension is what Instantiate is given.
    std::ofstream(assets.Root() / "Resources" / "PlayerCar.json") << kCarTemplate;
    auto e = MakeEngine(assets);
    AddStaticBox(*e, "Road", {0, -0.5f, 0}, {200, 1, 200});
    engine::SceneObject* car = e->Instantiate("PlayerCar");
    ASSERT_NE(car, nullptr);
    auto* vehicle = car->GetComponent<engine::WheeledVehicle>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FLOAT_EQ(vehicle->GetTuning().motorForce, 8000.0f);
    // Gives the car time to settle on its suspension before the wheels are counted and the
    // throttle is applied.
    RunSeconds(*e, 1.0);
    EXPECT_EQ(vehicle->WheelsOnGround(), 4);
    vehicle->Move(0, 0.2f, 0, 0);
    RunSeconds(*e, 2.0);
    // The front wheels are at z = 1.2 and the rear ones at -1.2, so driving forward means a
    // growing z.
    EXPECT_GT(car->Node().Position().z, 2.0f);
}

TEST(PhysicsContent, EveryColliderTypeLoadsFromContent) {
    TempAssets assets;
    std::ofstream(assets.Root() / "Resources" / "Shapes.json") << kShapesTemplate;
    auto e = MakeEngine(assets);
    engine::LogCapture log;
    engine::SceneObject* shapes = e->Instantiate("Shapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->Find("Ramp")->GetComponent<engine::MeshCollider>()->Primitive(), "Ramp");
    EXPECT_FLOAT_EQ(shapes->Find("Ball")->GetComponent<engine::SphereCollider>()->Radius(), 2.0f);
    EXPECT_TRUE(shapes->Find("Ball")->GetComponent<engine::SphereCollider>()->IsTrigger());
    EXPECT_EQ(shapes->Find("Pill")->GetComponent<engine::CapsuleCollider>()->GetDirection(),
              engine::CapsuleCollider::Direction::Z);
    // Loading alone is not enough: running a few frames lets errors that appear only once physics
    // uses the shapes reach the log.
    RunSeconds(*e, 0.1);
    EXPECT_TRUE(log.Texts(engine::LogKind::Error).empty());
}

TEST(PhysicsContent, AMeshColliderWithBadIndicesSaysWhereAndStaysOut) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    engine::LogCapture log;
    engine::SceneObject* object = e->CreateObject("Broken");
    // Two vertices allow the indices 0 and 1, so 2 is the first one out of range and the one the
    // message must name.
    object->AddComponent<engine::MeshCollider>()->SetTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    RunSeconds(*e, 0.1);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "MeshCollider on 'Broken': index 2 is outside the vertices"));
}

TEST(PhysicsContent, ARampMeshLaunchesAFallingBall) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    engine::SceneObject* ramp = e->CreateObject("Ramp");
    ramp->Node().SetLocalScale({4, 2, 4});
    ramp->AddComponent<engine::MeshCollider>()->SetPrimitive("Ramp");
    engine::SceneObject* ball = e->CreateObject("Ball");
    // Falls straight down onto the slope at z = 0 with no sideways speed, so the later movement
    // along z can come only from the ramp.
    ball->Node().SetLocalPosition({0, 5, 0});
    ball->AddComponent<engine::RigidBody>();
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    RunSeconds(*e, 1.5);
    EXPECT_LT(ball->Node().Position().z, -0.5f) << "rolls down the slope towards -Z";
}

TEST(PhysicsSettings, ABadPhysicsSectionStopsTheEngineWithAClearError) {
    TempAssets assets(TempAssets::Settings{R"({"scenes": [], "physics": {"layers": [1]}})"});
    engine::EngineOptions options;
    options.assetsRoot = assets.Root();
    try {
        engine::Engine e(std::move(options));
        // Reached only if the constructor did not throw.
        FAIL() << "started with a bad physics section";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("key 'physics.layers[0]': expected a layer name"), std::string::npos)
            << error.what();
    }
    // No destructor runs for an object whose constructor threw, so the constructor itself must
    // leave no current engine behind, or the next one could not register.
    EXPECT_EQ(engine::Engine::CurrentOrNull(), nullptr);
    TempAssets good;
    auto e = MakeEngine(good);  // another engine may start afterwards
    EXPECT_EQ(engine::Engine::CurrentOrNull(), e.get());
}

}  // namespace
