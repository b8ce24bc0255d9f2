/*
 * Checks the content by building it: each JSON file is parsed and built by the engine's loader,
 * and errors and warnings go to the report. Scenes come first, then resources, then the build's
 * scene list, whose entries must exist as files. All three add to one count of broken items, where
 * 0 means that nothing was reported.
 */
#include "game/debug/ContentValidator.h"

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <algorithm>
#include <filesystem>

namespace game {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> JsonFilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    // The directory iterator would throw on a missing folder; here it just means no files.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting keeps reports comparable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

// A file passes only without errors and without warnings. Exceptions other than ContentError are
// not caught and end the whole validation.
bool Check(const fs::path& file, const fs::path& root, std::ostream& report,
           const std::function<void(const engine::Json&, const std::string&)>& build) {
    // Relative with forward slashes, so messages read the same on every platform.
    std::string name = fs::relative(file, root).generic_string();
    try {
        // The game plays on without a missing picture or sound, but the content is still broken.
        engine::LogCapture warnings;
        engine::Json json = engine::ContentLoader::Parse(engine::ReadTextFile(file), name);
        build(json, name);
        for (const std::string& warning : warnings.Texts(engine::LogKind::Warning)) report << warning << '\n';
        return warnings.Texts(engine::LogKind::Warning).empty();
    } catch (const engine::ContentError& error) {
        report << error.what() << '\n';
        return false;
    }
}

}  // namespace

int ValidateContent(engine::Engine& engine, std::ostream& report) {
    int broken = 0;
    const fs::path& assets = engine.AssetsRoot();
    engine::ContentLoader& loader = engine.Loader();
    for (const fs::path& file : JsonFilesBelow(assets / "Scenes")) {
        bool ok = Check(file, assets, report, [&](const engine::Json& json, const std::string& name) {
            loader.BuildScene(json, name);  // built and discarded: no hook runs
        });
        broken += ok ? 0 : 1;
    }
    for (const fs::path& file : JsonFilesBelow(assets / "Resources")) {
        bool ok = Check(file, assets, report, [&](const engine::Json& json, const std::string& name) {
            // JSON that describes no object is only checked for being parseable.
            if (engine::ObjectTemplate::DescribesObject(json)) loader.BuildTemplate(engine::ObjectTemplate(json, name));
        });
        broken += ok ? 0 : 1;
    }
    for (const std::string& scene : engine.Settings().Scenes()) {
        // List entries are paths below the assets folder without the extension.
        if (!fs::is_regular_file(assets / (scene + ".json"))) {
            report << engine.Settings().File() << ": scene '" << scene << "' of the build's list has no file\n";
            ++broken;
        }
    }
    return broken;
}

}  // namespace game
