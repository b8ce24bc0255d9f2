/*
 * Runs whole frames through the render system and checks what was culled, batched, lit and handed
 * to the backend. Results are read in three ways: from camera-draw hooks, from the counters in
 * Stats and the static batches, and from backends that copy the passes they receive before passing
 * them to the headless one. Tables of cases cover changes made between two frames, to show that
 * nothing kept from the earlier frame is used when it no longer fits. The UiBatcher tests need no
 * engine and feed it quad lists directly.
 */
#include "RenderTestEngine.h"

#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using rendertest::RenderTestEngine;

// Records which cameras drew its object, in order.
class DrawRecorder : public engine::Component {
public:
    // Names gather over all frames of a test and are not cleared in between.
    void OnBeforeCameraDraw(engine::Camera& camera) override { cameras.push_back(camera.Owner().Name()); }
    std::vector<std::string> cameras;
};

// Adds a box of side 1 with its centre at the position, so its top is half a unit above. The
// unnamed namespace lets other test files have their own AddBox and DrawRecorder without a clash
// at link time.
engine::SceneObject* AddBox(engine::Engine& e, const std::string& name, glm::vec3 position, bool isStatic = false) {
    engine::SceneObject* object = e.CreateObject(name);
    object->Node().SetPosition(position);
    object->AddComponent<engine::MeshRenderer>()->SetStatic(isStatic);
    return object;
}

// A 10 × 10 UI quad with its bottom-left corner at the given pixel.
engine::UiQuad QuadAt(glm::vec2 corner, const engine::Texture* texture) {
    engine::UiQuad quad;
    // Corners run round the quad from the bottom left: right, up, then back left.
    quad.corners[0] = corner;
    quad.corners[1] = corner + glm::vec2(10, 0);
    quad.corners[2] = corner + glm::vec2(10, 10);
    quad.corners[3] = corner + glm::vec2(0, 10);
    // A raw pointer, so the caller's texture must outlive the quad. Null makes a plain quad.
    quad.texture = texture;
    return quad;
}

// Keeps the draw state of every batch of the frame's camera passes, in order.
class PassRecorder : public engine::HeadlessRenderBackend {
public:
    void BeginFrame(glm::ivec2 screen) override {
        // Starting anew here keeps the list to the batches of one frame, however many cameras add
        // to it.
        states.clear();
        HeadlessRenderBackend::BeginFrame(screen);
    }
    void DrawCameraPass(const engine::CameraPass& pass) override {
        // The states are copied, so they can be read after the frame has ended.
        for (const engine::GeometryBatch& batch : pass.batches) states.push_back(batch.state);
        HeadlessRenderBackend::DrawCameraPass(pass);
    }
    std::vector<engine::DrawState> states;
};

// Keeps the lighting of the frame's last camera pass.
class LightingRecorder : public engine::HeadlessRenderBackend {
public:
    // Each pass overwrites the one before. With a single camera, as in the light tests, that is
    // the frame's only pass.
    void DrawCameraPass(const engine::CameraPass& pass) override {
        lighting = pass.lighting;
        HeadlessRenderBackend::DrawCameraPass(pass);
    }
    engine::LightingState lighting;
};

// A change to the scene's light after a frame was drawn with it, and the light colour after.
struct LightChangeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture; they get what they
    // need as arguments.
    void (*change)(engine::Engine& engine, engine::SceneObject& sun);
    glm::vec3 lightColor;
};

class LightChangeTest : public ::testing::TestWithParam<LightChangeCase> {};

// Draws once with a red sun, applies the change, and then compares the light that reaches the
// backend.
TEST_P(LightChangeTest, TheNextFrameIsLitByTheLightAsItIsNow) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    AddBox(t.Engine(), "Box", {0, 0, 10});
    auto backend = std::make_unique<LightingRecorder>();
    // Taken before the move below, which gives the backend to the render system. The pointer holds
    // as long as that backend stays in place.
    LightingRecorder* recorder = backend.get();
    t.Render().SetBackend(std::move(backend));
    engine::SceneObject* sun = t.Engine().CreateObject("Sun");
    sun->AddComponent<engine::DirectionalLight>()->SetColor({1, 0, 0, 1});
    t.Engine().RunFrame();
    // The first frame must have used the sun, or the comparison after the change would prove
    // nothing. The colour arrives already multiplied by the intensity.
    ASSERT_EQ(recorder->lighting.lightColor, glm::vec3(1, 0, 0) * sun->GetComponent<engine::DirectionalLight>()->Intensity());
    // The sun may be on its way out after this call, so it is not used again.
    GetParam().change(t.Engine(), *sun);
    t.Engine().RunFrame();
    t.Engine().RunFrame();  // a destroyed object goes at the end of its frame
    EXPECT_EQ(recorder->lighting.lightColor, GetParam().lightColor);
}

