// Checks every scene and object template of the assets folder against the component registry.
//     content_check [ASSETS_DIR]
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/debug/ContentValidator.h"

#include <iostream>

int main(int argc, char** argv) {
    engine::Log::SetPrintToStandardError(false);
    engine::EngineOptions options;
    options.assetsRoot = argc > 1 ? argv[1] : ROADWHEEL_ASSETS_DIR;
    try {
        engine::Engine engine(std::move(options));
        game::RegisterGameTypes(engine);
        int broken = game::ValidateContent(engine, std::cerr);
        std::cout << (broken == 0 ? "content ok" : std::to_string(broken) + " broken files") << '\n';
        return broken == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "content_check: " << error.what() << '\n';
        return 1;
    }
}
