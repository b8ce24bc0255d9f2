#include "engine/engine/EngineTypes.h"

#include "engine/engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterEngineTypes(Engine& engine) {
    ComponentRegistry& registry = engine.Registry();
    registry.Register<Camera>("Camera");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<WheeledVehicle>("WheeledVehicle");
    registry.Register<RigidBody2D>("RigidBody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<PhysicsSystem>(engine.Settings());
    engine.AddSystem<Physics2DSystem>();
}

}  // namespace engine
