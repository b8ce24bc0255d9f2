#include "app/CommandLine.h"
#include "app/RunInstruments.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameTypes.h"
#include "game/data/SavedDataCommands.h"
#include "game/debug/Autopilot.h"
#include "game/ingame/Global.h"
#include "game/debug/PlaygroundAutopilot.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SetupManager.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <future>
#include <iostream>

namespace {

// A termination request (SIGTERM) quits in order, like closing the window: the quitting hooks
// still save what they save. A request that comes before the game is running is kept for it.
std::atomic<engine::Application*> g_terminationTarget = nullptr;
volatile std::sig_atomic_t g_terminationRequested = 0;

void RequestQuitOnTermination(int /*signal*/) {
    g_terminationRequested = 1;
    if (engine::Application* app = g_terminationTarget.load()) app->Quit();
}

class TerminationQuits {
public:
    TerminationQuits() {
        struct sigaction action {};
        action.sa_handler = RequestQuitOnTermination;
        // Reads and writes that the signal interrupts (the scene loader's, the store's) go on.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &m_previous);
    }
    ~TerminationQuits() { sigaction(SIGTERM, &m_previous, nullptr); }
    TerminationQuits(const TerminationQuits&) = delete;
    TerminationQuits& operator=(const TerminationQuits&) = delete;

