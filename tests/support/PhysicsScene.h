#pragma once

// Builders shared by the physics tests: a headless engine over a temporary assets folder,
// static boxes, trigger volumes and the small arcade car every driving test uses.
#include "engine/engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/SceneObject.h"
#include "support/TestAssets.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testsupport {

using TempAssets = testing_support::TempAssets;

inline std::unique_ptr<engine::Engine> MakeEngine(const TempAssets& assets) {
    return testing_support::MakeEngine(assets.Root());
}

// A static box: centre, size in metres, optional rotation in Euler degrees.
inline engine::SceneObject* AddStaticBox(engine::Engine& e, const std::string& name, const glm::vec3& center,
                                         const glm::vec3& size, const glm::vec3& eulerDegrees = glm::vec3(0)) {
    engine::SceneObject* box = e.CreateObject(name);
    box->Node().SetLocalPosition(center);
    box->Node().SetLocalEulerDegrees(eulerDegrees);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
}

inline engine::SceneObject* AddTriggerBox(engine::Engine& e, const std::string& name, const glm::vec3& center,
                                          const glm::vec3& size) {
    engine::SceneObject* box = AddStaticBox(e, name, center, size);
    box->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    return box;
}

// The small arcade car: 800 kg, 1.6 x 0.6 x 3.4 m body, wheels of 0.3 m radius on a 2.4 m
// wheelbase and 1.5 m track, centre of mass low. Its root stands on the ground at position.
struct CarParts {
    engine::SceneObject* root = nullptr;
    engine::RigidBody* body = nullptr;
    engine::WheeledVehicle* vehicle = nullptr;
};

inline CarParts AddCar(engine::Engine& e, const glm::vec3& position, float yawDegrees = 0.0f) {
    CarParts car;
    car.root = e.CreateObject("Car");
    car.root->SetTag("Player");
    car.root->Node().SetLocalPosition(position);
    car.root->Node().SetLocalEulerDegrees(glm::vec3(0, yawDegrees, 0));
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const glm::vec3 places[4] = {{-0.75f, 0.3f, 1.2f}, {0.75f, 0.3f, 1.2f}, {-0.75f, 0.3f, -1.2f}, {0.75f, 0.3f, -1.2f}};
    std::vector<engine::Handle<engine::SceneObject>> wheels;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* wheel = e.CreateObject(names[i], car.root);
        wheel->Node().SetLocalPosition(places[i]);
        wheels.emplace_back(wheel);
    }
    car.body = car.root->AddComponent<engine::RigidBody>();
    car.body->SetMass(800.0f);
    car.body->SetCenterOfMass(glm::vec3(0, 0.25f, 0));
    car.body->SetDamping(0.05f, 0.05f);
    auto* shape = car.root->AddComponent<engine::BoxCollider>();
    shape->SetSize(glm::vec3(1.6f, 0.6f, 3.4f));
    shape->SetCenter(glm::vec3(0, 0.75f, 0));
    car.vehicle = car.root->AddComponent<engine::WheeledVehicle>();
    car.vehicle->SetWheels(std::move(wheels));
    return car;
}

// Runs physics steps of 0.02 s (three frames of 1/60 s make 2.5 steps on average; stepping the
// system directly keeps counts exact).
inline void RunSeconds(engine::Engine& e, double seconds) {
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) e.RunFrame();
}

}  // namespace testsupport
