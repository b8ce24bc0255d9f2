// Runs the real executable's autopilot over every shipped stage, through the on-screen wheel.
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

int ShippedStageCount() {
    auto json = engine::ContentLoader::Parse(
        engine::ReadTextFile(std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources/Param/GlobalParam.json"), "GlobalParam");
    return json["Stage"]["STAGE_MAX"].get<int>();
}

TEST(AutopilotTest, ClearsEveryShippedStageWithinNinetySecondsOfGameTime) {
    int stages = ShippedStageCount();
    ASSERT_GE(stages, 15);
    for (int stage = 1; stage <= stages; ++stage) {
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(ROADWHEEL_ASSETS_DIR) /
                                            ("Scenes/Stage" + std::to_string(stage) + ".json")));
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-autopilot-XXXXXX").string();
    std::filesystem::path dataDir = mkdtemp(pattern.data());
    std::string command = std::string(ROADWHEEL_BINARY) + " --headless --autoplay " + std::to_string(stages) +
                          " --data-dir " + dataDir.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::ostringstream output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output << buffer;
    int status = pclose(pipe);
    std::filesystem::remove_all(dataDir);

    std::string text = output.str();
    std::regex line(R"(stage (\d+): (cleared|missed) in ([0-9.]+) s)");
    int cleared = 0;
    int expectedStage = 1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        int stage = std::stoi((*it)[1]);
        double seconds = std::stod((*it)[3]);
        EXPECT_EQ(stage, expectedStage++) << text;
        EXPECT_EQ((*it)[2], "cleared") << "stage " << stage << "\n" << text;
        EXPECT_LE(seconds, 90.0) << "stage " << stage;
        cleared += (*it)[2] == "cleared" ? 1 : 0;
    }
    EXPECT_EQ(cleared, stages) << text;
    EXPECT_NE(text.find("total: " + std::to_string(stages) + " stages"), std::string::npos) << text;
    EXPECT_EQ(status, 0) << text;
}

}  // namespace
