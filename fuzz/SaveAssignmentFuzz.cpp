// Any "--save key=value" is written or refused; a value written reads back without damage,
// and writing what it reads as gives the same reading.
#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/data/SavedDataCommands.h"
#include "game/data/SavedValueTable.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

const game::SavedValueLimits kLimits{.stageMax = 100};

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetPrintToStandardError(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-fuzz-save-XXXXXX").string();
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.dataDir = mkdtemp(pattern.data());
        auto made = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*made);
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TheEngine();
    std::string assignment(reinterpret_cast<const char*>(data), size);
    std::ostringstream errors;
    if (game::WriteSavedValue(assignment, kLimits, errors) != 0) {
        FUZZ_CHECK(!errors.str().empty());
        return 0;
    }
    // The key as the command reads it: blanks and tabs around it are not part of it.
    std::string key = assignment.substr(0, assignment.find('='));
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    const game::SavedValueTable::Entry* entry = game::SavedValueTable::Find(key);
    FUZZ_CHECK(entry != nullptr);
    game::SavedValueTable::Reading reading = entry->read();
    FUZZ_CHECK(!reading.isError);
    FUZZ_CHECK(game::WriteSavedValue(entry->key + "=" + reading.text, kLimits, errors) == 0);
    FUZZ_CHECK(entry->read().text == reading.text);
    return 0;
}
