// Any scene text builds with the game's component registry and its shipped templates, or is
// refused with one ContentError; any other exception escapes and is a finding.
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetPrintToStandardError(false);
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        auto made = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*made);
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = TheEngine();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::Json description = engine::ContentLoader::Parse(text, "Scenes/Fuzz.json");
        auto roots = engine.Loader().BuildScene(description, "Scenes/Fuzz.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
