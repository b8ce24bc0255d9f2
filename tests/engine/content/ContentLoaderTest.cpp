/*
 * Checks how JSON scenes and templates become objects with components, and what is logged when
 * they cannot. The fixture writes a scene file, asks for its load and runs one frame; a test then
 * looks at the objects found or at the captured errors. Component types have to be registered by
 * name before a file uses them, and Describe gives the loader their fields. References are
 * resolved after the objects exist, and a failed file leaves no objects and disturbs no running
 * scene.
 */
#include "engine/content/ContentLoader.h"
#include "engine/content/RecordAsset.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

// Counts OnCreate runs of Sample. It outlives a single test, so SetUp sets it back to 0.
int g_created = 0;

// Has no fields: it is there to be found by a component reference.
struct Target : engine::Component {};
// Left unregistered by the fixture, so one test can meet it as an unknown type and register it
// later.
struct Late : engine::Component {};

struct Sample : engine::Component {
    enum class Mode { Slow, Fast };
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 color{0.0f};
    Mode mode = Mode::Slow;
    engine::Handle<engine::SceneObject> other;
    engine::Handle<Target> target;
    std::vector<int> numbers;
    engine::AssetRef<engine::TextAsset> text;

    // The strings are the JSON keys. A key not listed here is an error, as the misspelt 'cuont'
    // shows below.
    static void Describe(engine::ComponentDescriptor<Sample>& d) {
        d.Field("count", &Sample::count)
            .Field("speed", &Sample::speed)
            .Field("flag", &Sample::flag)
            .Field("label", &Sample::label)
            .Field("offset", &Sample::offset)
            .Field("color", &Sample::color)
            .Field("mode", &Sample::mode)
            .Field("other", &Sample::other)
            .Field("target", &Sample::target)
            .Field("numbers", &Sample::numbers)
            .Field("text", &Sample::text);
    }
    void OnCreate() override { ++g_created; }
};

}  // namespace

// The engine's template cannot be specialised inside the unnamed namespace, so that namespace is
// closed before this and reopened after it. Values and names pair up by index, and the error texts
// below list them as Slow (0), Fast (1).
template <>
struct engine::EnumTraits<Sample::Mode> {
    static constexpr std::array values{Sample::Mode::Slow, Sample::Mode::Fast};
    static constexpr std::array<std::string_view, 2> names{"Slow", "Fast"};
};

namespace {

// Member order matters: the engine is built from the folder's path, so assets comes first, and
// destruction runs backwards, so the folder goes last.
class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_created = 0;
        engine->Registry().Register<Sample>("Sample");
        engine->Registry().Register<Target>("Target");
        assets.Write("Resources/Texts/Hello.txt", "hello");
    }
    // Loads a scene file by path and runs the frame that activates it.
    std::shared_ptr<engine::SceneLoadOperation> Load(const std::string& json) {
        // Each call overwrites the same file, and scene 0 is read from it anew, so one test can
        // load several scenes in turn.
        assets.Write("Scenes/A.json", json);
        auto operation = engine->Scenes().LoadAsync(0);
        engine->RunFrame();
        return operation;
    }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine(assets.Root());
    engine::LogCapture log;
};

