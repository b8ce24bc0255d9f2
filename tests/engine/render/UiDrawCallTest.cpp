// What a frame with a canvas hands the backend: how many draw calls the UI takes and which
// buffers the frame allocates.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "engine/ui/TextLabel.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A column of buttons apart from each other: each a plain background under its own label.
void MakeButtons(testsupport::UiWorld& world, engine::SceneObject* canvas, int count) {
    // The column starts at y 380 and goes down by 100 a button, so eight buttons end at -320; each
    // is 60 high, which leaves 40 between neighbours.
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* button = world.MakeImage(canvas, "Button", {200, 60}, {0, 380.0f - 100.0f * i});
        engine::SceneObject* label = world.MakeRect(button, "Label", {200, 60});
        label->AddComponent<engine::TextLabel>()->SetText("GO " + std::to_string(i));
    }
}

TEST(UiDrawCalls, ButtonsOfPlainBackgroundsUnderLabelsOfOneFontTakeOneDrawCall) {
    for (int count : {1, 3, 8}) {
        testsupport::UiWorld world;
        MakeButtons(world, world.MakeCanvas(), count);
        world.engine.RunFrame();
        const engine::RenderStats& stats = world.engine.System<engine::RenderSystem>()->Stats();
        // Backgrounds alone would give one quad a button, so passing twice that number needs the
        // labels' glyphs as well. Without this check a frame that lost its text could still pass
        // with one draw call.
        EXPECT_GT(stats.uiQuads, count * 2) << count << " buttons";
        EXPECT_EQ(stats.drawCalls, 1) << count << " buttons";
    }
}

TEST(UiDrawCalls, ImagesOfOneTextureTakeOneDrawCall) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    // Tiles are 40 wide but stand 30 apart, so neighbours overlap by 10; overlap within one
    // texture must not split the batch.
    for (int i = 0; i < 12; ++i) world.MakeImage(canvas, "Tile", {40, 40}, {-200.0f + 30.0f * i, 0});
    world.engine.RunFrame();
    EXPECT_EQ(world.engine.System<engine::RenderSystem>()->Stats().uiQuads, 12);
    EXPECT_EQ(world.engine.System<engine::RenderSystem>()->Stats().drawCalls, 1);
}

TEST(UiDrawCalls, FramesThatStreamNoMoreThanEarlierOnesAllocateNoBuffer) {
    testsupport::UiWorld world;
    auto& render = *world.engine.System<engine::RenderSystem>();
    render.SetPrepareHeadlessFrames(true);
    engine::SceneObject* eye = world.engine.CreateObject("Eye");
    eye->Node().SetPosition({0, 2, -20});
    eye->AddComponent<engine::Camera>();
    engine::SceneObject* sky = world.engine.CreateObject("Sky");
    sky->Node().SetLocalScale(glm::vec3(500.0f));
    sky->AddComponent<engine::Sky>();
    auto addBox = [&](glm::vec3 position, bool isStatic) {
        engine::SceneObject* box = world.engine.CreateObject("Box");
        box->Node().SetPosition(position);
        box->AddComponent<engine::MeshRenderer>()->SetStatic(isStatic);
    };
    // One static mesh beside five moving ones, a sky and the UI, so the steady frames below cover
    // all of these at once.
    addBox({0, -1, 10}, true);
    for (int i = 0; i < 5; ++i) addBox({i * 2.0f, 0, 10}, false);
    MakeButtons(world, world.MakeCanvas(), 4);

    world.engine.RunFrame();
    // The count is per frame, not a running total: it has to fall back to zero in the frames that
    // follow.
    EXPECT_GT(render.Stats().bufferAllocations, 0) << "the first frame makes its buffers";
    EXPECT_GT(render.Stats().uiQuads, 0);
    for (int frame = 0; frame < 3; ++frame) {
        world.engine.RunFrame();
        EXPECT_EQ(render.Stats().bufferAllocations, 0) << "frame " << frame + 2;
    }
    // Ten to a row from x -5 to 4, and the whole-number i / 10 gives twenty rows half a unit
    // apart, from y 2 to 11.5. That takes the moving meshes from 5 to 205.
    for (int i = 0; i < 200; ++i) addBox({i % 10 - 5.0f, 2.0f + 0.5f * static_cast<float>(i / 10), 12}, false);
    world.engine.RunFrame();
    EXPECT_GT(render.Stats().bufferAllocations, 0) << "more moving meshes grow the buffers";
    // The same content once more: the buffers that just grew must be reused.
    world.engine.RunFrame();
    EXPECT_EQ(render.Stats().bufferAllocations, 0);
}

}  // namespace
