// In a real window, a frame under a screen cover shows exactly the picture drawn in full (run
// under a virtual X server: this test program starts itself again under xvfb-run when it has
// no display).
#include "CoverScene.h"

#include "engine/engine/Engine.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "support/WindowRun.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct Frame {
    engine::RenderStats stats;
    std::vector<std::uint8_t> pixels;
};

// Frames must be kept for the pixels to be there. They are copied into the result, so drawing
// another frame does not change them. The skip setting stays as given after the call.
Frame DrawFrame(engine::Engine& e, bool skipsCovered) {
    auto& render = *e.System<engine::RenderSystem>();
    render.SetSkipsCovered(skipsCovered);
    e.RunFrame();
    return {render.Stats(), render.LastFramePixels()};
}

std::size_t DifferingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // SIZE_MAX can never pass for the expected 0, and the loop below needs lists of equal length.
    if (a.size() != b.size()) return SIZE_MAX;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        // Four bytes make one pixel, which counts once however many of its channels differ.
        if (!std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i)) ++differing;
    }
    return differing;
}

TEST(CoverWindow, EveryCoverCaseShowsThePictureDrawnInFullAndACoveredFrameDrawsNo3d) {
    if (!testing_support::CanRunWindowed()) {
        GTEST_SKIP() << "xvfb-run is not installed; no window test";
    }
    if (!testing_support::RunsHere("CoverWindow.*")) return;
    std::unique_ptr<engine::Engine> windowed = testing_support::WindowedEngine();
    engine::Engine& e = *windowed;
    auto& render = *e.System<engine::RenderSystem>();
    // Two empty pictures would also compare as equal, so the test insists on the backend that
    // really draws.
    ASSERT_NE(dynamic_cast<engine::GlRenderBackend*>(&render.Backend()), nullptr);
    render.KeepFrames(true);
    engine::SceneObject* canvas = covertest::BuildScene(e);
    for (const covertest::CoverCase& c : covertest::Cases()) {
        engine::SceneObject* cover = covertest::AddCover(e, canvas, c);
        // Lets the new cover settle in first, so the two frames compared differ only in the skip
        // setting.
        e.RunFrame();
        Frame skipping = DrawFrame(e, true);
        Frame full = DrawFrame(e, false);
        ASSERT_FALSE(full.pixels.empty()) << c.name;
        EXPECT_EQ(DifferingPixels(skipping.pixels, full.pixels), 0u) << c.name;
        EXPECT_EQ(skipping.stats.screenCovered, c.covers) << c.name;
        if (c.covers) {
            // A quad is two triangles, so equality leaves no room for a mesh or the sky. The full
            // frame must have more, or there would have been nothing to skip.
            EXPECT_EQ(skipping.stats.triangles, 2 * skipping.stats.uiQuads) << c.name << ": nothing but UI quads";
            EXPECT_GT(full.stats.triangles, 2 * full.stats.uiQuads) << c.name;
        } else {
            EXPECT_EQ(skipping.stats.triangles, full.stats.triangles) << c.name;
        }
        // The frame after the destruction clears this cover away before the next case adds its
        // own.
        cover->Destroy();
        e.RunFrame();
    }
}

}  // namespace
