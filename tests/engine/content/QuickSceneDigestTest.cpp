/*
 * Sends scene text to a blueprint by two routes and demands one outcome: FromDocument parses the
 * text and digests the document, FromText gives the text straight to the loader.
 * QuickSceneDigest::Digest is also called directly, because a null from it shows that the text was
 * not taken without the document. The fixture's engine supplies the loader and the registry, in
 * which Gauge must be registered before any digest. The last test goes on to build objects from
 * the blueprint.
 */
#include "engine/content/ContentLoader.h"
#include "engine/content/QuickSceneDigest.h"
#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// A component with three shapes of field: a number, a string, and a colour that content may write
// as four numbers or as text such as "#FF000080".
struct Gauge : engine::Component {
    float level = 0.0f;
    std::string label;
    glm::vec4 tint{0.0f};

    // These names are the keys a scene may use for a Gauge. "speed" is not among them, which the
    // cases below rely on.
    static void Describe(engine::ComponentDescriptor<Gauge>& d) {
        d.Field("level", &Gauge::level).Field("label", &Gauge::label).Field("tint", &Gauge::tint);
    }
};

// Both routes get the same file name, so their error texts can be compared whole.
const std::string kFile = "Scenes/A.json";

class QuickSceneDigestTest : public ::testing::Test {
protected:
    void SetUp() override { engine->Registry().Register<Gauge>("Gauge"); }

    // The digest of the parsed document, or the error parsing gave.
    std::unique_ptr<engine::SceneBlueprint> FromDocument(const std::string& text, std::optional<std::string>& error) {
        try {
            // Parsing and digesting share one try block, so broken JSON and well-formed JSON of
            // the wrong shape both come back as null with the error set. An exception of another
            // type escapes and fails the test.
            return engine->Loader().DigestScene(engine::ContentLoader::Parse(text, kFile), kFile);
        } catch (const engine::ContentError& thrown) {
            error = thrown.what();
            return nullptr;
        }
    }
    std::unique_ptr<engine::SceneBlueprint> FromText(const std::string& text, std::optional<std::string>& error) {
        try {
            // Same contract as FromDocument. It must also succeed for good text that the quick
            // digest declines, which means going by way of the document.
            return engine->Loader().DigestSceneText(text, kFile);
        } catch (const engine::ContentError& thrown) {
            error = thrown.what();
            return nullptr;
        }
    }

    // Declared before the engine because the engine is made from its root. Members are destroyed
    // in reverse order, so the engine also goes first, while the folder's owner still exists.
    testing_support::TempAssets assets;
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine(assets.Root());
};

TEST_F(QuickSceneDigestTest, DigestsTextToTheBlueprintItsParsedDocumentDigestsTo) {
    struct Case {
        const char* text;
        bool straightFromText;  // plain content, taken without the document
    };
    // False means that Digest gives no blueprint, not that the text is bad: "level" before "type"
    // is good JSON, and the test then asks only that both routes agree. Each broken repeat follows
    // a good value with almost the same text, so matching a remembered value too loosely would let
    // it through. The layer 4294967296 is 2^32, which would become 0 if cut to 32 bits, and 1e300
    // fits a double but not a float.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "position": [1, -2, 3.5], "rotation": [0, 90, 0], "scale": [2, 2, 2],
             "tag": "Start", "layer": 3, "active": false,
             "components": [{"type": "Gauge", "tint": [1, 0, 0, 1], "level": 2.5, "enabled": false, "label": "x"}],
             "children": [{"name": "B", "children": [{}]}, {"template": "Templates/Car", "name": "C"}]}],
             "version": {"any": [1, 2]}})",
         true},
        {R"({"objects": []})", true},
        {R"({"objects": [{"components": [{"type": "Gauge", "level": 1}, {"type": "Gauge", "level": 2}]}]})", true},
        // A value repeated, spaced alike or not, is the same value; a broken repeat is refused.
        {R"({"objects": [{"components": [{"type": "Gauge", "tint": [1, 0, 0, 1], "label": "a b"},
             {"type": "Gauge", "tint": [ 1,0 ,0,
              1 ], "label": "a  b"}, {"type": "Gauge", "tint": [1, 0, 0, 1.0], "label": "a b"}]}]})",
         true},
        {R"({"objects": [{"components": [{"type": "Gauge", "tint": [1, 0, 0, 1]},
             {"type": "Gauge", "tint": [1 0, 0, 1]}]}]})",
         false},
        {R"({"objects": [{"components": [{"type": "Gauge", "level": 10}, {"type": "Gauge", "level": 1 0}]}]})", false},
        {R"({"objects": [{"components": [{"type": "Gauge", "label": "x"}, {"type": "Gauge", "label": "x}]}]})", false},
        // What is not plain content is left to the document, which says what is wrong.
        {R"({"objects": [{"children": [{"name": "B"}], "name": "A"}]})", false},
        {R"({"objects": [{"components": [{"level": 1, "type": "Gauge"}]}]})", false},
        {R"({"objects": [{"name": "A", "name": "B"}]})", false},
        {R"({"objects": [{"components": [{"type": "Gauge", "level": 1, "level": 2}]}]})", false},
        {R"({"objects": [{"name": "A", "speed": 1}]})", false},
        {R"({"objects": [{"name": 5}]})", false},
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})", false},
        {R"({"objects": [{"position": [1, 2]}]})", false},
        {R"({"objects": [{"position": [1, 2, 1e300]}]})", false},
        {R"({"objects": [{"components": [{"type": "Gauge", "speed": 1}]}]})", false},
        {R"({"objects": [{"components": [{"type": "Nothing"}]}]})", false},
        {R"({"objects": [{"components": [{"type": "Gauge", "enabled": 1}]}]})", false},
        {R"({"objects": [{"name": "A\u00e9"}]})", false},
        {R"({"objects": [7]})", false},
        {R"({"objects": {}})", false},
        {R"({"objects": [], "objects": []})", false},
        {R"({"things": []})", false},
        {R"([])", false},
        {R"({"objects": [{"name": "A"}]} x)", false},
        {R"({"objects": [{"name": "A"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::QuickSceneDigest::Digest(c.text, kFile, engine->Registry()) != nullptr, c.straightFromText);
        std::optional<std::string> documentError;
        std::optional<std::string> textError;
        std::unique_ptr<engine::SceneBlueprint> document = FromDocument(c.text, documentError);
        std::unique_ptr<engine::SceneBlueprint> text = FromText(c.text, textError);
        // Either both are empty or both hold the same message, so a route that fails alone or
        // words its error differently stops the test here.
        ASSERT_EQ(textError, documentError);
        // Null here means both routes threw the same error, which leaves no blueprints to compare.
        if (!document) continue;
        ASSERT_TRUE(text);
        EXPECT_EQ(text->failure, document->failure);
        EXPECT_TRUE(text->roots == document->roots);
        // A blueprint made from text must count as up to date with the loader just as it is made.
        EXPECT_TRUE(engine->Loader().IsCurrent(*text));
    }
}

