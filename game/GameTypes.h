#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers every component type and asset type of the game with the engine.
void RegisterGameTypes(engine::Engine& engine);

}  // namespace game