// Without a usable light the pass must fall back to the colour of a fresh LightingState, and not
// keep the red of the last frame.
INSTANTIATE_TEST_SUITE_P(
    Changes, LightChangeTest,
    ::testing::Values(
        LightChangeCase{"Recoloured",
                        [](engine::Engine&, engine::SceneObject& sun) {
                            auto* light = sun.GetComponent<engine::DirectionalLight>();
                            light->SetColor({0, 1, 0, 1});
                            // Intensity scales the colour, so green at 2 reaches the backend as
                            // (0, 2, 0), above 1 and not clamped.
                            light->SetIntensity(2.0f);
                        },
                        {0, 2, 0}},
        LightChangeCase{"Disabled",
                        [](engine::Engine&, engine::SceneObject& sun) {
                            sun.GetComponent<engine::DirectionalLight>()->SetEnabled(false);
                        },
                        engine::LightingState{}.lightColor},
        LightChangeCase{"Deactivated", [](engine::Engine&, engine::SceneObject& sun) { sun.SetActive(false); },
                        engine::LightingState{}.lightColor},
        LightChangeCase{"Destroyed", [](engine::Engine&, engine::SceneObject& sun) { sun.Destroy(); },
                        engine::LightingState{}.lightColor},
        LightChangeCase{"ReplacedByANewOne",
                        [](engine::Engine& e, engine::SceneObject& sun) {
                            sun.Destroy();
                            // For the first frame after this both lights may exist; by the second
                            // the sun is gone and only the moon can give the blue.
                            auto* light = e.CreateObject("Moon")->AddComponent<engine::DirectionalLight>();
                            light->SetColor({0, 0, 1, 1});
                            light->SetIntensity(1.0f);
                        },
                        {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct VisibilityCase {
    const char* name;
    glm::vec3 position;
    bool visible;
};

class VisibilityHookTest : public ::testing::TestWithParam<VisibilityCase> {};

// One camera and one frame, so the hook is heard once or not at all.
TEST_P(VisibilityHookTest, HookRunsOnlyWhenTheCameraSeesTheRenderer) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    auto* recorder = AddBox(t.Engine(), "Box", GetParam().position)->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras.size(), GetParam().visible ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Placements, VisibilityHookTest,
                         ::testing::Values(VisibilityCase{"InFront", {0, 0, 10}, true},
                                           VisibilityCase{"Behind", {0, 0, -10}, false},
                                           VisibilityCase{"FarLeftOutOfView", {-100, 0, 10}, false},
                                           VisibilityCase{"StraddlingTheLeftEdge", {-3.9f, 0, 10}, true},
                                           VisibilityCase{"BeyondTheFarPlane", {0, 0, 1100}, false},
                                           VisibilityCase{"TouchingTheNearPlane", {0, 0, 0.5f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderSystem, HookTellsEachCameraInDepthOrder) {
    RenderTestEngine t;
    // The camera with the higher depth is added first, so the order of creation would give the
    // wrong answer.
    t.AddCamera("Front", {0, 0, 0}, 5.0f);
    t.AddCamera("Back", {0, 0, 0}, -1.0f);
    auto* recorder = AddBox(t.Engine(), "Box", {0, 0, 10})->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras, (std::vector<std::string>{"Back", "Front"}));
    EXPECT_EQ(t.Render().Stats().camerasDrawn, 2);
}

TEST(RenderSystem, DisabledOrInactiveRenderersAreNotDrawnNorHooked) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    engine::SceneObject* disabled = AddBox(t.Engine(), "Disabled", {0, 0, 10});
    auto* disabledRecorder = disabled->AddComponent<DrawRecorder>();
    // One object loses only its renderer, the other is switched off whole. Either way the recorder
    // stays attached but has nothing to hear about.
    disabled->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    engine::SceneObject* inactive = AddBox(t.Engine(), "Inactive", {0, 0, 10});
    auto* inactiveRecorder = inactive->AddComponent<DrawRecorder>();
    inactive->SetActive(false);
    t.Engine().RunFrame();
    EXPECT_TRUE(disabledRecorder->cameras.empty());
    EXPECT_TRUE(inactiveRecorder->cameras.empty());
    // Neither even reaches culling, so they are not merely found out of view.
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 0);

    disabled->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    t.Engine().RunFrame();
    EXPECT_EQ(disabledRecorder->cameras.size(), 1u);
}

TEST(RenderSystem, ObjectWithTwoRenderersHearsOncePerCamera) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    engine::SceneObject* object = AddBox(t.Engine(), "Box", {0, 0, 10});
    // A second renderer on the same object: both are in view, but the hook belongs to the object
    // and is called once for the camera.
    object->AddComponent<engine::MeshRenderer>();
    auto* recorder = object->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras.size(), 1u);
}

TEST(RenderSystem, DestroyedRendererLeavesTheListAtTheEndOfTheFrame) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    engine::SceneObject* box = AddBox(t.Engine(), "Box", {0, 0, 10});
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().renderersVisible, 1);
    box->Destroy();
    t.Engine().RunFrame();  // still drawn in the frame of the request
    // The removal at the end of the previous frame shows only here. The box pointer is not used
    // after Destroy.
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 0);
}

