#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The build's settings, read once at start from assets/ProjectSettings.json: the scene list
// by build index, the window size and a section per subsystem (physics layers, SDK keys,
// web addresses). A bad value is a ContentError naming the file and the key.
class ProjectSettings {
public:
    // patch: a JSON merge patch applied over the file's settings before they are checked.
    static ProjectSettings Load(const std::filesystem::path& file, const nlohmann::json& patch = nlohmann::json::object());
    // "section.key=value" as a merge patch: the value is read as JSON, else taken as text.
    // An empty key or no '=' is a ContentError naming the assignment.
    static nlohmann::json PatchFromAssignment(const std::string& assignment);
    static ProjectSettings FromJson(nlohmann::json json, std::string file);

    // Scene paths relative to assets/ without extension, by build index.
    const std::vector<std::string>& Scenes() const { return m_scenes; }
    int WindowWidth() const { return m_windowWidth; }
    int WindowHeight() const { return m_windowHeight; }
    // A subsystem's own section, or an empty object.
    const nlohmann::json& Section(const std::string& name) const;
    const std::string& File() const { return m_file; }

private:
    nlohmann::json m_json;
    std::string m_file;
    std::vector<std::string> m_scenes;
    int m_windowWidth = 540;
    int m_windowHeight = 960;
};

}  // namespace engine
