#include "game/GameTypes.h"

#include "engine/engine/Engine.h"

namespace game {

void RegisterGameTypes(engine::Engine& engine) {
    (void)engine;
}

}  // namespace game