TEST(RenderSystem, StaticAndMovingBoxesMergeIntoOneDrawCallEach) {
    RenderTestEngine t;
    t.AddCamera("Eye", {5, 5, -30});
    // Whole-number division sets the row: x runs from 1 to 10 and z from 10 to 15, close enough
    // together to share one ground cell.
    for (int i = 0; i < 60; ++i) AddBox(t.Engine(), "Static", {i % 10 + 1.0f, 0, 10 + i / 10}, true);
    for (int i = 0; i < 40; ++i) AddBox(t.Engine(), "Moving", {i % 10 + 1.0f, 2, 10 + i / 10}, false);
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().renderersVisible, 100);
    EXPECT_EQ(t.Render().Stats().staticBatches, 1);
    // One call for the static batch and one for the 40 moving boxes merged together.
    EXPECT_EQ(t.Render().Stats().drawCalls, 2);
}

// The first three boxes stand side by side in one cell, so only texture and blending can part
// them.
TEST(RenderSystem, MaterialsAndBlendingSplitTheBatches) {
    RenderTestEngine t;
    t.AddCamera("Eye", {0, 5, -30});
    auto texture = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255});
    AddBox(t.Engine(), "Plain", {0, 0, 10}, true);
    AddBox(t.Engine(), "Textured", {1, 0, 10}, true)->GetComponent<engine::MeshRenderer>()->SetTexture(texture);
    // An alpha below 1 makes the renderer blended, and blended and opaque geometry cannot share a
    // draw state.
    AddBox(t.Engine(), "Glass", {2, 0, 10}, true)->GetComponent<engine::MeshRenderer>()->SetColor({1, 1, 1, 0.5f});
    AddBox(t.Engine(), "Far", {200, 0, 10}, true);  // another ground cell
    t.Engine().RunFrame();
    // Batches are built for all static renderers, seen or not; culling then decides which are
    // drawn. That is why this count is one above the draw calls.
    EXPECT_EQ(t.Render().Stats().staticBatches, 4);
    EXPECT_EQ(t.Render().Stats().drawCalls, 3);  // the far cell is out of view
}

// The highest vertex of the static batches (-1e9 when there is none).
float StaticTop(const engine::RenderSystem& render) {
    // Far below any box in these tests, so a result of -1e9 cannot be taken for a real height.
    float top = -1e9f;
    for (const auto& batch : render.Static().Batches()) {
        for (const auto& vertex : batch.vertices) top = std::max(top, vertex.position.y);
    }
    return top;
}

// Counts the static renderers in all batches and checks on the way that each batch holds the
// indices of exactly its members, with none left over from one that went. This counts on every
// static renderer being a box.
std::size_t StaticMembers(const engine::RenderSystem& render) {
    std::size_t members = 0;
    for (const auto& batch : render.Static().Batches()) {
        // The function returns a value, so only the EXPECT form, which does not leave the
        // function, can be used here.
        EXPECT_EQ(batch.indices.size(),
                  batch.members.size() * engine::BuiltInMesh(engine::PrimitiveMesh::Box).indices.size());
        members += batch.members.size();
    }
    return members;
}

