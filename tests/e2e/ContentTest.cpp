/*
 * Checks game content in two ways: in process, by calling game::ValidateContent on an engine with
 * the game's types registered, and from outside, by running the built checker and reading its exit
 * code and output. Broken content is written into a temporary assets folder whose constructor
 * takes the list of scenes. The in-process tests compare the returned number of problems, then
 * search the report for text that places each one by file, object path, component and field.
 */
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/debug/ContentValidator.h"
#include "support/TestAssets.h"

#include "support/RoadwheelRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct CheckRun {
    int exitCode = -1;
    std::string output;  // standard output and error
};

CheckRun RunContentCheck(const std::string& arguments) {
    CheckRun run;
    // The arguments are appended as raw text, so "one two" reaches the program as two arguments
    // and a path holding spaces would be split as well.
    run.exitCode = testing_support::RunCommand(
        testing_support::BuiltProgramCommand(ROADWHEEL_CONTENT_CHECK) + " " + arguments, run.output);
    return run;
}

TEST(ContentTest, EveryShippedSceneAndTemplateBuildsWithTheRegistry) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    // Types have to be registered before validating, because a component type the registry lacks
    // is itself reported as a problem.
    game::RegisterGameTypes(engine);
    std::ostringstream report;
    EXPECT_EQ(game::ValidateContent(engine, report), 0) << report.str();
}

TEST(ContentTest, TheValidatorNamesTheBrokenFileObjectAndField) {
    testing_support::TempAssets assets(R"(["Scenes/A", "Scenes/Missing"])");
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "Car", "components": [{"type": "Global", "m_globalPram": 1}]}]})");
    assets.Write("Resources/Car.json", R"({"name": "Car", "components": [{"type": "NoSuchType"}]})");
    auto engine = testing_support::MakeEngine(assets.Root());
    game::RegisterGameTypes(*engine);
    std::ostringstream report;
    // Three problems: the unknown field in Scenes/A.json, the unknown type in the
    // Resources/Car.json template, and Scenes/Missing, which is listed but never written.
    EXPECT_EQ(game::ValidateContent(*engine, report), 3);
    EXPECT_NE(report.str().find("Scenes/A.json: object 'Car', component 'Global', field 'm_globalPram': unknown field"),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("Resources/Car.json: object 'Car', component 'NoSuchType': unknown component type"),
              std::string::npos);
    EXPECT_NE(report.str().find("scene 'Scenes/Missing' of the build's list has no file"), std::string::npos);
}

TEST(ContentTest, TheCheckerNamesANumberOutOfRangeAndANameOfTheWrongType) {
    testing_support::TempAssets assets(R"(["Scenes/A", "Scenes/B"])");
    assets.Write("Scenes/A.json", R"({"objects": [{"name": 1}]})");
    assets.Write("Scenes/B.json", "{\"objects\": [{\"name\": \"Car\",\n \"position\": [0, 1e900, 0]}]}");
    CheckRun run = RunContentCheck(assets.Root().string());
    EXPECT_NE(run.exitCode, 0);
    // The name here is a number and can't identify its object, so the message calls it 'Object'.
    EXPECT_NE(run.output.find("Scenes/A.json: object 'Object', field 'name': expected a string"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Scenes/B.json: bad JSON: line 2, column 18, at objects[0].position[1]: "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("2 broken files"), std::string::npos) << run.output;
}

TEST(ContentTest, TheValidatorRefusesAnEnumerationNumberOutsideItsValues) {
    testing_support::TempAssets assets(R"(["Scenes/A"])");
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "Canvas", "children": [{"name": "Icon", "components": [
        {"type": "LayoutRect"}, {"type": "Image", "imageType": 7}]}]}]})");
    auto engine = testing_support::MakeEngine(assets.Root());
    game::RegisterGameTypes(*engine);
    std::ostringstream report;
    EXPECT_EQ(game::ValidateContent(*engine, report), 1);
    // A nested object is reported by its path from the root, 'Canvas/Icon', not by its own name
    // alone.
    EXPECT_NE(report.str().find("Scenes/A.json: object 'Canvas/Icon', component 'Image', field 'imageType': "
                                "enumeration value 7 is not one of"),
              std::string::npos)
        << report.str();
}

TEST(ContentTest, TheCheckerExplainsItselfAndRefusesUnknownOptions) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* expected;
    };
    // Exit code 0 covers help and good content, 1 a folder that can't be checked, and 2 a wrong
    // command line.
    const Case cases[] = {
        {"--help", 0, "usage: content_check [ASSETS_DIR]"},
        {"-h", 0, "usage: content_check [ASSETS_DIR]"},
        {"--halp", 2, "content_check: unknown option '--halp'"},
        {"one two", 2, "content_check: one assets folder at most"},
        {"/no/such/folder", 1, "content_check: '/no/such/folder' is not a folder"},
        {ROADWHEEL_ASSETS_DIR, 0, "content ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CheckRun run = RunContentCheck(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("broken files"), std::string::npos) << "an option is not read as a folder";
    }
}

}  // namespace
