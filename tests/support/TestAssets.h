#pragma once

#include "engine/engine/Engine.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace testing_support {

// A throw-away assets folder: ProjectSettings.json with a scene list, and any files a test writes.
class TempAssets {
public:
    // The whole ProjectSettings.json, for tests of other settings than the scene list.
    struct Settings {
        std::string json;
    };

    explicit TempAssets(const std::string& scenesJson = R"(["Scenes/A", "Scenes/B"])")
        : TempAssets(Settings{R"({"scenes": )" + scenesJson + "}"}) {}
    explicit TempAssets(const Settings& settings) {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-test-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        Write("ProjectSettings.json", settings.json);
        std::filesystem::create_directories(m_root / "Resources");
    }
    ~TempAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path file = m_root / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Copies a whole assets folder in (over what is there), for tests that change a copy of real content.
    void CopyFrom(const std::filesystem::path& folder) const {
        std::filesystem::copy(folder, m_root,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void Remove(const std::string& relativePath) const { std::filesystem::remove(m_root / relativePath); }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// A headless engine over an assets folder, with a data folder inside it.
inline std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& assetsRoot) {
    engine::EngineOptions options;
    options.assetsRoot = assetsRoot;
    options.dataDir = assetsRoot / "data";
    return std::make_unique<engine::Engine>(std::move(options));
}

}  // namespace testing_support
