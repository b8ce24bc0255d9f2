// A whole headless frame of a real stage, as the autopilot plays it, against the floor: the
// raw Bullet step of the same stage file (bench/floor/RawStage). Prints both and their ratios,
// per frame against per step and per game second. Options are ignored (./bench.sh passes the
// other programs' flags to every program).
#include "bench/floor/RawStage.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/debug/Autopilot.h"
#include "game/ingame/InGameManager.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kStageFile = "Scenes/Stage1.json";  // the stage a fresh save plays first
constexpr int kRuns = 10;
constexpr int kRawSteps = 20000;
constexpr double kFrameSeconds = 1.0 / 60.0;  // the headless clock

struct FrameCost {
    double secondsPerFrame = 1e9;
    std::uint64_t frames = 0;
};

// One fresh game through stage 1, timed from the start of the drive to the finish screen.
FrameCost PlayStageOnce(const fs::path& dataDir) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.dataDir = dataDir;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    engine.Preferences();
    auto firstScene = engine.Scenes().LoadAsync(0);
    while (!firstScene->IsDone() && !engine.App().IsQuitRequested()) engine.RunFrame();
    game::Autopilot autopilot(1);
    // Timed from the start of the drive: loading the visit is start-up, measured elsewhere.
    auto driving = [&] {
        auto* manager = engine.Scenes().FindFirst<game::InGameManager>();
        return manager != nullptr && manager->CurrentState() == game::InGameManager::States::InGame;
    };
    while (!driving() && !autopilot.Finished() && !engine.App().IsQuitRequested()) {
        autopilot.BeforeFrame(engine);
        engine.RunFrame();
    }
    std::uint64_t firstFrame = engine.Clock().FrameCount();
    auto start = Clock::now();
    while (!autopilot.Finished() && !engine.App().IsQuitRequested()) {
        autopilot.BeforeFrame(engine);
        engine.RunFrame();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    FrameCost cost;
    cost.frames = engine.Clock().FrameCount() - firstFrame;
    cost.secondsPerFrame = seconds / static_cast<double>(std::max<std::uint64_t>(1, cost.frames));
    engine.Shutdown();
    return cost;
}

double RawSecondsPerStep(floor_bench::RawStage& stage) {
    for (int i = 0; i < 100; ++i) stage.Step();  // the car settles on the road
    auto start = Clock::now();
    for (int i = 0; i < kRawSteps; ++i) stage.Step();
    return std::chrono::duration<double>(Clock::now() - start).count() / kRawSteps;
}

}  // namespace

int main() {
    engine::Log::SetPrintToStandardError(false);
    engine::Log::SetCaptureStackTraces(false);
    fs::path scratch = fs::temp_directory_path() / ("roadwheel-stage-bench-" + std::to_string(::getpid()));
    FrameCost best;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove_all(scratch);
        FrameCost cost = PlayStageOnce(scratch / "data");
        if (cost.secondsPerFrame < best.secondsPerFrame) best = cost;
    }
    fs::remove_all(scratch);

    floor_bench::RawStage raw(fs::path(ROADWHEEL_ASSETS_DIR) / kStageFile);
    double rawStep = 1e9;
    for (int run = 0; run < kRuns; ++run) rawStep = std::min(rawStep, RawSecondsPerStep(raw));

    const double oursPerGameSecond = best.secondsPerFrame / kFrameSeconds;
    const double rawPerGameSecond = rawStep / floor_bench::RawStage::kStepSeconds;
    std::printf("stage frame (%s, %llu frames, best of %d): %.2f us per frame\n", kStageFile,
                static_cast<unsigned long long>(best.frames), kRuns, best.secondsPerFrame * 1e6);
    std::printf("raw Bullet step of the same stage (%d boxes, %d triggers, one car): %.2f us per %.2f s step\n",
                raw.StaticBoxes(), raw.Triggers(), rawStep * 1e6, floor_bench::RawStage::kStepSeconds);
    std::printf("ratio frame / raw step: %.2f\n", best.secondsPerFrame / rawStep);
    std::printf("ratio per game second (ours / raw): %.2f\n", oursPerGameSecond / rawPerGameSecond);
    return 0;
}