// A batch's version changes when it is built again, so comparing two of these lists shows which
// batches were rebuilt.
std::vector<std::uint64_t> StaticVersions(const engine::RenderSystem& render) {
    std::vector<std::uint64_t> versions;
    for (const auto& batch : render.Static().Batches()) versions.push_back(batch.version);
    return versions;
}

// Two boxes in cells far apart give two batches, so a change to one can be seen to leave the other
// alone.
TEST(StaticGeometry, RebuildsOnlyWhenAStaticRendererChanges) {
    RenderTestEngine t;
    t.AddCamera("Eye", {0, 0, -30});
    engine::SceneObject* box = AddBox(t.Engine(), "Box", {0, 0, 10}, true);
    AddBox(t.Engine(), "Far", {200, 0, 10}, true);  // another ground cell
    t.Engine().RunFrame();
    std::vector<std::uint64_t> built = StaticVersions(t.Render());
    // The checks below index both entries, so the test must end here if there are fewer.
    ASSERT_EQ(built.size(), 2u);
    t.Engine().RunFrame();
    EXPECT_EQ(StaticVersions(t.Render()), built) << "a still frame builds nothing again";
    // The node is set to its own position, which must not count as a change.
    box->Node().SetPosition(box->Node().Position());
    t.Engine().RunFrame();
    EXPECT_EQ(StaticVersions(t.Render()), built) << "setting the place it has is no move";

    box->Node().SetPosition({0, 3, 10});
    t.Engine().RunFrame();
    std::vector<std::uint64_t> moved = StaticVersions(t.Render());
    EXPECT_NE(moved[0], built[0]);
    EXPECT_EQ(moved[1], built[1]) << "the far cell's batch is not built again";
    // The box has its centre at 3 and reaches half a unit higher.
    EXPECT_FLOAT_EQ(StaticTop(t.Render()), 3.5f);

    box->GetComponent<engine::MeshRenderer>()->SetColor({0, 1, 0, 1});
    t.Engine().RunFrame();
    EXPECT_NE(StaticVersions(t.Render())[0], moved[0]);
    // Colour is baked into the vertices, so a new colour needs a rebuild even though nothing
    // moved. The near batch holds only this box, so its first vertex is enough to look at.
    EXPECT_EQ(t.Render().Static().Batches()[0].vertices[0].colorRgba8, engine::PackColor({0, 1, 0, 1}));
}

// A change to one of two static boxes in view, and what the batches hold after it.
struct StaticChangeCase {
    const char* name;
    void (*change)(engine::Engine& engine, engine::SceneObject& box);
    std::size_t members;  // static renderers in the batches
    float top;            // the batches' highest vertex
    int visible;          // renderers the camera sees, static or moving
};

class StaticChangeTest : public ::testing::TestWithParam<StaticChangeCase> {};

// Builds the batches once, changes one box and checks members, height and visibility after the
// next frames. Before the change the tops are at 0.5 for the box that stays and 1.5 for the other.
TEST_P(StaticChangeTest, TheStaticBatchesShowTheRenderersAsTheyAreNow) {
    RenderTestEngine t;
    t.AddCamera("Eye", {0, 0, -30});
    AddBox(t.Engine(), "Stays", {0, 0, 10}, true);
    engine::SceneObject* box = AddBox(t.Engine(), "Changes", {2, 1, 10}, true);
    t.Engine().RunFrame();
    // Both boxes must be in the batches first, or a box that leaves could not be told from one
    // that never came.
    ASSERT_EQ(StaticMembers(t.Render()), 2u);
    GetParam().change(t.Engine(), *box);
    t.Engine().RunFrame();
    t.Engine().RunFrame();  // a destroyed object goes at the end of its frame
    EXPECT_EQ(StaticMembers(t.Render()), GetParam().members);
    EXPECT_FLOAT_EQ(StaticTop(t.Render()), GetParam().top);
    EXPECT_EQ(t.Render().Stats().renderersVisible, GetParam().visible);
}

