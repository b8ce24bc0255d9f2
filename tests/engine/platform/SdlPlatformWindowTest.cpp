// The window's start in a real window: run under a virtual X server (this test program starts
// itself again under xvfb-run when it has no display).
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "support/WindowRun.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The loaded objects whose file is a GL driver.
int LoadedGlDrivers() {
    // Walks the shared objects mapped into the process at this moment, so calls before and after a
    // step show what that step loaded. Mesa's drivers are recognised by their file ending,
    // _dri.so.
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // The name can be empty, as it is for the main program on Linux, and then it matches
            // nothing.
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) ++*static_cast<int*>(data);
            // Zero keeps the walk going; any other value would stop it at this object.
            return 0;
        },
        &count);
    return count;
}

}  // namespace

TEST(SdlPlatformWindow, TheWindowAndItsDriverWaitForOpenWindowAndTheComposeSettingIsLeftAsItWas) {
    if (!testing_support::CanRunWindowed()) GTEST_SKIP() << "xvfb-run is not installed; no window test";
    // The pattern picks this test alone, so in a run started for it no other test has loaded a
    // driver first.
    if (!testing_support::RunsHere("SdlPlatformWindow.TheWindow*")) return;
    // Removed first, so a value found afterwards could only have been left behind by the
    // platform's constructor.
    unsetenv(engine::SdlPlatform::kComposeTableVariable);
    engine::SdlPlatform platform(engine::SdlPlatformOptions{.widthPoints = 300, .heightPoints = 400});
    EXPECT_EQ(std::getenv(engine::SdlPlatform::kComposeTableVariable), nullptr);
    EXPECT_FALSE(platform.HasScreen());
    EXPECT_EQ(LoadedGlDrivers(), 0) << "the driver loads with the window, not before";
    EXPECT_EQ(platform.ScreenSizePixels(), glm::ivec2(300, 400)) << "the size asked for, until the window opens";
    EXPECT_TRUE(platform.ContextDescription().empty());

    // Capturing starts before OpenWindow, because the line looked for below is written while the
    // window opens.
    engine::LogCapture log;
    ASSERT_TRUE(platform.OpenWindow());
    EXPECT_TRUE(platform.HasScreen());
    EXPECT_EQ(LoadedGlDrivers(), 1);
    // glGetString has no answer without a current context, so this shows that opening the window
    // also made its context current.
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);
    EXPECT_FALSE(platform.ContextDescription().empty());
    EXPECT_TRUE(log.Contains(engine::LogKind::Log, "drawing with " + platform.ContextDescription()));
    EXPECT_FALSE(platform.OpenWindow()) << "a second call opens nothing";
}

TEST(SdlPlatformWindow, FramesBeforeTheWindowDrawNothingAndTheFirstFrameAfterItDraws) {
    if (!testing_support::CanRunWindowed()) GTEST_SKIP() << "xvfb-run is not installed; no window test";
    if (!testing_support::RunsHere("SdlPlatformWindow.Frames*")) return;
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.platform = std::make_unique<engine::SdlPlatform>(engine::SdlPlatformOptions{});
    engine::Engine e(std::move(options));
    auto* render = e.System<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    // Frames are kept from the start, so the empty picture below means that nothing was drawn, not
    // that it was thrown away.
    render->KeepFrames(true);
    for (int frame = 0; frame < 3; ++frame) e.RunFrame();
    EXPECT_FALSE(render->Backend().DrawsPixels());
    EXPECT_TRUE(render->LastFramePixels().empty());

    e.OpenWindow();
    ASSERT_TRUE(render->Backend().DrawsPixels());
    e.RunFrame();
    EXPECT_EQ(render->LastFrameSize(), e.ScreenSizePixels()) << "the first frame after the window opens is drawn";
    EXPECT_FALSE(render->LastFramePixels().empty());
    // Taken only now, with the drawing backend in place. Comparing addresses tells whether the
    // second call put another object there.
    const engine::RenderBackend* drawing = &render->Backend();
    e.OpenWindow();
    EXPECT_EQ(&render->Backend(), drawing) << "a second call keeps the backend and what it holds";
}