TEST_F(ContentLoaderTest, ReadsEveryKindOfFieldAndForwardReferences) {
    // Root names 'Later/Inner' before that object appears in the file, so the path can be resolved
    // only once the object has been built. The same path fills two fields: 'other' takes the
    // object, 'target' the Target component on it.
    auto operation = Load(R"({"objects": [
        {"name": "Root", "position": [1, 2, 3], "components": [{"type": "Sample",
            "count": 7, "speed": 2.5, "flag": true, "label": "hi", "offset": [1, 2, 3],
            "color": "#FF000080", "mode": "Fast", "other": "Later/Inner", "target": "Later/Inner",
            "numbers": [3, 1], "text": "Texts/Hello"}]},
        {"name": "Later", "children": [{"name": "Inner", "components": [{"type": "Target"}]}]}
    ]})");
    ASSERT_TRUE(operation->IsDone());
    ASSERT_FALSE(operation->Failed());
    auto* sample = engine->Scenes().FindFirst<Sample>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->count, 7);
    EXPECT_FLOAT_EQ(sample->speed, 2.5f);
    EXPECT_TRUE(sample->flag);
    EXPECT_EQ(sample->label, "hi");
    EXPECT_EQ(sample->offset, glm::vec3(1, 2, 3));
    EXPECT_NEAR(sample->color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(sample->mode, Sample::Mode::Fast);
    EXPECT_EQ(sample->other->Path(), "Later/Inner");
    EXPECT_EQ(sample->target.Get(), engine->Scenes().FindFirst<Target>());
    EXPECT_EQ(sample->numbers, (std::vector<int>{3, 1}));
    EXPECT_EQ(sample->text->Text(), "hello");
    EXPECT_EQ(sample->Node().Position(), glm::vec3(1, 2, 3));
}

TEST_F(ContentLoaderTest, AColourReadsItsHexPairsInEitherCase) {
    struct Case {
        const char* color;
        glm::vec4 expected;
    };
    // Six digits leave alpha at 1. In the mixed-case colour, 0a is 10, F0 is 240 and c0 is 192,
    // which are then divided by 255.
    const Case cases[] = {
        {"#ff8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"#0aF0c0FF", {10.0f / 255.0f, 240.0f / 255.0f, 192.0f / 255.0f, 1.0f}},
        {"#00000000", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        auto operation = Load(std::string(R"({"objects": [{"components": [{"type": "Sample", "color": ")") + c.color +
                              R"("}]}]})");
        ASSERT_FALSE(operation->Failed());
        ASSERT_NE(engine->Scenes().FindFirst<Sample>(), nullptr);
        EXPECT_EQ(engine->Scenes().FindFirst<Sample>()->color, c.expected);
    }
}

TEST_F(ContentLoaderTest, ABrokenFileIsOneErrorNamingFileObjectAndFieldAndLeavesNothing) {
    struct Case {
        const char* name;
        const char* json;
        const char* expected;
    };
    // The expected texts are beginnings of messages: file, object path, component, field, then the
    // reason. An object without a usable name goes by 'Object'. Missing and wrong targets differ:
    // 'Ghost' names no object, while 'Car' exists but has no Target. Numbers fail at different
    // stages: 1e900 overflows a double and is stopped as bad JSON at column 73, where the number
    // starts; -1e300 fits a double but not a float; 4294967297 is 2^32 + 1, which would turn into
    // 1 if cut to 32 bits.
    const Case cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "X",, } ]})", "Scenes/A.json: bad JSON: "},
        {"unknown type", R"({"objects": [{"name": "Car", "children": [{"name": "Wheel", "components": [{"type": "Nope"}]}]}]})",
         "Scenes/A.json: object 'Car/Wheel', component 'Nope': unknown component type"},
        {"unknown field", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "cuont": 1}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'cuont': unknown field"},
        {"wrong field type", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "count": "seven"}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'count': expected an integer"},
        {"unresolved reference", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "other": "Ghost"}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'other': object path 'Ghost' does not resolve"},
        {"missing component on reference", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "target": "Car"}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'target': object 'Car' has no such component"},
        {"missing template", R"({"objects": [{"name": "Car", "template": "NoSuchTemplate"}]})",
         "Scenes/A.json: object 'Car', field 'template': template 'NoSuchTemplate' not found or broken"},
        {"missing asset", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "text": "Texts/None"}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'text': resource 'Texts/None' not found"},
        {"colour pair not hex", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "color": "#FF00GG"}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'color': bad colour '#FF00GG'"},
        {"unknown enum name", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "mode": "Warp"}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'mode': unknown enumeration value 'Warp'"},
        {"enum number past the last value", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "mode": 2}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'mode': enumeration value 2 is not one of Slow (0), Fast (1)"},
        {"negative enum number", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "mode": -1}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'mode': enumeration value -1 is not one of Slow (0), Fast (1)"},
        {"integer too wide for the field", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "count": 4294967297}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'count': integer 4294967297 is outside -2147483648..2147483647"},
        {"unknown object key", R"({"objects": [{"name": "Car", "positon": [0, 0, 0]}]})",
         "Scenes/A.json: object 'Car', field 'positon': unknown object key"},
        {"number too large for a double", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "speed": 1e900}]}]})",
         "Scenes/A.json: bad JSON: line 1, column 73, at objects[0].components[0].speed: "},
        {"number too large for a float", R"({"objects": [{"name": "Car", "components": [{"type": "Sample", "speed": -1e300}]}]})",
         "Scenes/A.json: object 'Car', component 'Sample', field 'speed': number -1e+300 is out of range"},
        {"name of the wrong type", R"({"objects": [{"name": 1}]})",
         "Scenes/A.json: object 'Object', field 'name': expected a string"},
        {"component list of the wrong type", R"({"objects": [{"name": "Car", "components": {"type": "Sample"}}]})",
         "Scenes/A.json: object 'Car', field 'components': expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an error from the case before could stand in for one this case failed to
        // log.
        log.Clear();
        auto operation = Load(c.json);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_TRUE(operation->Failed());
        auto errors = log.Texts(engine::LogKind::Error);
        ASSERT_FALSE(errors.empty());
        // The last error counts, so a message about an inner cause may come before it. Searching
        // with rfind from position 0 matches at the front or not at all.
        EXPECT_EQ(errors.back().rfind(c.expected, 0), 0u) << errors.back();
        EXPECT_EQ(engine->Scenes().FindByName("Car"), nullptr);
        // The count is not reset between cases, so one early hook run would fail the cases after
        // it too.
        EXPECT_EQ(g_created, 0);  // no hook ran on anything half-built
    }
}

