/*
 * Turns the settings file into a checked ProjectSettings. Load parses the file, lays an optional
 * patch over it and passes the result to FromJson, so patched values meet the same checks as
 * written ones. PatchFromAssignment builds such a patch from one line of text.
 */
#include "engine/engine/ProjectSettings.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

namespace engine {

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file, const nlohmann::json& patch) {
    nlohmann::json json = ContentLoader::Parse(ReadTextFile(file), file.string());
    // A null patch also counts as empty. Merging it would replace the whole document with null.
    if (!patch.empty()) json.merge_patch(patch);
    return FromJson(std::move(json), file.string());
}

nlohmann::json ProjectSettings::PatchFromAssignment(const std::string& assignment) {
    std::size_t equals = assignment.find('=');
    std::string path = assignment.substr(0, equals);
    if (equals == std::string::npos || path.empty() || path.front() == '.' || path.back() == '.' ||
        path.find("..") != std::string::npos) {
        throw ContentError("setting '" + assignment + "': expected section.key=value");
    }
    std::string text = assignment.substr(equals + 1);
    // Parsing without exceptions marks bad JSON as discarded, and the raw text is then kept as a
    // string. "window.width=720" gives the number 720 and the patch {"window":{"width":720}}.
    // "window=null" removes the section, which brings back the default size.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    std::string pointerText = "/";
    for (char c : path) pointerText += c == '.' ? '/' : c;
    nlohmann::json patch = nlohmann::json::object();
    patch[nlohmann::json::json_pointer(pointerText)] = value;
    return patch;
}

ProjectSettings ProjectSettings::FromJson(nlohmann::json json, std::string file) {
    ProjectSettings settings;
    settings.m_file = file;
    auto fail = [&file](const std::string& key, const std::string& what) {
        throw ContentError(file + ": key '" + key + "': " + what);
    };
    if (!json.is_object()) fail("", "the settings must be a JSON object");
    if (!json.contains("scenes") || !json["scenes"].is_array()) fail("scenes", "expected an array of scene paths");
    for (const auto& scene : json["scenes"]) {
        if (!scene.is_string()) fail("scenes", "expected scene paths as strings");
        settings.m_scenes.push_back(scene.get<std::string>());
    }
    if (json.contains("window")) {
        const auto& window = json["window"];
        for (const char* key : {"width", "height"}) {
            // A window section must hold both keys: patching in only the width, where the file has
            // no window, fails on window.height.
            if (!window.contains(key) || !window[key].is_number_integer() || window[key].get<int>() <= 0) {
                fail(std::string("window.") + key, "expected a positive integer");
            }
        }
        settings.m_windowWidth = window["width"].get<int>();
        settings.m_windowHeight = window["height"].get<int>();
    }
    settings.m_json = std::move(json);
    return settings;
}

// The reference points into these settings, or to a shared empty object, so it must not outlive
// them.
const nlohmann::json& ProjectSettings::Section(const std::string& name) const {
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = m_json.find(name);
    return it == m_json.end() ? empty : *it;
}

}  // namespace engine
