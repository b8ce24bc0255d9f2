#pragma once

// An engine in a real window (SDL and GL), open from the start, for tests that run under a
// display; see RunsHere in WindowRun.h for starting the test under a virtual X server when there
// is none.
#include "engine/engine/Engine.h"
#include "engine/platform/SdlPlatform.h"

#include <filesystem>
#include <memory>

namespace testing_support {

inline std::unique_ptr<engine::Engine> WindowedEngine(const std::filesystem::path& assetsRoot = ROADWHEEL_ASSETS_DIR) {
    engine::EngineOptions options;
    options.assetsRoot = assetsRoot;
    options.platform = std::make_unique<engine::SdlPlatform>(engine::SdlPlatformOptions{});
    auto windowed = std::make_unique<engine::Engine>(std::move(options));
    windowed->OpenWindow();
    return windowed;
}

}  // namespace testing_support
