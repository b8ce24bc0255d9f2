// Any scene text builds with the game's component registry and its shipped templates, or is
// refused with one ContentError; any other exception escapes and is a finding. A text the quick
// reader takes must be one the general parser reads to the very same document, and a text the
// quick scene digest takes must digest to the very blueprint its document digests to.
#include "FuzzCheck.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/QuickJsonReader.h"
#include "engine/content/QuickSceneDigest.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    if (std::optional<nlohmann::json> quick = engine::QuickJsonReader::Read(text)) {
        nlohmann::json general = nlohmann::json::parse(text, nullptr, false);
        FUZZ_CHECK(!general.is_discarded());
        FUZZ_CHECK(*quick == general && quick->dump() == general.dump());
    }
    if (auto quick = engine::QuickSceneDigest::Digest(text, "Scenes/Fuzz.json", engine.Registry())) {
        auto document = engine.Loader().DigestScene(engine::ContentLoader::Parse(text, "Scenes/Fuzz.json"), "Scenes/Fuzz.json");
        FUZZ_CHECK(quick->failure == document->failure && quick->roots == document->roots);
    }
    try {
        engine::Json description = engine::ContentLoader::Parse(text, "Scenes/Fuzz.json");
        auto roots = engine.Loader().BuildScene(description, "Scenes/Fuzz.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
