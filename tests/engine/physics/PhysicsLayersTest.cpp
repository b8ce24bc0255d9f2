/*
 * Checks how PhysicsLayers reads the physics section of the settings: valid input is tested by
 * asking which layers meet, and a table of invalid inputs is run through one parameterised test
 * that compares the error text.
 */
#include "engine/content/ContentError.h"
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsLayers, NamedLayersMeetUnlessIgnored) {
    auto layers = engine::PhysicsLayers::FromSettings(
        nlohmann::json::parse(R"({"layers": ["Default", "Player", "Stage"], "ignore": [["Player", "Player"]]})"),
        "ProjectSettings.json");
    EXPECT_EQ(layers.IndexOf("Stage"), 2);
    // Layers are numbered by their place in the list: Default 0, Player 1, Stage 2. Ignoring
    // Player with itself leaves its other pairs alone.
    EXPECT_FALSE(layers.Meet(1, 1));
    EXPECT_TRUE(layers.Meet(1, 2));
    EXPECT_TRUE(layers.Meet(0, 1));
    EXPECT_TRUE(layers.Meet(5, 1)) << "unnamed layers meet everything";
    // A number past the last layer, 31, yields an empty mask, so it meets nothing.
    EXPECT_EQ(layers.MaskOf(40), 0u);
}

TEST(PhysicsLayers, NoSectionMeansEverythingMeets) {
    auto layers = engine::PhysicsLayers::FromSettings(nlohmann::json::object(), "ProjectSettings.json");
    EXPECT_TRUE(layers.Meet(0, 31));
}

// A settings text that must be refused, and the full message expected for it.
struct BadCase {
    const char* json;
    const char* message;
};

class PhysicsLayersBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(PhysicsLayersBad, IsAClearError) {
    try {
        engine::PhysicsLayers::FromSettings(nlohmann::json::parse(GetParam().json), "ProjectSettings.json");
        FAIL() << "accepted " << GetParam().json;
    } catch (const engine::ContentError& error) {
        // Compares the whole message, so the file name, the key path and its index are fixed as
        // well.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsLayersBad,
    ::testing::Values(
        BadCase{R"({"layers": "Default"})", "ProjectSettings.json: key 'physics.layers': expected an array of layer names"},
        BadCase{R"({"layers": ["A", 3]})", "ProjectSettings.json: key 'physics.layers[1]': expected a layer name"},
        BadCase{R"({"layers": ["A", "A"]})", "ProjectSettings.json: key 'physics.layers[1]': layer 'A' is named twice"},
        BadCase{R"({"layers": ["A"], "ignore": [["A", "B"]]})",
                "ProjectSettings.json: key 'physics.ignore[0]': unknown layer 'B'"},
        BadCase{R"({"layers": ["A"], "ignore": [["A"]]})",
                "ProjectSettings.json: key 'physics.ignore[0]': expected a pair of layer names"},
        BadCase{R"({"layer": ["A"]})", "ProjectSettings.json: key 'physics.layer': unknown key"}));

}  // namespace