// Wherever the changed box leaves the batches, the top falls back to the 0.5 of the box that
// stays. MadeMoving differs in the last number: the box is out of the static batches but still
// seen.
INSTANTIATE_TEST_SUITE_P(
    Changes, StaticChangeTest,
    ::testing::Values(
        StaticChangeCase{"Moved",
                         [](engine::Engine&, engine::SceneObject& box) {
                             box.Node().SetPosition({2, 4, 10});
                         },
                         2, 4.5f, 2},
        StaticChangeCase{"MovedWithItsParent",
                         [](engine::Engine& e, engine::SceneObject& box) {
                             engine::SceneObject* parent = e.CreateObject("Parent");
                             // The second argument keeps the box where it is in the world, at
                             // height 1. Raising the parent by 2 then lifts it to 3, with its top
                             // at 3.5, though the box's own node was not touched.
                             box.SetParent(parent, true);
                             parent->Node().SetPosition({0, 2, 0});
                         },
                         2, 3.5f, 2},
        StaticChangeCase{"Rescaled",
                         [](engine::Engine&, engine::SceneObject& box) {
                             // Three times the height reaches 1.5 from the centre at 1, so the top
                             // is at 2.5.
                             box.Node().SetLocalScale({1, 3, 1});
                         },
                         2, 2.5f, 2},
        StaticChangeCase{"Disabled",
                         [](engine::Engine&, engine::SceneObject& box) {
                             box.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
                         },
                         1, 0.5f, 1},
        StaticChangeCase{"Deactivated", [](engine::Engine&, engine::SceneObject& box) { box.SetActive(false); }, 1,
                         0.5f, 1},
        StaticChangeCase{"Destroyed", [](engine::Engine&, engine::SceneObject& box) { box.Destroy(); }, 1, 0.5f, 1},
        StaticChangeCase{"MadeMoving",
                         [](engine::Engine&, engine::SceneObject& box) {
                             // The renderer now has to be drawn with the moving ones, and its old
                             // copy must leave the batch or it would be drawn twice.
                             box.GetComponent<engine::MeshRenderer>()->SetStatic(false);
                         },
                         1, 0.5f, 2},
        StaticChangeCase{"JoinedByANewOne",
                         [](engine::Engine& e, engine::SceneObject&) {
                             AddBox(e, "New", {-2, 5, 10}, true);
                         },
                         3, 5.5f, 3},
        StaticChangeCase{"JoinedByOneMadeStatic",
                         [](engine::Engine& e, engine::SceneObject&) {
                             // Added as a moving box and switched afterwards, so the change of the
                             // flag alone must bring it into the batches.
                             AddBox(e, "New", {-2, 5, 10})->GetComponent<engine::MeshRenderer>()->SetStatic(true);
                         },
                         3, 5.5f, 3},
        StaticChangeCase{"MovedToAnotherCell",
                         [](engine::Engine&, engine::SceneObject& box) {
                             // Out of the camera's sight but still static, so it stays a member
                             // and sets the highest vertex while only one renderer is visible.
                             box.Node().SetPosition({100, 7, 10});
                         },
                         2, 7.5f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderSystem, OverlappingUiQuadsAreDrawnInTheirOrderInRunsOfOneTexture) {
    // Both textures have the same pixels, so runs are told apart by which texture it is and not by
    // what it shows.
    auto a = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    auto b = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    engine::UiDrawList list;
    for (const engine::Texture* texture :
         {a.get(), a.get(), b.get(), static_cast<engine::Texture*>(nullptr), a.get()}) {
        // All five quads lie on the same spot, so none may pass another and the draw order must
        // stay 0 to 4.
        list.quads.push_back(QuadAt({10, 10}, texture));
    }
    engine::UiBatcher batcher;
    const std::vector<engine::UiRun>& runs = batcher.Batch(list);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].quadCount, 2u);
    EXPECT_EQ(runs[1].texture, b.get());
    EXPECT_EQ(runs[1].quadCount, 2u) << "the plain quad is drawn with the run before it";
    EXPECT_EQ(runs[2].firstQuad, 4u);
    // Quads 0 and 1 make the first run, 2 and the plain 3 the second, and 4 needs a third: its
    // texture matches the first run, but the quads between lie under it.
    EXPECT_EQ(batcher.Order(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

struct UiBatchCase {
    const char* name;
    std::vector<std::pair<glm::vec2, char>> quads;  // bottom-left corner of a 10 × 10 quad, its texture ('-': plain)
    // Indices into the list of quads, in the order they are drawn.
    std::vector<std::uint32_t> order;
    std::size_t runs;
};

class UiBatchTest : public ::testing::TestWithParam<UiBatchCase> {};

// A quad may be moved forward to an earlier run of its texture, which saves a run, but only if it
// overlaps nothing it would then be drawn before.
TEST_P(UiBatchTest, QuadsJoinAnEarlierRunOfTheirTextureOnlyOverWhatTheyDoNotOverlap) {
    auto a = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    auto b = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    engine::UiDrawList list;
    for (const auto& [corner, name] : GetParam().quads) {
        // Any letter other than a or b gives a plain quad.
        list.quads.push_back(QuadAt(corner, name == 'a' ? a.get() : name == 'b' ? b.get() : nullptr));
    }
    engine::UiBatcher batcher;
    EXPECT_EQ(batcher.Batch(list).size(), GetParam().runs);
    EXPECT_EQ(batcher.Order(), GetParam().order);
}

// In ButtonsApart quad 2 at (0, 20) clears quad 1, which ends at y 12, so it joins quad 0, and six
// quads need two runs. In PlainPanelsJoinAnyRun quad 3 overlaps the b quad at (4, 4) and opens a
// third run; the last plain quad overlaps nothing, yet stays at the end because it joins the
// nearest run.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBatchTest,
    ::testing::Values(
        // Buttons in a column: a background of one texture under text of another, apart from each other.
        UiBatchCase{"ButtonsApart",
                    {{{0, 0}, 'a'}, {{2, 2}, 'b'}, {{0, 20}, 'a'}, {{2, 22}, 'b'}, {{0, 40}, 'a'}, {{2, 42}, 'b'}},
                    {0, 2, 4, 1, 3, 5},
                    2},
        // The third quad lies over the second, so it stays after it.
        UiBatchCase{"OverWhatCameBetween", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{25, 5}, 'a'}}, {0, 1, 2}, 3},
        // Edges that only touch do not overlap.
        UiBatchCase{"TouchingEdges", {{{0, 0}, 'a'}, {{10, 0}, 'b'}, {{20, 0}, 'a'}}, {0, 2, 1}, 2},
        UiBatchCase{"OneTexture", {{{0, 0}, 'a'}, {{5, 5}, 'a'}, {{50, 50}, 'a'}}, {0, 1, 2}, 1},
        // A plain panel under text, a textured button on it, text on the button: the plain
        // panel takes the text's texture and the button's text stays over the button.
        UiBatchCase{"PlainPanelsJoinAnyRun",
                    {{{0, 0}, '-'}, {{2, 2}, 'a'}, {{4, 4}, 'b'}, {{5, 5}, 'a'}, {{50, 0}, '-'}},
                    {0, 1, 2, 3, 4},
                    3}),
    [](const ::testing::TestParamInfo<UiBatchCase>& info) { return std::string(info.param.name); });

