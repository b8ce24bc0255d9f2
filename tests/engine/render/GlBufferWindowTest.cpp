// The GL backend's own count of the buffers it allocates, in a real window: run under a virtual
// X server (this test program starts itself again under xvfb-run when it has no display).
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "support/UiTestSupport.h"
#include "support/WindowRun.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {


engine::SceneObject* AddRect(engine::Engine& e, engine::SceneObject* parent, glm::vec2 size, glm::vec2 position) {
    return testsupport::MakeRect(e, parent, "Rect", size, position);
}

TEST(GlBufferWindow, SteadyFramesAllocateNoBufferAndMoreGeometryGrowsThem) {
    if (!testing_support::CanRunWindowed()) {
        GTEST_SKIP() << "xvfb-run is not installed; no window test";
    }
    if (!testing_support::RunsHere("GlBufferWindow.*")) return;
    std::unique_ptr<engine::Engine> windowed = testing_support::WindowedEngine();
    engine::Engine& e = *windowed;
    auto& render = *e.System<engine::RenderSystem>();
    // The counts are only of interest from the backend that allocates real GL buffers, so any
    // other ends the test here.
    ASSERT_NE(dynamic_cast<engine::GlRenderBackend*>(&render.Backend()), nullptr);
    engine::SceneObject* eye = e.CreateObject("Eye");
    eye->Node().SetPosition({0, 2, -20});
    eye->AddComponent<engine::Camera>();
    engine::SceneObject* sky = e.CreateObject("Sky");
    sky->Node().SetLocalScale(glm::vec3(500.0f));
    sky->AddComponent<engine::Sky>();
    auto addBox = [&](glm::vec3 position, bool isStatic) {
        engine::SceneObject* box = e.CreateObject("Box");
        box->Node().SetPosition(position);
        box->AddComponent<engine::MeshRenderer>()->SetStatic(isStatic);
    };
    // One static box and five moving ones, so both kinds of mesh take part in the steady frames.
    addBox({0, -1, 10}, true);
    for (int i = 0; i < 5; ++i) addBox({i * 2.0f, 0, 10}, false);
    engine::SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < 4; ++i) {
        // The four buttons stand at heights 300, 200, 100 and 0, and each gets a label of its own
        // size as a child.
        engine::SceneObject* button = AddRect(e, canvas, {200, 60}, {0, 300.0f - 100.0f * i});
        button->AddComponent<engine::Image>();
        AddRect(e, button, {200, 60}, {0, 0})->AddComponent<engine::TextLabel>()->SetText("GO");
    }

    e.RunFrame();
    // The count is that of the last frame alone, not a running total, which is why it can return
    // to 0 below.
    EXPECT_GT(render.Stats().bufferAllocations, 0) << "the first frame makes its buffers";
    // The four images account for four quads, so a higher number shows that the labels' glyphs
    // were drawn too.
    EXPECT_GT(render.Stats().uiQuads, 4);
    // Frames 2 to 4 draw an unchanged scene, so the buffers of the first frame must be enough for
    // them.
    for (int frame = 2; frame <= 4; ++frame) {
        e.RunFrame();
        EXPECT_EQ(render.Stats().bufferAllocations, 0) << "frame " << frame;
    }
    // Rows of ten: i % 10 sets x from -5 to 4, and the integer division i / 10 raises y by 0.5 for
    // each row, from 2 up to 11.5. Box 37, for example, stands at x 2 and y 3.5.
    for (int i = 0; i < 200; ++i) addBox({i % 10 - 5.0f, 2.0f + 0.5f * static_cast<float>(i / 10), 12}, false);
    e.RunFrame();
    EXPECT_GT(render.Stats().bufferAllocations, 0) << "more moving meshes grow the buffers";
    // Growing is paid for once: the same larger scene must fit into the grown buffers on the very
    // next frame.
    e.RunFrame();
    EXPECT_EQ(render.Stats().bufferAllocations, 0);
}

}  // namespace
