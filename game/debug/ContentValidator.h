#pragma once

#include <ostream>

namespace engine {
class Engine;
}

namespace game {

// Builds every scene file of assets/Scenes and every object template of the resource folder
// with the engine's registry, without running any of it, and writes one line per broken file
// (the loader's error, naming file, object and field). Returns how many files are broken.
int ValidateContent(engine::Engine& engine, std::ostream& report);

}  // namespace game