struct UiRebatchCase {
    const char* name;
    std::vector<std::pair<glm::vec2, char>> first;  // as in UiBatchCase
    std::vector<std::pair<glm::vec2, char>> next;   // the first list rewritten in place, all of it named as patched
    // Whether the batcher has to work the runs out anew, or may keep those of the first list.
    bool batchedAgain;
    bool patch = true;  // false: the next list is filled by hand, no revision of the first
};

// gtest finds this through the type's namespace when it prints a parameter, so it has to stay
// beside the struct. Without it the raw bytes of the case would be printed.
void PrintTo(const UiRebatchCase& c, std::ostream* os) { *os << c.name; }

class UiRebatchTest : public ::testing::TestWithParam<UiRebatchCase> {};

// Gives one batcher both lists in turn and another only the second. The runs and the order must
// agree whether or not the first took the short way.
TEST_P(UiRebatchTest, APatchedListGetsTheRunsAFreshBatcherWouldGiveItBatchingAgainOnlyWhenOverlapsOrTexturesChanged) {
    auto a = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    auto b = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    // Captures the textures by reference, so both lists point to the same two and an unchanged
    // letter means an unchanged texture.
    auto make = [&](const std::vector<std::pair<glm::vec2, char>>& quads) {
        engine::UiDrawList list;
        for (const auto& [corner, name] : quads) {
            list.quads.push_back(QuadAt(corner, name == 'a' ? a.get() : name == 'b' ? b.get() : nullptr));
        }
        return list;
    };
    engine::UiDrawList first = make(GetParam().first);
    first.revision = 1;
    engine::UiBatcher kept;
    kept.Batch(first);
    engine::UiDrawList next = make(GetParam().next);
    // A list counts as a revision of an earlier one only through these fields. Without them even
    // equal quads are batched from scratch, as in AHandFilledList.
    if (GetParam().patch) {
        next.revision = 2;
        next.patchOf = 1;
        // One range over the whole list: quads that stayed the same are named too, so the batcher
        // has to find out for itself what really changed.
        next.patched.push_back({0, static_cast<std::uint32_t>(next.quads.size())});
    }
    // Copied, so the result stands by itself while the other batcher works.
    std::vector<engine::UiRun> runs = kept.Batch(next);
    engine::UiBatcher fresh;
    std::vector<engine::UiRun> freshRuns = fresh.Batch(next);

    // The first list always costs one batching, so 1 means that its runs were kept and 2 that they
    // were worked out again.
    EXPECT_EQ(kept.Batchings(), GetParam().batchedAgain ? 2u : 1u);
    EXPECT_EQ(kept.Order(), fresh.Order());
    // The loop reads both lists by the same index, so their lengths must match first.
    ASSERT_EQ(runs.size(), freshRuns.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].texture, freshRuns[i].texture);
        EXPECT_EQ(runs[i].firstQuad, freshRuns[i].firstQuad);
        EXPECT_EQ(runs[i].quadCount, freshRuns[i].quadCount);
    }
}

