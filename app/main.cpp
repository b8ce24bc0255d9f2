#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    std::uint64_t frames = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::stoull(argv[++i]);
    }
    engine::Engine engine(std::move(options));
    engine.Scenes().LoadAsync(0);
    engine.Run(frames);
    return 0;
}
