/*
 * Gathers object names by building the content and walking the resulting trees. Collect passes
 * scene files and then resource files through one folder walk, which parses each .json and hands
 * it to a build callback. ContentError is caught file by file, so a broken file costs only its own
 * names.
 */
#include "engine/content/ContentObjectNames.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/ResourceFolder.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

void AddNames(const SceneObject& object, std::set<std::string>& names) {
    names.insert(object.Name());
    for (const auto& child : object.Children()) AddNames(*child, names);
}

template <typename Build>
void ForEachJsonBelow(const fs::path& folder, const Build& build) {
    // A missing folder adds nothing; the iterator would throw a filesystem error here, which the
    // catch below does not cover.
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        try {
            build(ContentLoader::Parse(ReadTextFile(entry.path()), entry.path().string()), entry.path().string());
        } catch (const ContentError&) {
            // Broken files are the validator's to report; they make no objects.
        }
    }
}

}  // namespace

ContentObjectNames ContentObjectNames::Collect(ContentLoader& loader, const fs::path& assetsRoot) {
    ContentObjectNames result;
    ForEachJsonBelow(assetsRoot / "Scenes", [&](const Json& json, const std::string& file) {
        for (const auto& root : loader.BuildScene(json, file)) AddNames(*root, result.m_names);
    });
    ForEachJsonBelow(assetsRoot / "Resources", [&](const Json& json, const std::string& file) {
        // Other resource JSON is passed over. The temporary template outlives the AddNames call,
        // so the blueprint's pointers into its description stay valid throughout.
        if (ObjectTemplate::DescribesObject(json))
            AddNames(*loader.BuildTemplate(ObjectTemplate(json, file)), result.m_names);
    });
    return result;
}

}  // namespace engine
