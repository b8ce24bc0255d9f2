// A whole headless frame of a real stage, as the autopilot plays it, against the floor: the
// raw Bullet step of the same stage file (bench/floor/RawStage). Prints both and their ratios,
// per frame against per step and per game second. Then the autopilot's whole run of every
// stage against the raw physics of the same stage files: game seconds per wall second of
// each. Options are ignored (./bench.sh passes the other programs' flags to every program).
#include "bench/floor/RawStage.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/data/MasterDataManager.h"
#include "game/debug/Autopilot.h"
#include "game/ingame/InGameManager.h"

#include <unistd.h>

#include <vector>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kStageFile = "Scenes/Stage1.json";  // the stage a fresh save plays first
constexpr const char* kStageFileFormat = "Scenes/Stage%d.json";
constexpr int kStages = 15;
constexpr int kRounds = 15;
constexpr int kAutoplayRounds = 7;
constexpr int kRawStepsPerStage = 2000;
constexpr double kFrameSeconds = 1.0 / 60.0;  // the headless clock

struct FrameCost {
    double secondsPerFrame = 1e9;
    std::uint64_t frames = 0;
};

// A new game on an empty data folder, its first scene loaded.
std::unique_ptr<engine::Engine> BootFreshGame(const fs::path& dataDir) {
    game::MasterDataManager::Clear();  // each fresh game loads its master data anew
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.dataDir = dataDir;
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    game::RegisterGameTypes(*engine);
    engine->Preferences();
    auto firstScene = engine->Scenes().LoadAsync(0);
    while (!firstScene->IsDone() && !engine->App().IsQuitRequested()) engine->RunFrame();
    return engine;
}

