#include "app/CommandLine.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/engine/ProjectSettings.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"

#include <cstdio>
#include <exception>
#include <iostream>

namespace {

std::unique_ptr<engine::Platform> MakePlatform(const app::CommandLine& commandLine) {
    if (commandLine.headless) return std::make_unique<engine::HeadlessPlatform>();
    auto settings = engine::ProjectSettings::Load(std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "ProjectSettings.json");
    engine::SdlPlatformOptions window;
    window.widthPoints = settings.WindowWidth();
    window.heightPoints = settings.WindowHeight();
    return std::make_unique<engine::SdlPlatform>(window);
}

int RunGame(const app::CommandLine& commandLine) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.dataDir = commandLine.dataDir.empty() ? app::DefaultDataDir() : commandLine.dataDir;
    options.platform = MakePlatform(commandLine);
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);

    if (commandLine.scene.empty()) {
        engine.Scenes().LoadAsync(0);
    } else {
        engine.Scenes().LoadAsync(commandLine.scene, engine::LoadSceneMode::Single);
    }
    auto* renderer = engine.System<engine::RenderSystem>();
    if (!commandLine.screenshot.empty()) renderer->KeepFrames(true);
    engine.Run(commandLine.frames, commandLine.seconds);
    if (!commandLine.screenshot.empty() && !renderer->SaveLastFrame(commandLine.screenshot)) return 1;
    return 0;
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
    try {
        return RunGame(commandLine);
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "roadwheel: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "roadwheel: %s\n", error.what());
        return 1;
    }
}