// What counts is whether the runs could change. In AnEarlierQuadMovedUnderALaterOne the b quad
// moves to x 35 to 45, under the a quad at 40, which can then no longer join the first run. In
// AQuadMovedOntoOneOfItsRun the overlap is with the same run, where the order holds anyway. The
// last case moves nine quads without any overlap and is batched again for their number alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiRebatchTest,
    ::testing::Values(
        UiRebatchCase{"NothingMoved", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, false},
        UiRebatchCase{"AHandFilledList", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, true, false},
        // A wheel turning where it overlaps nothing.
        UiRebatchCase{"AQuadMovedOverNothing", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{42, 3}, 'a'}}, false},
        UiRebatchCase{"AQuadMovedWithinWhatItOverlaps", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{24, 4}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{25, 5}, 'a'}}, false},
        UiRebatchCase{"TwoOverlappingQuadsMovedTogether", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{24, 4}, 'a'}}, {{{0, 0}, 'a'}, {{60, 0}, 'b'}, {{64, 4}, 'a'}}, false},
        UiRebatchCase{"TwoQuadsMovedApart", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{24, 4}, 'a'}}, {{{0, 0}, 'a'}, {{60, 0}, 'b'}, {{80, 4}, 'a'}}, true},
        // Overlaps that no quad's walk back over the runs before it depends on.
        UiRebatchCase{"TheFirstQuadTurnedOverTheNext", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{14, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, false},
        UiRebatchCase{"AQuadMovedOntoOneOfItsRun", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{5, 5}, 'a'}}, false},
        UiRebatchCase{"APlainQuadMovedUnderALaterOneThatStartsARunAnyway", {{{0, 0}, 'a'}, {{20, 0}, '-'}, {{40, 0}, 'b'}}, {{{0, 0}, 'a'}, {{35, 0}, '-'}, {{40, 0}, 'b'}}, false},
        UiRebatchCase{"AnEarlierQuadMovedUnderALaterOne", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{35, 0}, 'b'}, {{40, 0}, 'a'}}, true},
        UiRebatchCase{"AQuadMovedOntoAnother", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{25, 5}, 'a'}}, true},
        UiRebatchCase{"AQuadMovedOffAnother", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{25, 5}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, true},
        UiRebatchCase{"ATextureChanged", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'a'}, {{40, 0}, 'a'}}, true},
        UiRebatchCase{"AQuadAdded", {{{0, 0}, 'a'}, {{20, 0}, 'b'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, true},
        UiRebatchCase{"AQuadMovedToNowhere", {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{40, 0}, 'a'}}, {{{0, 0}, 'a'}, {{20, 0}, 'b'}, {{NAN, 0}, 'a'}}, true},
        UiRebatchCase{"MoreQuadsMovedThanAreCheckedOneByOne",
                      {{{0, 0}, 'a'}, {{20, 0}, 'a'}, {{40, 0}, 'a'}, {{60, 0}, 'a'}, {{80, 0}, 'a'}, {{100, 0}, 'a'}, {{120, 0}, 'a'}, {{140, 0}, 'a'}, {{160, 0}, 'a'}},
                      {{{0, 1}, 'a'}, {{20, 1}, 'a'}, {{40, 1}, 'a'}, {{60, 1}, 'a'}, {{80, 1}, 'a'}, {{100, 1}, 'a'}, {{120, 1}, 'a'}, {{140, 1}, 'a'}, {{160, 1}, 'a'}},
                      true}),
    [](const ::testing::TestParamInfo<UiRebatchCase>& info) { return std::string(info.param.name); });

