/*
 * Checks what rendering gets from outside and from its built-in data: textures read from PNG
 * files, components filled from a scene file, and the sizes and winding of the built-in meshes.
 * The loading tests write their files below the engine's own root first, then load them through
 * Resources or Scenes, and read the result from the returned object or the scene. The mesh tests
 * work on BuiltInMesh directly and need no engine.
 */
#include "RenderTestEngine.h"

#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Sky.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using rendertest::RenderTestEngine;

// Writes a 2 × 2 picture, four bytes per pixel. It returns void because ASSERT_TRUE leaves the
// function with a plain return.
void WriteCheckerPng(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // Top row red, bottom row blue, as a picture is stored.
    std::vector<std::uint8_t> topDown{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(engine::WritePngFile(file, 2, 2, topDown));
}

TEST(RenderContent, PngTextureLoadsWithItsBottomRowFirst) {
    RenderTestEngine t;
    WriteCheckerPng(t.Root() / "Resources/Tex/Checker.png");
    // The name is relative to Resources and has no extension; the loader finds the .png by itself.
    auto texture = t.Engine().Resources().Load<engine::Texture>("Tex/Checker");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    // Rows are turned over on loading, so byte 2, the blue of the first pixel, is full and its red
    // is zero. The third pixel starts at byte 2 * 4 = 8, and its red is full.
    EXPECT_EQ(texture->Pixels()[2], 255);  // first pixel: the blue bottom row
    EXPECT_EQ(texture->Pixels()[0], 0);
    EXPECT_EQ(texture->Pixels()[8], 255);  // third pixel: the red top row
}

TEST(RenderContent, BrokenPngIsAnErrorNamingTheFile) {
    RenderTestEngine t;
    std::filesystem::create_directories(t.Root() / "Resources/Tex");
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before Load opens it.
    std::ofstream(t.Root() / "Resources/Tex/Broken.png") << "not a picture";
    // The capture has to exist before Load, since that is when the error is logged.
    engine::LogCapture log;
    EXPECT_EQ(t.Engine().Resources().Load<engine::Texture>("Tex/Broken"), nullptr);
    bool named = false;
    for (const std::string& text : log.Texts(engine::LogKind::Error)) {
        // The message must hold the file name and the reason together, and other errors may stand
        // beside it.
        named = named || text.find("Broken.png: cannot read the image") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST(RenderContent, SceneFileSetsEveryRenderingField) {
    RenderTestEngine t;
    // The scene names this texture, so the picture must be on disk before the scene loads.
    WriteCheckerPng(t.Root() / "Resources/Tex/Checker.png");
    std::filesystem::create_directories(t.Root() / "Scenes");
    std::ofstream(t.Root() / "Scenes/Look.json") << R"({"objects": [
      {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.5, 0.25, 1, 1],
        "texture": "Tex/Checker", "isStatic": true, "castShadow": false}]},
      {"name": "Sun", "components": [{"type": "DirectionalLight", "color": "#FF800080", "intensity": 0.5}]},
      {"name": "Air", "components": [{"type": "SceneLighting", "ambientColor": [0.1, 0.2, 0.3, 1],
        "fogEnabled": true, "fogColor": [1, 1, 1, 1], "fogStart": 5, "fogEnd": 50}]},
      {"name": "Sky", "components": [{"type": "Sky", "topColor": [0, 0, 1, 1], "horizonColor": [1, 1, 1, 1],
        "bottomColor": [0, 0, 0, 1]}]},
      {"name": "Fx", "components": [{"type": "ParticleEmitter", "playOnActivate": false, "looping": true,
        "duration": 2, "burstCount": 7, "ratePerSecond": 3, "maxParticles": 50, "lifetime": 0.5,
        "startSpeed": 1, "spreadDegrees": 10, "startSize": 0.2, "endSize": 0.4, "startColor": [1, 0, 0, 1],
        "endColor": [0, 1, 0, 0], "gravity": [0, -1, 0], "randomSeed": 9}]}
    ]})";
    auto load = t.Engine().Scenes().LoadAsync("Scenes/Look", engine::LoadSceneMode::Single);
    // One frame is enough to finish the load, and the components are looked up only after that.
    t.Engine().RunFrame();
    ASSERT_TRUE(load->IsDone() && !load->Failed());
    auto* mesh = t.Engine().Scenes().FindFirst<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Mesh(), engine::PrimitiveMesh::Cylinder);
    EXPECT_EQ(mesh->Color(), glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_NE(mesh->GetTexture(), nullptr);
    EXPECT_TRUE(mesh->IsStatic());
    EXPECT_FALSE(mesh->CastShadow());
    auto* sun = t.Engine().Scenes().FindFirst<engine::DirectionalLight>();
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.5f);
    // The second pair of hex digits is green: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(sun->Color().g, 128.0f / 255.0f, 1e-4f);
    auto* air = t.Engine().Scenes().FindFirst<engine::SceneLighting>();
    EXPECT_TRUE(air->FogEnabled());
    EXPECT_FLOAT_EQ(air->FogEnd(), 50.0f);
    auto* sky = t.Engine().Scenes().FindFirst<engine::Sky>();
    EXPECT_EQ(sky->TopColor(), glm::vec4(0, 0, 1, 1));
    auto* fx = t.Engine().Scenes().FindFirst<engine::ParticleEmitter>();
    EXPECT_FALSE(fx->IsPlaying());
    // Played by name through the registry, with no arguments. The file turned playOnActivate off,
    // so the 7 particles counted next come from this call and its burst.
    EXPECT_TRUE(t.Engine().Registry().Invoke(*fx, "Play", {}));
    EXPECT_EQ(fx->ParticleCount(), 7);
}

// Scenes are scaled on the strength of these sizes: the solids fill a cube of side 1 around the
// origin, while the plane is 10 by 10 and has no height.
TEST(RenderContent, BuiltInMeshesHaveTheirUnitSizes) {
    struct Case {
        engine::PrimitiveMesh mesh;
        glm::vec3 low, high;
    };
    for (const Case& c : {Case{engine::PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          Case{engine::PrimitiveMesh::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          Case{engine::PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          Case{engine::PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}}}) {
        const engine::MeshData& mesh = engine::BuiltInMesh(c.mesh);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.boundsMin[axis], c.low[axis], 1e-5f);
            EXPECT_NEAR(mesh.boundsMax[axis], c.high[axis], 1e-5f);
        }
        // Indices come in threes, one triangle each; the winding test below steps through them on
        // that footing.
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
    }
}

TEST(RenderContent, FrontFacesWindOutwards) {
    // Every triangle's winding normal agrees with its vertices' normals, so back faces cull right.
    for (auto kind : engine::EnumTraits<engine::PrimitiveMesh>::values) {
        const engine::MeshData& mesh = engine::BuiltInMesh(kind);
        // Swapping two indices of a triangle turns its cross product round and makes the dot
        // product negative, so one wrongly wound triangle is enough to fail.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& c = mesh.vertices[mesh.indices[i + 2]];
            // Left-handed world: counter-clockwise seen from outside means cross(c-a, b-a) points out.
            glm::vec3 winding = glm::cross(c.position - a.position, b.position - a.position);
            // A triangle without area has no direction to compare. The length of the cross product
            // is twice the area.
            if (glm::length(winding) < 1e-8f) continue;  // the sphere's poles
            // Only the sign matters, so the sum of the three normals need not be brought to length
            // 1.
            EXPECT_GT(glm::dot(winding, a.normal + b.normal + c.normal), 0.0f)
                << "mesh " << static_cast<int>(kind) << " triangle " << i / 3;
        }
    }
}

}  // namespace
