// The window's start in a real window: run under a virtual X server (this test program starts
// itself again under xvfb-run when it has no display).
#include "engine/core/Log.h"
#include "engine/platform/GlDriverWarmUp.h"
#include "engine/platform/SdlPlatform.h"
#include "support/WindowRun.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <string>

namespace {

// The loaded objects whose file is a GL driver.
int LoadedGlDrivers() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

}  // namespace

TEST(SdlPlatformWindow, TheWindowDrawsWithTheDriverLoadedAheadOnceAndLeavesTheComposeSettingAsItWas) {
    if (std::getenv("DISPLAY") == nullptr && !testing_support::HaveXvfbRun()) {
        GTEST_SKIP() << "xvfb-run is not installed; no window test";
    }
    if (!testing_support::RunsHere("SdlPlatformWindow.TheWindow*")) return;
    unsetenv(engine::SdlPlatform::kComposeTableVariable);
    engine::LogCapture log;
    engine::SdlPlatform platform(engine::SdlPlatformOptions{});
    EXPECT_TRUE(log.Contains(engine::LogKind::Log, engine::SdlPlatform::kDriverLoadedAheadText));
    // The worker's display is gone and the window's context kept the same driver: one copy.
    EXPECT_EQ(LoadedGlDrivers(), 1);
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);
    EXPECT_EQ(std::getenv(engine::SdlPlatform::kComposeTableVariable), nullptr);
}

TEST(SdlPlatformWindow, AWarmUpFinishedTwiceOrNeverLetsItsDriverGo) {
    if (std::getenv("DISPLAY") == nullptr && !testing_support::HaveXvfbRun()) {
        GTEST_SKIP() << "xvfb-run is not installed; no window test";
    }
    if (!testing_support::RunsHere("SdlPlatformWindow.AWarmUp*")) return;
    {
        engine::GlDriverWarmUp warmUp;
        warmUp.Finish();
        EXPECT_TRUE(warmUp.DriverLoaded());
        warmUp.Finish();
        EXPECT_TRUE(warmUp.DriverLoaded());
    }
    { engine::GlDriverWarmUp neverFinished; }
    // With no window holding it, nothing keeps the driver loaded.
    EXPECT_EQ(LoadedGlDrivers(), 0);
}