// Looks at the draw states in the order the backend receives them: opaque, sky, blended. The sky
// comes after the opaque box so that it fills only what is left free, and before the glass so that
// the glass can blend over it.
TEST(RenderSystem, SkyIsDrawnAfterTheOpaqueGeometryAtTheFarPlaneAndBeforeBlendedGeometry) {
    RenderTestEngine t;
    auto backend = std::make_unique<PassRecorder>();
    PassRecorder* recorder = backend.get();
    t.Render().SetBackend(std::move(backend));
    t.AddCamera("Eye");
    engine::SceneObject* sky = t.Engine().CreateObject("Sky");
    // Large enough to put the camera, at the origin, inside the sky.
    sky->Node().SetLocalScale(glm::vec3(500.0f));
    sky->AddComponent<engine::Sky>();
    // Added before the opaque box, so the order of creation cannot give the expected result.
    AddBox(t.Engine(), "Glass", {0, 0, 10})->GetComponent<engine::MeshRenderer>()->SetColor({1, 1, 1, 0.5f});
    AddBox(t.Engine(), "Opaque", {2, 0, 10});
    t.Engine().RunFrame();
    // One batch each for the opaque box, the sky and the glass; the checks below index all three.
    ASSERT_EQ(recorder->states.size(), 3u);
    EXPECT_FALSE(recorder->states[0].atFarPlane);
    EXPECT_FALSE(recorder->states[0].blended);
    EXPECT_TRUE(recorder->states[1].atFarPlane);
    EXPECT_TRUE(recorder->states[1].depthTested) << "the sky shows only where nothing was drawn";
    EXPECT_FALSE(recorder->states[1].lit);
    EXPECT_FALSE(recorder->states[1].fogged);
    EXPECT_TRUE(recorder->states[2].blended);
}

TEST(RenderSystem, SkyIsDrawnAndStaysVisibleFromInside) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    engine::SceneObject* sky = t.Engine().CreateObject("Sky");
    sky->Node().SetLocalScale(glm::vec3(500.0f));
    auto* recorder = sky->AddComponent<DrawRecorder>();
    // Added after the recorder: the hook must work whichever of the two comes first on the object.
    sky->AddComponent<engine::Sky>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras.size(), 1u);
    // The scene holds nothing else, so the one call is the sky's.
    EXPECT_EQ(t.Render().Stats().drawCalls, 1);
}

TEST(RenderSystem, SkyGradientRunsFromBottomThroughHorizonToTop) {
    engine::Sky sky;
    // Top, horizon and bottom, in that order.
    sky.SetColors({0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(sky.ColorAt(1.0f), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(sky.ColorAt(0.0f), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(sky.ColorAt(-1.0f), glm::vec4(0, 0, 0, 1));
    // Halfway between the white horizon and the blue top: red and green fall to 0.5, blue stays at
    // 1.
    EXPECT_EQ(sky.ColorAt(0.5f), glm::vec4(0.5f, 0.5f, 1, 1));
    // Heights above 1 stay at the top colour.
    EXPECT_EQ(sky.ColorAt(3.0f), glm::vec4(0, 0, 1, 1));
}

TEST(RenderSystem, HeadlessScreenshotReportsThatNoFrameWasDrawn) {
    RenderTestEngine t;
    // Asks for frames to be kept, so that the refusal below can only come from the headless run.
    t.Render().KeepFrames(true);
    t.Engine().RunFrame();
    // Begun after the frame and before the save, so it catches what SaveLastFrame logs.
    engine::LogCapture log;
    EXPECT_FALSE(t.Render().SaveLastFrame(t.Root() / "shot.png"));
    std::string expected = "screenshot " + (t.Root() / "shot.png").string() + ": no frame was drawn (headless run)";
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, expected));
    // A failed save must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(t.Root() / "shot.png"));
}

TEST(RenderSystem, CullingTakesTheNodeScaleIntoAccount) {
    RenderTestEngine t;
    t.AddCamera("Eye");
    // Its centre is far left, but a scale of 100 makes it reach into the view.
    engine::SceneObject* wide = AddBox(t.Engine(), "Wide", {-40, 0, 10});
    // Half the width becomes 50, so the box spans x from -90 to 10 and crosses the middle of the
    // view. Without the scale it would end at -39.5 and be culled.
    wide->Node().SetLocalScale({100, 1, 1});
    auto* recorder = wide->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras.size(), 1u);
}

}  // namespace