TEST_F(QuickSceneDigestTest, KeepsOneValueForEachFieldText) {
    const std::string text = R"({"objects": [{"components": [{"type": "Gauge", "tint": [0.5, 1, 0, 1]},
        {"type": "Gauge", "tint": [0.5, 1, 0, 1]}, {"type": "Gauge", "tint": [0.5, 1, 0, 1.0]}]}]})";
    auto scene = engine::QuickSceneDigest::Digest(text, kFile, engine->Registry());
    ASSERT_TRUE(scene);
    const auto& components = scene->roots.at(0).components;
    ASSERT_EQ(components.size(), 3u);
    // Three tint fields but two values: the first two have the same text, while the third ends in
    // 1.0 instead of 1.
    EXPECT_EQ(scene->values.size(), 2u);
    // The fields refer to their values by pointer, so this asks for the very same stored value,
    // not just an equal one.
    EXPECT_EQ(components[0].fields.at(0).value, components[1].fields.at(0).value);
    EXPECT_NE(components[0].fields.at(0).value, components[2].fields.at(0).value);
    // JSON equality treats 1 and 1.0 as equal. Sharing by equality instead of by text would lose
    // the number type written here.
    EXPECT_TRUE(components[2].fields.at(0).value->at(3).is_number_float());
}

TEST_F(QuickSceneDigestTest, BuildsTheSameObjectsAsTheDocument) {
    const std::string text = R"({"objects": [{"name": "A", "position": [1, 2, 3],
        "components": [{"type": "Gauge", "tint": "#FF000080", "level": 2.5, "label": "x"}],
        "children": [{"name": "B", "scale": [2, 3, 4]}]}]})";
    // Makes sure the quick route takes this text. Otherwise the loader could go by way of the
    // document, and the checks below would pass without testing the digest.
    ASSERT_TRUE(engine::QuickSceneDigest::Digest(text, kFile, engine->Registry()));
    // The blueprint is a temporary that is gone after this statement, so the objects checked below
    // have to stand without it.
    auto built = engine->Loader().BuildScene(*engine->Loader().DigestSceneText(text, kFile));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->Node().LocalPosition(), glm::vec3(1, 2, 3));
    Gauge* gauge = built[0]->GetComponent<Gauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->level, 2.5f);
    EXPECT_EQ(gauge->label, "x");
    // The hex pairs are red, green, blue, alpha: FF is 255 and gives 1, 00 gives 0, and 80 is 128,
    // so alpha is 128/255, about 0.5.
    EXPECT_EQ(gauge->tint, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    ASSERT_NE(built[0]->Find("B"), nullptr);
    EXPECT_EQ(built[0]->Find("B")->Node().LocalScale(), glm::vec3(2, 3, 4));
}

}  // namespace