    // Requests reach app while the attachment lives; it must not outlive app.
    class Attachment {
    public:
        explicit Attachment(engine::Application& app) {
            g_terminationTarget = &app;
            if (g_terminationRequested != 0) app.Quit();
        }
        ~Attachment() { g_terminationTarget = nullptr; }
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
    };

private:
    struct sigaction m_previous {};
};

std::filesystem::path AssetsRoot(const app::CommandLine& commandLine) {
    return std::filesystem::path(commandLine.assetsDir.empty() ? ROADWHEEL_ASSETS_DIR : commandLine.assetsDir);
}

engine::EngineOptions MakeOptions(const app::CommandLine& commandLine) {
    engine::EngineOptions options;
    options.assetsRoot = AssetsRoot(commandLine);
    options.dataDir = commandLine.dataDir.empty() ? app::DefaultDataDir() : commandLine.dataDir;
    for (const std::string& assignment : commandLine.settings) {
        options.settingsPatch.merge_patch(engine::ProjectSettings::PatchFromAssignment(assignment));
    }
    if (!commandLine.headless) {
        auto settings =
            engine::ProjectSettings::Load(options.assetsRoot / "ProjectSettings.json", options.settingsPatch);
        engine::SdlPlatformOptions window;
        window.widthPoints = settings.WindowWidth();
        window.heightPoints = settings.WindowHeight();
        window.embeddedGlFirst = commandLine.gles;
        options.platform = std::make_unique<engine::SdlPlatform>(window);
        // The store opens on a worker while the engine is built. Not before the platform: with
        // a second thread running, SDL's video start took 5 ms longer (measured), and GL's own
        // threads run from here on anyway.
        options.preferences = std::async(std::launch::async, engine::Engine::OpenPreferences, options.dataDir, false);
    }
    return options;
}

// --saved and --save: read or repair saved progress, then exit.
int RunSavedDataCommands(const app::CommandLine& commandLine) {
    engine::EngineOptions options;
    options.assetsRoot = AssetsRoot(commandLine);
    options.dataDir = commandLine.dataDir.empty() ? app::DefaultDataDir() : commandLine.dataDir;
    // Showing what is saved needs no write, so it works on a full disk and from a read-only file.
    options.readSavedDataOnly = commandLine.saves.empty();
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    int status = 0;
    if (!commandLine.saves.empty()) {
        // Values are checked against the tuning the game plays with (the last stage).
        auto param = engine.Resources().Load<game::GlobalParam>(game::Global::kParamResource);
        if (!param) return 1;  // the resource folder logged why
        const game::SavedValueLimits limits{.stageMax = param->Stage.STAGE_MAX};
        for (const std::string& assignment : commandLine.saves) {
            status = std::max(status, game::WriteSavedValue(assignment, limits, std::cerr));
        }
    }
    if (commandLine.printSaved) status = std::max(status, game::PrintSavedValues(std::cout));
    return status;
}

// Runs frames until the first scene has loaded, then opens the window; false when the scene
// cannot be loaded. The window opens second because loading the GL driver is the slowest part of
// the start: the scene has started by then, and its first waits (the boot screen's) run on while
// the window opens, instead of after it.
bool RunUntilLoaded(engine::Engine& engine, const engine::SceneLoadOperation& firstScene) {
    while (!firstScene.IsDone() && !engine.App().IsQuitRequested()) engine.RunFrame();
    if (firstScene.Failed()) return false;
    if (!engine.App().IsQuitRequested()) engine.OpenWindow();
    return true;
}

// --frames counts the frames a player sees: those run before the window opens show nothing.
bool LimitReached(engine::Engine& engine, const app::CommandLine& commandLine) {
    return (commandLine.frames > 0 && engine.FramesShown() >= commandLine.frames) ||
           (commandLine.seconds > 0.0 && engine.Clock().Time() >= commandLine.seconds);
}

// Frames until a quit is asked for (the window, a replay's end) or a limit is reached.
void RunFrames(engine::Engine& engine, const app::CommandLine& commandLine) {
    while (!engine.App().IsQuitRequested() && !LimitReached(engine, commandLine)) engine.RunFrame();
}

// The autopilot plays stages and prints a line per stage and a total; --frames and --seconds
// still end the run early (a windowed run can then keep a screenshot of the drive).
int RunAutoplay(engine::Engine& engine, const app::CommandLine& commandLine,
                const engine::SceneLoadOperation& firstScene) {
    int stages = commandLine.autoplay;
    if (!RunUntilLoaded(engine, firstScene)) return 1;
    // Quiet from the drive on; the start, the window's line on which GL it draws with included,
    // reports as in any run.
    engine::Log::SetPrintToStandardError(false);
    engine::Log::SetCaptureStackTraces(false);
    game::Autopilot autopilot(stages, static_cast<unsigned>(commandLine.autoplayNoise));
    autopilot.onStageEnd = [](const game::Autopilot::StageResult& result) {
        std::printf("%s\n", game::Autopilot::Describe(result).c_str());
        std::fflush(stdout);
    };
    auto wallStart = std::chrono::steady_clock::now();
    while (!autopilot.Finished() && !engine.App().IsQuitRequested() && !LimitReached(engine, commandLine)) {
        autopilot.BeforeFrame(engine);
        engine.RunFrame();
    }
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("total: %zu stages, %.1f s game time, %.2f s wall time\n", autopilot.Results().size(),
                engine.Clock().Time(), wallSeconds);
    std::fflush(stdout);
    bool allCleared = !autopilot.GaveUp() && static_cast<int>(autopilot.Results().size()) == stages;
    for (const auto& result : autopilot.Results()) allCleared = allCleared && result.cleared;
    return allCleared ? 0 : 1;
}

// The playground's autopilot strikes N times and prints a line per strike and a total; exit 0
// when every strike hit a target.
int RunPlaygroundAutoplay(engine::Engine& engine, const app::CommandLine& commandLine) {
    engine::Log::SetPrintToStandardError(false);
    engine::Log::SetCaptureStackTraces(false);
    game::PlaygroundAutopilot autopilot(commandLine.autoplay);
    autopilot.onStrikeEnd = [](const game::PlaygroundAutopilot::StrikeResult& result) {
        std::printf("%s\n", game::PlaygroundAutopilot::Describe(result).c_str());
        std::fflush(stdout);
    };
    while (!autopilot.Finished() && !engine.App().IsQuitRequested() && !LimitReached(engine, commandLine)) {
        autopilot.BeforeFrame(engine);
        engine.RunFrame();
    }
    int hits = autopilot.Results().empty() ? 0 : autopilot.Results().back().hitsAfter;
    std::printf("total: %zu strikes, %d hits, %.1f s game time\n", autopilot.Results().size(), hits,
                engine.Clock().Time());
    std::fflush(stdout);
    bool allHit = !autopilot.GaveUp() && static_cast<int>(autopilot.Results().size()) == commandLine.autoplay;
    for (const auto& result : autopilot.Results()) allHit = allHit && result.hit;
    return allHit ? 0 : 1;
}

int RunGame(const app::CommandLine& commandLine) {
    TerminationQuits terminationQuits;
    engine::Engine engine(MakeOptions(commandLine));
    game::RegisterGameTypes(engine);
    engine.App().SetDeveloperTools(commandLine.debugPanel);
    TerminationQuits::Attachment terminationReachesTheGame(engine.App());
    if (commandLine.title) engine.App().AddLaunchOption(game::SetupManager::kTitleLaunchOption);
    // Opened before the first frame: a store that cannot be opened or is not ours stops the game
    // here, with its reason, rather than halfway through a stage's set-up.
    engine.Preferences();
    auto* render = engine.System<engine::RenderSystem>();
    if (!commandLine.screenshot.empty() && render != nullptr) render->KeepFrames(true);
    app::RunInstruments instruments(engine, commandLine);

    auto firstScene = commandLine.playground ? engine.Scenes().LoadAsync(game::SceneBuildIndex::PlaygroundScene)
                      : commandLine.scene.empty()
                          ? engine.Scenes().LoadAsync(0)
                          : engine.Scenes().LoadAsync(commandLine.scene, engine::LoadSceneMode::Single);
    int status = 0;
    if (commandLine.autoplay > 0 && commandLine.playground) {
        if (RunUntilLoaded(engine, *firstScene)) status = RunPlaygroundAutoplay(engine, commandLine);
    } else if (commandLine.autoplay > 0) {
        status = RunAutoplay(engine, commandLine, *firstScene);
    } else if (RunUntilLoaded(engine, *firstScene)) {
        RunFrames(engine, commandLine);
    }
    // Broken content fails the run even when the game went on with the scenes it had.
    const std::optional<std::string> loadFailure = engine.Scenes().FirstLoadFailure();
    instruments.EndRun();
    engine.Shutdown();
    instruments.PrintFinal();
    // Without its first scene the run could never show anything.
    if (firstScene->Failed()) {
        std::fprintf(stderr, "roadwheel: the first scene cannot be loaded: %s\n", firstScene->Error().c_str());
        return 1;
    }
    if (!commandLine.screenshot.empty() && (render == nullptr || !render->SaveLastFrame(commandLine.screenshot))) {
        return 1;
    }
    // A failure the game reported (a stage that cannot be set up, an autoplay that is stuck).
    if (const auto& failure = engine.App().FailureReason()) {
        std::fprintf(stderr, "roadwheel: %s\n", failure->c_str());
        return 1;
    }
    if (loadFailure) {
        std::fprintf(stderr, "roadwheel: a scene cannot be loaded: %s\n", loadFailure->c_str());
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine commandLine;
    if (auto error = app::ParseCommandLine(argc, argv, commandLine)) {
        std::fprintf(stderr, "roadwheel: %s\n", error->c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    engine::Log::SetPrintInfo(commandLine.verbose);
    try {
        if (commandLine.printSaved || !commandLine.saves.empty()) return RunSavedDataCommands(commandLine);
        return RunGame(commandLine);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "roadwheel: %s\n", error.what());
        return 1;
    }
}
