#pragma once

namespace engine {

class Engine;

// Registers the engine's own component and asset types (cameras, renderers, colliders,
// UI, animators, sound). Called once by the engine's constructor.
void RegisterEngineTypes(Engine& engine);

// Adds the engine's systems in the order they take part in each frame phase
// (UI events, physics, animators, sound, rendering). Called once by the engine's constructor.
void AddEngineSystems(Engine& engine);

}  // namespace engine