// Objects nested `depth` deep: a chain of single children.
std::string NestedScene(int depth) {
    std::string scene = R"({"objects": [)";
    // One wrapper fewer than the depth goes around the innermost 'Car', so a depth of 3 gives N,
    // N, Car, and a depth of 1 gives Car alone.
    for (int i = 1; i < depth; ++i) scene += R"({"name": "N", "children": [)";
    scene += R"({"name": "Car"})";
    for (int i = 1; i < depth; ++i) scene += "]}";
    return scene + "]}";
}

TEST_F(ContentLoaderTest, ObjectsNestPastTheLimitOnlyAsAContentError) {
    const int kLimit = engine::ContentLoader::kMaxNesting;
    EXPECT_FALSE(Load(NestedScene(kLimit))->Failed());
    // The template contains itself, so building it would go on without end if the depth were not
    // counted across template files.
    assets.Write("Resources/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    const std::string cases[] = {NestedScene(kLimit + 1), NestedScene(10'000),
                                 R"({"objects": [{"name": "Car", "template": "Loop"}]})"};
    for (const std::string& scene : cases) {
        SCOPED_TRACE(scene.substr(0, 60));
        log.Clear();
        EXPECT_TRUE(Load(scene)->Failed());
        auto errors = log.Texts(engine::LogKind::Error);
        ASSERT_FALSE(errors.empty());
        // The file where the limit was passed, the object path there, then the reason.
        EXPECT_NE(errors.back().find(".json: object '"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("objects nest deeper than 64 levels"), std::string::npos) << errors.back();
    }
}

TEST_F(ContentLoaderTest, AResourcePathTooLongForTheFileSystemIsNotFound) {
    // Common file systems cap one name at 255 bytes, so looking up 5000 letters can get an error
    // from the system and not a plain 'no such file'. It has to end as not found all the same,
    // with no exception.
    const std::string path(5000, 'a');
    EXPECT_EQ(engine->Resources().TryLoad<engine::TextAsset>(path), nullptr);
    EXPECT_TRUE(Load(R"({"objects": [{"name": "Car", "template": ")" + path + R"("}]})")->Failed());
    auto errors = log.Texts(engine::LogKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("Scenes/A.json: object 'Car', field 'template': template 'aaa", 0), 0u) << errors.back();
}

TEST_F(ContentLoaderTest, ABrokenSceneLeavesTheRunningScenesAsTheyAre) {
    Load(R"({"objects": [{"name": "Running", "components": [{"type": "Target"}]}]})");
    ASSERT_NE(engine->Scenes().FindByName("Running"), nullptr);
    Load(R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    // The broken scene has its own object name, so 'Running' can be found here only if the first
    // scene is still there.
    EXPECT_NE(engine->Scenes().FindByName("Running"), nullptr);
}

TEST_F(ContentLoaderTest, TemplatesResolvePathsBelowTheirRootAndInstantiateUnderAParent) {
    // A '.' means the template's own root, and 'Body/Wheel' starts below it, so the paths hold
    // wherever the instance is placed.
    assets.Write("Resources/Car.json", R"({"name": "Car", "components": [{"type": "Sample", "other": ".",
        "target": "Body/Wheel"}], "children": [{"name": "Body", "children": [{"name": "Wheel",
        "components": [{"type": "Target"}]}]}]})");
    engine::SceneObject* parent = engine->CreateObject("Parent");
    parent->Node().SetLocalPosition({10, 0, 0});
    engine::SceneObject* car = engine->Instantiate("Car", parent);
    ASSERT_NE(car, nullptr);
    auto* sample = car->GetComponent<Sample>();
    EXPECT_EQ(sample->other.Get(), car);
    EXPECT_EQ(sample->target->Owner().Path(), "Parent/Car/Body/Wheel");
    EXPECT_EQ(car->Node().Position(), glm::vec3(10, 0, 0));
    // OnCreate has run by the time Instantiate returns, once for the one Sample in the template.
    EXPECT_EQ(g_created, 1);

    // Every instance is its own.
    engine::SceneObject* second = engine->Instantiate("Car");
    // The second car's path leads to its own wheel and not to the first one's.
    EXPECT_NE(second->GetComponent<Sample>()->target.Get(), sample->target.Get());
}