// One fresh game through stage 1, timed from the start of the drive to the finish screen.
FrameCost PlayStageOnce(const fs::path& dataDir) {
    std::unique_ptr<engine::Engine> game = BootFreshGame(dataDir);
    engine::Engine& engine = *game;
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

double RawSecondsPerStep(floor_bench::RawStage& stage, int steps) {
    for (int i = 0; i < 100; ++i) stage.Step();  // the car settles on the road
    auto start = Clock::now();
    for (int i = 0; i < steps; ++i) stage.Step();
    return std::chrono::duration<double>(Clock::now() - start).count() / steps;
}

struct AutoplayRun {
    double gameSeconds = 0.0;
    double wallSeconds = 1e9;
    std::vector<double> stageSeconds;  // of each stage's drive, as the autopilot reports it
};

// A fresh game through every stage, timed as `roadwheel --headless --autoplay` times it.
AutoplayRun PlayAllStagesOnce(const fs::path& dataDir) {
    std::unique_ptr<engine::Engine> game = BootFreshGame(dataDir);
    engine::Engine& engine = *game;
    game::Autopilot autopilot(kStages);
    auto start = Clock::now();
    while (!autopilot.Finished() && !engine.App().IsQuitRequested()) {
        autopilot.BeforeFrame(engine);
        engine.RunFrame();
    }
    AutoplayRun run;
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.gameSeconds = engine.Clock().Time();
    for (const auto& result : autopilot.Results()) run.stageSeconds.push_back(result.gameSeconds);
    engine.Shutdown();
    return run;
}

struct RawRoadStats {
    int falls = 0;
    int laps = 0;
};

// Raw wall seconds per game second over the stages, each weighted by the game time the
// autopilot spent in it.
double RawSecondsPerGameSecond(const std::vector<double>& stageSeconds, RawRoadStats& road) {
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i < stageSeconds.size(); ++i) {
        char file[64];
        std::snprintf(file, sizeof file, kStageFileFormat, static_cast<int>(i) + 1);
        floor_bench::RawStage raw(fs::path(ROADWHEEL_ASSETS_DIR) / file);
        const double step = RawSecondsPerStep(raw, kRawStepsPerStage);
        road.falls += raw.Falls();
        road.laps += raw.Laps() + raw.Falls();
        weighted += stageSeconds[i] * step / floor_bench::RawStage::kStepSeconds;
        total += stageSeconds[i];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

}  // namespace

// A figure made of a game that did not play would be a false one.
int Refuse(const char* why) {
    std::fprintf(stderr, "StageBench: %s; no figure is printed\n", why);
    return 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

int main() {
    engine::Log::SetPrintToStandardError(false);
    engine::Log::SetCaptureStackTraces(false);
    fs::path scratch = fs::temp_directory_path() / ("roadwheel-stage-bench-" + std::to_string(::getpid()));

    // A drive of stage 1, then as many raw steps of the same stage as it had frames.
    floor_bench::RawStage raw(fs::path(ROADWHEEL_ASSETS_DIR) / kStageFile);
    std::vector<double> frameRatios;
    FrameCost best;
    double bestRawStep = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(scratch);
        FrameCost cost = PlayStageOnce(scratch / "data");
        if (cost.frames == 0) return Refuse("a fresh game of stage 1 did not drive");
        const double rawStep = RawSecondsPerStep(raw, static_cast<int>(cost.frames));
        frameRatios.push_back(cost.secondsPerFrame / rawStep);
        if (cost.secondsPerFrame < best.secondsPerFrame) best = cost;
        bestRawStep = std::min(bestRawStep, rawStep);
    }
    fs::remove_all(scratch);
    const double frameRatio = Median(frameRatios);
    // The game's frame is 1/60 s of game time, the raw step 0.02 s.
    const double perGameSecond = frameRatio * floor_bench::RawStage::kStepSeconds / kFrameSeconds;
    std::printf("stage frame (%s, %llu frames, best of %d): %.2f us per frame\n", kStageFile,
                static_cast<unsigned long long>(best.frames), kRounds, best.secondsPerFrame * 1e6);
    std::printf("raw Bullet step of the same stage (%d boxes, %d triggers, one car, best of %d): %.2f us per %.2f s step"
                " (the car left the road %d times in %d laps)\n",
                raw.StaticBoxes(), raw.Triggers(), kRounds, bestRawStep * 1e6, floor_bench::RawStage::kStepSeconds,
                raw.Falls(), raw.Laps() + raw.Falls());
    std::printf("paired rounds, frame / raw step: %.2f to %.2f\n",
                *std::min_element(frameRatios.begin(), frameRatios.end()),
                *std::max_element(frameRatios.begin(), frameRatios.end()));
    std::printf("ratio frame / raw step (median of %d paired rounds): %.2f\n", kRounds, frameRatio);
    std::printf("ratio per game second (ours / raw, median of %d paired rounds): %.2f\n", kRounds, perGameSecond);

    // Every stage autoplayed, then the raw physics of the same stage files for the game time
    // the autopilot spent in each.
    std::vector<double> rateRatios;
    AutoplayRun bestRun;
    double bestRawRate = 0.0;
    RawRoadStats road;
    for (int round = 0; round < kAutoplayRounds; ++round) {
        fs::remove_all(scratch);
        AutoplayRun played = PlayAllStagesOnce(scratch / "data");
        if (played.stageSeconds.empty()) return Refuse("a fresh game played no stage");
        RawRoadStats roundRoad;
        const double rawRate = 1.0 / RawSecondsPerGameSecond(played.stageSeconds, roundRoad);
        rateRatios.push_back(played.gameSeconds / played.wallSeconds / rawRate);
        if (played.wallSeconds < bestRun.wallSeconds) bestRun = played;
        if (rawRate > bestRawRate) {
            bestRawRate = rawRate;
            road = roundRoad;
        }
    }
    fs::remove_all(scratch);
    std::printf("autopilot, %zu stages (best of %d): %.1f s game time in %.3f s wall, %.0f game s per wall s\n",
                bestRun.stageSeconds.size(), kAutoplayRounds, bestRun.gameSeconds, bestRun.wallSeconds,
                bestRun.gameSeconds / bestRun.wallSeconds);
    std::printf("raw Bullet steps of the same stage files (best of %d): %.0f game s per wall s"
                " (the car left the road %d times in %d laps)\n",
                kAutoplayRounds, bestRawRate, road.falls, road.laps);
    std::printf("paired rounds, autopilot / raw physics: %.2f to %.2f\n",
                *std::min_element(rateRatios.begin(), rateRatios.end()),
                *std::max_element(rateRatios.begin(), rateRatios.end()));
    std::printf("ratio game seconds per wall second, autopilot / raw physics (median of %d paired rounds): %.2f"
                " (target at least 0.70)\n",
                kAutoplayRounds, Median(rateRatios));
    return 0;
}