TEST_F(ContentLoaderTest, ATemplateFailsEachInstantiationUntilItsMissingTypeIsRegistered) {
    assets.Write("Resources/Late.json", R"({"name": "Late", "components": [{"type": "Late"}]})");
    const std::string unknown = "object 'Late', component 'Late': unknown component type";
    // Two rounds, since a failure that was remembered silently would log nothing the second time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        log.Clear();
        EXPECT_EQ(engine->Instantiate("Late"), nullptr) << attempt;
        auto errors = log.Texts(engine::LogKind::Error);
        ASSERT_EQ(errors.size(), 1u) << attempt;
        EXPECT_NE(errors[0].find("Late.json: " + unknown), std::string::npos) << errors[0];
    }
    engine->Registry().Register<Late>("Late");
    // The same template now builds with no change to its file, so the earlier failures must not
    // have been kept.
    engine::SceneObject* made = engine->Instantiate("Late");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<Late>(), nullptr);
}

TEST_F(ContentLoaderTest, ResourceFolderListsAFolderInAStableOrder) {
    assets.Write("Resources/Csv/b.csv", "b");
    assets.Write("Resources/Csv/a.csv", "a");
    assets.Write("Resources/Csv/sub/c.csv", "c");
    auto texts = engine->Resources().LoadAll<engine::TextAsset>("Csv");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->ResourcePath(), "Csv/a");
    EXPECT_EQ(texts[1]->ResourcePath(), "Csv/b");
    EXPECT_EQ(texts[2]->ResourcePath(), "Csv/sub/c");
    EXPECT_EQ(engine->Resources().Load<engine::TextAsset>("Csv/a"), texts[0]);  // cached, shared
    EXPECT_EQ(engine->Resources().Load<engine::TextAsset>("Csv/none"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error,
                             "resource 'Csv/none' not found in " + (assets.Root() / "Resources").string()));
}

}  // namespace
